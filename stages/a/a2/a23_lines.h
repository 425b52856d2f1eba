// The records of a dictionary file held in one block of bytes, with the end
// of each record: tens of thousands of short lines cost one allocation
// instead of one each, and stay together in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/table_memory.h"

namespace a23 {

class LineBlock {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::size_t room() const { return bytes_.capacity(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_.data() + from, ends_[i] - from);
    }
    void reserve(std::size_t lines, std::size_t bytes) {
        ends_.reserve(lines);
        bytes_.reserve(bytes);
    }
    void push_back(std::string_view line) {
        bytes_.insert(bytes_.end(), line.begin(), line.end());
        ends_.push_back(bytes_.size());
    }
    // A new last line of n bytes to fill through the pointer (valid until
    // the next line is added).
    char* add(std::size_t n) {
        const std::size_t from = bytes_.size();
        bytes_.resize(from + n);
        ends_.push_back(bytes_.size());
        return bytes_.data() + from;
    }
    // No lines, keeping the room already taken.
    void clear() {
        bytes_.clear();
        ends_.clear();
    }

    static LineBlock from(const std::vector<std::string>& lines) {
        LineBlock b;
        std::size_t bytes = 0;
        for (const std::string& l : lines) bytes += l.size();
        b.reserve(lines.size(), bytes);
        for (const std::string& l : lines) b.push_back(l);
        return b;
    }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
        return out;
    }

private:
    tvr::TableVector<char> bytes_;
    tvr::TableVector<std::size_t> ends_;
};

// Records handed one at a time; a record stays valid until the next call.
class LineSource {
public:
    virtual bool next(std::string_view& line) = 0;

protected:
    ~LineSource() = default;
};

class BlockSource final : public LineSource {
public:
    explicit BlockSource(const LineBlock& lines) : lines_(lines) {}
    bool next(std::string_view& line) override {
        if (at_ == lines_.size()) return false;
        line = lines_[at_++];
        return true;
    }

private:
    const LineBlock& lines_;
    std::size_t at_ = 0;
};

// Every record of the file, as read with "(a)"; the file must exist.
LineBlock read_block(int unit, const std::string& path);
void read_block(int unit, const std::string& path, LineBlock& into);
// Writes the records from the start of the file, cutting what was beyond.
void write_block(int unit, const std::string& path, const LineBlock& lines);

}  // namespace a23
