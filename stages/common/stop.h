// The stop of a stage: every failure of a stage is raised as a StageStop
// and only the stage frame catches it, turning it into the status file
// "TVR_verif" and the failure marker. Routines never call exit().
#pragma once

#include <stdexcept>
#include <string>

class StageStop : public std::runtime_error {
public:
    // `message` is the line written to the status file (the record I/O layer
    // gives "### " messages naming the file). An empty `marker` means the
    // stage's own failure marker, which the frame knows.
    explicit StageStop(std::string message, std::string marker = {})
        : std::runtime_error(message), message_(std::move(message)), marker_(std::move(marker)) {}

    const std::string& message() const { return message_; }
    const std::string& marker() const { return marker_; }

private:
    std::string message_;
    std::string marker_;
};
