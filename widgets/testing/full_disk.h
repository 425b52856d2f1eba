// A full disk for the tests of the programs' outputs, in the two ways a
// disk fails a writer: the file's own writes refused once its first bytes
// are written (the system refuses this process's writes past that size,
// as a disk that fills up while the file is written), or the replacement
// of the file refused at its start (as platform/files.h fakes it). The
// disk is full for the life of the object.
#pragma once

#include "platform/files.h"

#include <csignal>
#include <sys/resource.h>

class DisquePlein {
public:
    enum class Genre { EcrituresCoupees, RemplacementRefuse };

    explicit DisquePlein(Genre genre, rlim_t octets = 4096) : genre_(genre) {
        if (genre_ == Genre::RemplacementRefuse) {
            fsx::testing::fail_nth_replace(1);
            return;
        }
        // The write past the limit then fails (EFBIG) instead of ending the
        // process.
        ancienSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &ancienneLimite_);
        rlimit limite = ancienneLimite_;
        limite.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DisquePlein() {
        if (genre_ == Genre::RemplacementRefuse) {
            fsx::testing::fail_nth_replace(0);
            return;
        }
        ::setrlimit(RLIMIT_FSIZE, &ancienneLimite_);
        std::signal(SIGXFSZ, ancienSignal_);
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

private:
    Genre genre_;
    rlimit ancienneLimite_{};
    void (*ancienSignal_)(int) = nullptr;
};
