// Internal: the numbered streams and the files behind them.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "recio.h"
#include "seal.h"

namespace io::detail {

// " ; relancez l'analyse depuis l'étape B": the earliest step of the run
// that writes one of the files (in the code page), empty when no stage of
// the run writes any of them.
std::string run_again(std::initializer_list<std::string_view> paths);

// Whether every byte is below 0x80: the same bytes in the code page and in
// UTF-8. Eight bytes a step, as the screen takes hundreds of thousands of
// lines in some stages.
inline bool all_ascii(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// The bytes waiting to be written on a unit. Unlike a std::string it hands
// out room without filling it first: a record is written straight into it.
class OutBuffer {
public:
    OutBuffer() = default;
    OutBuffer(const OutBuffer&) = delete;
    OutBuffer& operator=(const OutBuffer&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return data_.get(); }
    char* data() { return data_.get(); }
    void clear() { size_ = 0; }
    // n more bytes at the end, for the caller to fill.
    char* extend(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        char* at = data_.get() + size_;
        size_ += n;
        return at;
    }
    void append(std::string_view s) {
        if (!s.empty()) std::memcpy(extend(s.size()), s.data(), s.size());
    }
    void append(const char* p, std::size_t n) { append(std::string_view(p, n)); }
    OutBuffer& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    OutBuffer& operator+=(char c) {
        *extend(1) = c;
        return *this;
    }
    void swap(OutBuffer& o) noexcept {
        data_.swap(o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

private:
    void grow(std::size_t n);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// The bytes read ahead on a unit. Unlike a std::vector it leaves its room
// unfilled: a page is touched only when a read puts bytes in it, so a small
// file costs a page, not the whole chunk cleared first.
class InBuffer {
public:
    InBuffer() = default;
    InBuffer(const InBuffer&) = delete;
    InBuffer& operator=(const InBuffer&) = delete;

    std::size_t size() const { return size_; }
    const char* data() const { return data_.get(); }
    char* data() { return data_.get(); }
    char operator[](std::size_t i) const { return data_[i]; }
    // Room for n bytes in all, the first `keep` bytes kept.
    void grow(std::size_t n, std::size_t keep) {
        std::unique_ptr<char[]> bigger(new char[n]);
        if (keep > 0) std::memcpy(bigger.get(), data_.get(), keep);
        data_.swap(bigger);
        size_ = n;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// A file open on a unit. Positions are byte offsets; the logical position
// `pos_` is the start of the next record to read or write.
class Unit {
public:
    enum class Kind { File, Console, Terminal };

    Unit(int number, Kind kind) : number_(number), kind_(kind) {}
    ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Opening; a failure raises StageStop.
    bool open_file(const std::string& path, const OpenOptions& o, std::string* error);
    void attach(int fd, bool owned, bool crlf);  // console, terminal

    int number() const { return number_; }
    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    std::string display_name() const;  // for messages
    bool unformatted() const { return unformatted_; }
    int record_length() const { return recl_; }
    long records_before() const { return recno_; }

    // Sequential formatted records (without their line end).
    Rd next_record(std::string_view& rec) {
        // The usual case, inline: a whole line already in the buffer.
        if (mode_ == Mode::Reading && kind_ == Kind::File && pos_ >= rb_off_) {
            auto start = static_cast<std::size_t>(pos_ - rb_off_);
            if (start < rb_len_) {
                const char* base = rbuf_.data();
                if (const void* nl = std::memchr(base + start, '\n', rb_len_ - start)) {
                    auto k = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
                    std::size_t end = k > start && base[k - 1] == '\r' ? k - 1 : k;
                    rec = std::string_view(base + start, end - start);
                    pos_ = rb_off_ + static_cast<off_t>(k + 1);
                    ++recno_;
                    return Rd::Ok;
                }
            }
        }
        return next_record_slow(rec);
    }
    void put_record(std::string_view rec) {
        // The usual case, inline: one more record of a file being written.
        if (mode_ == Mode::Writing && kind_ == Kind::File) {
            char* p = record_space(rec.size());
            if (!rec.empty()) std::memcpy(p, rec.data(), rec.size());
            record_done();
            return;
        }
        put_record_slow(rec);
    }
    // A formatted sequential file (not the console, not direct access).
    bool plain_text() const { return kind_ == Kind::File && !unformatted_ && recl_ == 0; }

    // A record of n bytes written straight into the buffer: fill the n bytes
    // at the pointer, then call record_done().
    char* record_space(std::size_t n) {
        if (mode_ != Mode::Writing) begin_write(true);
        return wbuf_.extend(n + (crlf_ ? 2 : 1));
    }
    void record_done() {
        char* end = wbuf_.data() + wbuf_.size();
        if (crlf_) end[-2] = '\r';
        end[-1] = '\n';
        pos_ = wb_off_ + static_cast<off_t>(wbuf_.size());
        ++recno_;
        if (wbuf_.size() >= (1u << 16)) flush();
    }

    // Sequential unformatted records.
    Rd next_binary(std::string_view& payload);
    void put_binary(std::string_view payload);
    // Direct access (record numbers from 1).
    Rd read_direct(long record, std::string_view& rec);
    void write_direct(long record, std::string_view rec);

    void rewind();
    void backspace();
    void endfile();
    void flush();
    void forget_hash() { hash_ok_ = false, shared_ = true; }
    bool same_file(const Unit& o) const { return kind_ == Kind::File && o.kind_ == Kind::File && hashable_ && o.hashable_ && dev_ == o.dev_ && ino_ == o.ino_; }
    // Closes; with `remove` the file is deleted.
    void close(bool remove);

private:
    Rd next_record_slow(std::string_view& rec);
    void put_record_slow(std::string_view rec);
    bool take_hand_text(bool decode, std::string* error);
    void begin_write(bool text);
    void write_out(const char* p, std::size_t n);
    void drop_buffer() {
        rb_len_ = 0;
        rb_off_ = 0;
        rb_eof_ = false;
    }
    std::size_t available(std::size_t need);  // bytes buffered from pos_, reading as needed
    bool read_more();
    ssize_t read_at(char* buf, std::size_t n, off_t off);
    off_t file_size();
    [[noreturn]] void io_failure(const char* what, int err);
    void hash_written(const char* p, std::size_t n, off_t at);
    void truncated_to(off_t size);
    void own_before_write() {
        if (shared_name_) take_own_file();
    }
    void take_own_file();

    int number_;
    Kind kind_;
    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
    // Why a file opened for reading only could not be opened for writing
    // (errno), 0 otherwise: the reason a write to it fails.
    int write_denied_ = 0;
    // The file's seal is checked before its first byte is read; a file
    // that this unit writes is the process's own and is sealed when closed.
    bool check_pending_ = false;
    bool wrote_ = false;
    // The name is a symbolic link or one of several names of the file: its
    // first write goes to a file of its own under the name (what was there
    // copied into it first), never to what the other names see.
    bool shared_name_ = false;
    bool scratch_ = false;
    // A last line without its line end is a file cut short (an input opened
    // Old whose writer ends every line).
    bool whole_lines_ = false;
    bool unformatted_ = false;
    int recl_ = 0;
    bool crlf_ = true;
    bool stream_ = false;  // no seeking: console and terminal

    enum class Mode { Idle, Reading, Writing } mode_ = Mode::Idle;
    off_t pos_ = 0;
    bool at_eof_ = false;
    long recno_ = 0;  // records before the position (for messages)

    InBuffer rbuf_;
    off_t rb_off_ = 0;
    std::size_t rb_len_ = 0;
    bool rb_eof_ = false;  // the buffer reaches the end of the file

    OutBuffer wbuf_;
    off_t wb_off_ = 0;
    std::string conv_;  // console line in UTF-8

    // The seal's hash of the bytes [0, hashed_) of the file, fed as they are
    // written, so that sealing the file needs no second reading of it. A
    // write elsewhere than at hashed_ (a rewrite, a gap), a cut inside the
    // bytes hashed, or another unit open on the same file gives it up: the
    // file is then read again to be sealed.
    std::unique_ptr<seal::StreamHash> hash_;
    off_t hashed_ = 0;
    bool hash_ok_ = false;
    bool hashable_ = false;  // a file of the disk under its own name (not a copy in memory)
    bool shared_ = false;    // another unit had the file open at the same time
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// Gives up the written-bytes hash of every open unit on the writer's file,
// the writer's too, when another unit has it open; true then.
bool forget_hashes_of_shared_file(Unit& writer);

// Units 0-63, found without a lookup.
extern Unit* g_small_units[64];
Unit* find_unit_slow(int number);

// The unit, or null when it is not open (6 and Terminal always are).
inline Unit* find_unit(int number) {
    if (number >= 0 && number < 64 && g_small_units[number]) return g_small_units[number];
    return find_unit_slow(number);
}
Unit& unit(int number);       // logic_error when not open
Unit& open_unit(int number);  // a fresh unit object (closing an open one)
void drop_unit(int number, bool remove = false);
Unit& terminal_input();
Unit& terminal_output();
// Writes out unit 6 when it is on standard output (not redirected).
void flush_console_on_standard_output();
// Writes out every screen buffer: unit 6, wherever it goes, and the default unit.
void flush_screen();
std::vector<int> open_unit_numbers();

}  // namespace io::detail
