#include "units.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

namespace io::detail {
namespace {

constexpr std::size_t kReadChunk = 1 << 16;
constexpr std::size_t kWriteChunk = 1 << 16;

std::string msg(std::string_view utf8) { return cp1252::from_source(utf8); }

// An input that is there but cannot be read, with the reason in the words
// the windows use.
std::string unreadable_file(const std::string& name, const std::string& reason) {
    return msg("### " + std::string(fsx::kUnreadableFile)) + name + " (" + msg(reason) + ")";
}

// Fault injection (io::testing): the operation that fails, and the count.
long g_fail_at = 0;
long g_operations = 0;

// The permissions a new file takes.
mode_t current_umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Counts an operation; true when it is the one that must fail.
bool injected_failure() {
    ++g_operations;
    return g_fail_at > 0 && g_operations == g_fail_at;
}

}  // namespace

// The step of the run that writes the file, 0 for a file no stage of the
// run writes (the user's, the main program's).
static char writer_step(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(name);
    const tvr::StageInfo* stage = kept.stage ? tvr::protocol::find_stage(kept.stage->code) : nullptr;
    const char step = stage ? stage->step : 0;
    // A work file that one stage hands to the next: the stage that the
    // seals record as its writer.
    const char recorded = seal::recorded_step(std::string(path));
    return recorded != 0 && (step == 0 || recorded < step) ? recorded : step;
}

// What to run again for files that a run wrote wrong: the earliest of their
// steps (nothing for files no stage writes).
std::string run_again(std::initializer_list<std::string_view> paths) {
    char earliest = 0;
    for (std::string_view p : paths) {
        const char step = writer_step(p);
        if (step != 0 && (earliest == 0 || step < earliest)) earliest = step;
    }
    if (earliest == 0) return {};
    return msg(" ; relancez l'analyse depuis l'étape ") + std::string(1, earliest);
}

Unit::~Unit() {
    try {
        flush();
    } catch (...) {}
    if (fd_ >= 0 && owned_) ::close(fd_);
}

std::string Unit::display_name() const {
    if (kind_ == Kind::Console) return path_.empty() ? "console" : path_;
    if (kind_ == Kind::Terminal) return "clavier";
    if (scratch_) return "fichier de travail (unité " + std::to_string(number_) + ")";
    return path_;
}

void Unit::io_failure(const char* what, int err) {
    // A write to a file that could only be opened for reading: the reason
    // is the one the system gave at the open, not the descriptor's mode.
    if (err == EBADF && write_denied_ != 0) err = write_denied_;
    throw StageStop(msg(std::string("### ") + what + " ") + display_name() + " : " + msg(fsx::error_reason(err)));
}

bool Unit::open_file(const std::string& path, const OpenOptions& o, std::string* error) {
    hash_ok_ = hashable_ = shared_ = false;
    write_denied_ = 0;
    check_pending_ = false;
    wrote_ = false;
    shared_name_ = false;
    unformatted_ = o.form == Form::Unformatted;
    recl_ = o.record_length;
    owned_ = true;
    if (o.status == Status::Scratch) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/tvr_scratch_XXXXXX";
        fd_ = ::mkstemp(templ.data());
        if (fd_ < 0) {
            *error = msg("### Fichier de travail impossible à créer : " + fsx::error_reason(errno));
            return false;
        }
        ::unlink(templ.c_str());  // nameless: gone when closed or when the process ends
        scratch_ = true;
        return true;
    }
    if (path.empty()) {
        *error = msg("### Nom de fichier vide");
        return false;
    }
    if (injected_failure()) {
        *error = msg("### Ouverture impossible du fichier ") + path + " : " + msg(fsx::error_reason(EIO));
        return false;
    }
    int flags = O_RDWR | O_CLOEXEC;
    std::string name;
    switch (o.status) {
        case Status::Old:
            name = fsx::resolve(path);
            if (!fsx::is_file(name)) {
                // A folder, a FIFO or a link loop in its place is there:
                // the user is told what stands there, not that it is missing.
                const fsx::FileRead there = fsx::check_readable(name);
                if (there.fault == fsx::ReadFault::Absent || there.fault == fsx::ReadFault::None)
                    *error = io::missing_message(path);
                else
                    *error = unreadable_file(name, fsx::read_fault_reason(there));
                return false;
            }
            break;
        case Status::New:
            name = fsx::create_name(path);
            if (fsx::exists(name)) {
                *error = msg("### Le fichier existe déjà : ") + name;
                return false;
            }
            flags |= O_CREAT | O_EXCL;
            break;
        case Status::Replace:
            name = fsx::create_name(path);
            flags |= O_CREAT | O_TRUNC;
            break;
        default:
            name = fsx::create_name(path);
            flags |= O_CREAT;
            // A file that is there may be read before it is written.
            check_pending_ = fsx::is_file(name);
            break;
    }
    // A file about to be written from its start whose name is a link or
    // is shared with another name: the name alone is cleared, so that the
    // new file is the analysis's own and what the link led to, or the
    // other name, keeps its bytes. A link that leads nowhere would create
    // its target: it goes too.
    struct stat named {};
    const bool link = o.status != Status::Old && ::lstat(name.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
    if ((o.status == Status::Replace && (link || (S_ISREG(named.st_mode) && named.st_nlink > 1))) ||
        (link && !fsx::is_file(name) && !fsx::is_directory(name))) {
        if (::unlink(name.c_str()) != 0) {
            *error = msg("### Ouverture impossible du fichier ") + name + " : " + msg(fsx::error_reason(errno));
            return false;
        }
        check_pending_ = false;
    }
    fd_ = ::open(name.c_str(), flags, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS) &&
        (o.status == Status::Old || o.status == Status::None) && fsx::is_file(name)) {
        write_denied_ = errno;
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file can still be read
    }
    if (fd_ < 0) {
        const int err = errno;
        if (o.status == Status::Old)
            *error = unreadable_file(name, fsx::error_reason(err));
        else
            *error = msg("### Ouverture impossible du fichier ") + name + " : " + msg(fsx::error_reason(err));
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        *error = msg("### Ouverture impossible du fichier ") + name + " : c'est un dossier";
        return false;
    }
    // A FIFO or a device would hold a read or a write for ever.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        *error = msg("### Ouverture impossible du fichier ") + name + " : ce n'est pas un fichier ordinaire";
        return false;
    }
    // An input far larger than any file of an analysis is damaged: it is
    // refused before a byte of it is read.
    if (o.status == Status::Old && st.st_size > fsx::largest_file_bytes(fsx::FileKind::Analysis)) {
        ::close(fd_);
        fd_ = -1;
        fsx::FileRead large;
        large.fault = fsx::ReadFault::TooLarge;
        large.size = st.st_size;
        *error = unreadable_file(name, fsx::read_fault_reason(large));
        return false;
    }
    // An input that its writer never leaves empty, found empty: it was not
    // written by the run (a disk that was full, a file emptied since).
    if (o.status == Status::Old && !o.open_last_line && st.st_size == 0 && o.form == Form::Formatted &&
        o.record_length == 0) {
        const std::size_t slash = name.find_last_of('/');
        const tvr::protocol::KeptFileOf kept =
            tvr::protocol::find_kept_file(slash == std::string::npos ? name : name.substr(slash + 1));
        if (kept.file != nullptr && kept.file->records == tvr::protocol::Records::NeverEmpty) {
            ::close(fd_);
            fd_ = -1;
            *error = io::damaged_message(name, "vide");
            return false;
        }
    }
    whole_lines_ = o.status == Status::Old && !o.open_last_line;
    if (struct stat here {}; st.st_nlink > 1 || (::lstat(name.c_str(), &here) == 0 && S_ISLNK(here.st_mode)))
        shared_name_ = true;
    path_ = name;
    if (o.status == Status::Replace) seal::note_emptied(name);
    hashable_ = hash_ok_ = true;
    hashed_ = 0;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    // Two units on one file: what one writes, the other's hash does not see.
    forget_hashes_of_shared_file(*this);
    // What people write by hand is an input, never sealed.
    if (o.status == Status::Old) check_pending_ = !o.open_last_line;
    if (check_pending_) check_pending_ = seal::wants_check(path_);
    if (o.status == Status::Old && o.open_last_line && o.hand != OpenOptions::Hand::AsItLies &&
        o.form == Form::Formatted && o.record_length == 0)
        return take_hand_text(o.hand == OpenOptions::Hand::Decoded, error);
    return true;
}

// A file people write, read as the stages take such a text: when it is not
// already so, its text is read whole and taken from a nameless copy in
// memory (the user's file is never written).
bool Unit::take_hand_text(bool decode, std::string* error) {
    std::string bytes;
    // Its room taken at once: a text grown by doubling fills a fresh block
    // at each step.
    if (struct stat st; ::fstat(fd_, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = read_at(buf, sizeof buf, at);
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    const io::HandText taken = io::hand_text(bytes, decode);
    if (!taken.fault.empty()) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        const std::filesystem::path whole = std::filesystem::absolute(path_, ec);
        *error = unreadable_file(ec ? path_ : whole.string(), taken.fault);
        return false;
    }
    if (!taken.changed) return true;
    const int copy = ::memfd_create("tvr_hand_text", MFD_CLOEXEC);
    std::size_t done = 0;
    while (copy >= 0 && done < taken.text.size()) {
        const ssize_t n = ::write(copy, taken.text.data() + done, taken.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (copy < 0 || done < taken.text.size()) {
        const int err = errno;
        if (copy >= 0) ::close(copy);
        ::close(fd_);
        fd_ = -1;
        *error = unreadable_file(path_, fsx::error_reason(err));
        return false;
    }
    ::close(fd_);
    fd_ = copy;
    shared_name_ = false;          // the copy is nobody else's
    hashable_ = hash_ok_ = false;  // what is written goes to the copy
    return true;
}

void Unit::attach(int fd, bool owned, bool crlf) {
    fd_ = fd;
    owned_ = owned;
    crlf_ = crlf;
    stream_ = true;
}

ssize_t Unit::read_at(char* buf, std::size_t n, off_t off) {
    if (check_pending_) {
        check_pending_ = false;
        seal::check_before_read(path_);
    }
    if (injected_failure()) io_failure("Lecture impossible dans", EIO);
    ssize_t r;
    do {
        r = stream_ ? ::read(fd_, buf, n) : ::pread(fd_, buf, n, off);
    } while (r < 0 && errno == EINTR);
    if (r < 0) io_failure("Lecture impossible dans", errno);
    return r;
}

off_t Unit::file_size() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) io_failure("Lecture impossible dans", errno);
    return st.st_size;
}

// Reads the next chunk after what the buffer holds; false at the end.
bool Unit::read_more() {
    if (rb_eof_) return false;
    std::size_t start = static_cast<std::size_t>(pos_ - rb_off_);
    if (start > 0) {  // keep only what lies from the position on
        std::memmove(rbuf_.data(), rbuf_.data() + start, rb_len_ - start);
        rb_len_ -= start;
        rb_off_ = pos_;
    }
    if (rbuf_.size() - rb_len_ < kReadChunk / 2) rbuf_.grow(std::max(rbuf_.size() * 2, rb_len_ + kReadChunk), rb_len_);
    ssize_t r =
        read_at(rbuf_.data() + rb_len_, rbuf_.size() - rb_len_, rb_off_ + static_cast<off_t>(rb_len_));
    if (r == 0) {
        rb_eof_ = true;
        return false;
    }
    rb_len_ += static_cast<std::size_t>(r);
    return true;
}

std::size_t Unit::available(std::size_t need) {
    if (pos_ < rb_off_ || pos_ > rb_off_ + static_cast<off_t>(rb_len_)) {
        rb_off_ = pos_;
        rb_len_ = 0;
        rb_eof_ = false;
    }
    while (static_cast<std::size_t>(rb_off_ + static_cast<off_t>(rb_len_) - pos_) < need && read_more()) {}
    return static_cast<std::size_t>(rb_off_ + static_cast<off_t>(rb_len_) - pos_);
}

Rd Unit::next_record_slow(std::string_view& rec) {
    if (mode_ == Mode::Writing) flush();
    mode_ = Mode::Reading;
    if (pos_ < rb_off_ || pos_ > rb_off_ + static_cast<off_t>(rb_len_)) available(0);
    std::size_t from = static_cast<std::size_t>(pos_ - rb_off_);
    while (true) {
        const char* base = rbuf_.data();
        std::size_t start = static_cast<std::size_t>(pos_ - rb_off_);
        const void* nl = rb_len_ > from ? std::memchr(base + from, '\n', rb_len_ - from) : nullptr;
        if (nl) {
            std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
            std::size_t end = k;
            if (end > start && base[end - 1] == '\r') --end;
            rec = std::string_view(base + start, end - start);
            pos_ = rb_off_ + static_cast<off_t>(k + 1);
            ++recno_;
            break;
        }
        std::size_t scanned = rb_len_ - start;
        if (!read_more()) {
            start = static_cast<std::size_t>(pos_ - rb_off_);
            if (start < rb_len_) {  // a last line without its line end
                if (whole_lines_ && plain_text())
                    throw StageStop(io::damaged_message(display_name(),
                                                        "coupé : sa dernière ligne n'a pas de fin de ligne"));
                std::size_t end = rb_len_;
                if (rbuf_[end - 1] == '\r') --end;
                rec = std::string_view(rbuf_.data() + start, end - start);
                pos_ = rb_off_ + static_cast<off_t>(rb_len_);
                ++recno_;
                break;
            }
            at_eof_ = true;
            return Rd::End;
        }
        from = static_cast<std::size_t>(pos_ - rb_off_) + scanned;
    }
    if (kind_ == Kind::Terminal && cp1252::looks_like_utf8(rec)) {
        conv_ = cp1252::from_utf8(rec);
        rec = conv_;
    }
    return Rd::Ok;
}

void Unit::begin_write(bool text) {
    if (mode_ == Mode::Writing) return;
    mode_ = Mode::Writing;
    check_pending_ = false;
    wrote_ = true;
    at_eof_ = false;
    drop_buffer();
    wbuf_.clear();
    if (stream_) return;
    own_before_write();
    off_t size = file_size();
    if (pos_ < size) {
        // A record written becomes the last of the file.
        if (::ftruncate(fd_, pos_) != 0) io_failure("Écriture impossible dans", errno);
        truncated_to(pos_);
        size = pos_;
    }
    wb_off_ = pos_;
    if (text && pos_ > 0 && pos_ == size) {
        char last = 0;
        if (read_at(&last, 1, pos_ - 1) == 1 && last != '\n') wbuf_ += "\r\n";  // the last line had no end
    }
}

// The name's own file, made before the first write: a copy of what the
// name reads now, beside it, renamed over the name (a link is replaced, not
// followed; another name of a hard-linked file keeps its bytes). The unit
// goes on at the same position in the copy.
void Unit::take_own_file() {
    shared_name_ = false;
    if (stream_ || scratch_ || fd_ < 0) return;
    // A file of several names that only the other names may write stays
    // refused (the reason given at the open).
    struct stat lst {};
    const bool link = ::lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (write_denied_ != 0 && !link) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) io_failure("Écriture impossible dans", errno);
    std::string temporary = fsx::join(fsx::parent(path_), "." + fsx::file_name(path_) + ".XXXXXX");
    const int copy = ::mkstemp(temporary.data());
    if (copy < 0) io_failure("Écriture impossible dans", errno);
    (void)::fchmod(copy, link ? (0666 & ~current_umask()) : (st.st_mode & 07777));
    const auto give_up = [&](int err) {
        ::close(copy);
        ::unlink(temporary.c_str());
        io_failure("Écriture impossible dans", err);
    };
    std::vector<char> chunk(kWriteChunk);
    for (off_t at = 0;;) {
        ssize_t n;
        do {
            n = ::pread(fd_, chunk.data(), chunk.size(), at);
        } while (n < 0 && errno == EINTR);
        if (n < 0) give_up(errno);
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(copy, chunk.data() + done, static_cast<std::size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) give_up(w < 0 ? errno : EIO);
            done += w;
        }
        at += n;
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) give_up(errno);
    ::close(fd_);
    fd_ = copy;
    write_denied_ = 0;
    if (::fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
}

void Unit::write_out(const char* p, std::size_t n) {
    own_before_write();
    if (n > 0 && injected_failure()) {
        wbuf_.clear();
        io_failure("Écriture impossible dans", EIO);
    }
    while (n > 0) {
        ssize_t r = stream_ ? ::write(fd_, p, n) : ::pwrite(fd_, p, n, wb_off_);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            wbuf_.clear();
            io_failure("Écriture impossible dans", err);
        }
        if (!stream_) hash_written(p, static_cast<std::size_t>(r), wb_off_);
        p += r;
        n -= static_cast<std::size_t>(r);
        wb_off_ += r;
    }
}

void Unit::hash_written(const char* p, std::size_t n, off_t at) {
    if (!hash_ok_) return;
    if (at != hashed_) {
        hash_ok_ = false;
        return;
    }
    if (!hash_) hash_ = std::make_unique<seal::StreamHash>();
    hash_->update(p, n);
    hashed_ += static_cast<off_t>(n);
}

void Unit::truncated_to(off_t size) {
    if (size >= hashed_) return;  // the bytes hashed are still the file's first ones
    if (size == 0 && hashable_ && !shared_) {  // written again from its start
        hash_ok_ = true;
        hashed_ = 0;
        if (hash_) hash_->reset();
        return;
    }
    hash_ok_ = false;
}

void OutBuffer::grow(std::size_t n) {
    // Doubling: a unit's buffer soon holds the chunk it is written out in.
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{256}});
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_.swap(bigger);
    capacity_ = capacity;
}

void Unit::put_record_slow(std::string_view rec) {
    begin_write(true);
    if (kind_ != Kind::File) {
        // The screen's lines are mostly plain ASCII, the same bytes in UTF-8.
        if (all_ascii(rec)) {
            wbuf_.append(rec);
        } else {
            cp1252::to_utf8(rec).swap(conv_);
            wbuf_ += conv_;
        }
    } else {
        wbuf_.append(rec);
    }
    if (crlf_) wbuf_ += '\r';
    wbuf_ += '\n';
    if (!stream_) pos_ = wb_off_ + static_cast<off_t>(wbuf_.size());
    ++recno_;
    if (wbuf_.size() >= kWriteChunk) flush();
}

void Unit::flush() {
    if (mode_ != Mode::Writing || wbuf_.empty()) return;
    OutBuffer pending;
    pending.swap(wbuf_);
    write_out(pending.data(), pending.size());
    pending.clear();
    wbuf_.swap(pending);
}

Rd Unit::next_binary(std::string_view& payload) {
    if (mode_ == Mode::Writing) flush();
    mode_ = Mode::Reading;
    std::size_t have = available(4);
    if (have == 0) {
        at_eof_ = true;
        return Rd::End;
    }
    if (have < 4) return Rd::Bad;
    std::uint32_t len;
    std::memcpy(&len, rbuf_.data() + (pos_ - rb_off_), 4);
    if (available(std::size_t{len} + 8) < std::size_t{len} + 8) return Rd::Bad;
    const char* p = rbuf_.data() + (pos_ - rb_off_);
    payload = std::string_view(p + 4, len);
    pos_ += static_cast<off_t>(len) + 8;
    ++recno_;
    return Rd::Ok;
}

void Unit::put_binary(std::string_view payload) {
    begin_write(false);
    auto len = static_cast<std::uint32_t>(payload.size());
    char head[4];
    std::memcpy(head, &len, 4);
    wbuf_.append(head, 4);
    wbuf_.append(payload);
    wbuf_.append(head, 4);
    pos_ = wb_off_ + static_cast<off_t>(wbuf_.size());
    ++recno_;
    if (wbuf_.size() >= kWriteChunk) flush();
}

Rd Unit::read_direct(long record, std::string_view& rec) {
    flush();
    mode_ = Mode::Idle;
    if (record < 1) return Rd::Bad;
    const std::size_t span = static_cast<std::size_t>(recl_) + 2;
    conv_.resize(span);
    ssize_t r = read_at(conv_.data(), span, static_cast<off_t>(record - 1) * static_cast<off_t>(span));
    if (r < recl_) return Rd::Bad;  // never written
    rec = std::string_view(conv_.data(), static_cast<std::size_t>(recl_));
    return Rd::Ok;
}

void Unit::write_direct(long record, std::string_view rec) {
    own_before_write();
    check_pending_ = false;
    wrote_ = true;
    flush();
    mode_ = Mode::Idle;
    drop_buffer();
    const off_t span = recl_ + 2;
    off_t size = file_size();
    off_t have = size / span;
    std::string out;
    if (record - 1 > have) {  // the records between are filled with blanks
        std::string blank(static_cast<std::size_t>(recl_), ' ');
        blank += "\r\n";
        for (off_t k = have; k < record - 1; ++k) out += blank;
    } else {
        have = record - 1;
    }
    out.append(rec);
    out += "\r\n";
    wb_off_ = have * span;
    write_out(out.data(), out.size());
}

void Unit::rewind() {
    flush();
    mode_ = Mode::Idle;
    if (stream_) return;
    pos_ = 0;
    recno_ = 0;
    at_eof_ = false;
}

void Unit::backspace() {
    flush();
    mode_ = Mode::Idle;
    if (stream_ || recl_ > 0) return;
    if (at_eof_) {  // back over the end of the file: the end of the last record
        at_eof_ = false;
        return;
    }
    if (pos_ == 0) return;
    if (recno_ > 0) --recno_;
    if (unformatted_) {
        std::uint32_t len = 0;
        if (read_at(reinterpret_cast<char*>(&len), 4, pos_ - 4) != 4)
            io_failure("Lecture impossible dans", EIO);
        pos_ = std::max<off_t>(0, pos_ - static_cast<off_t>(len) - 8);
        return;
    }
    off_t q = pos_;
    char c = 0;
    if (read_at(&c, 1, q - 1) == 1 && c == '\n') --q;  // the line end of the record before
    char buf[4096];
    while (q > 0) {
        off_t from = std::max<off_t>(0, q - static_cast<off_t>(sizeof buf));
        auto n = static_cast<std::size_t>(q - from);
        if (read_at(buf, n, from) != static_cast<ssize_t>(n)) io_failure("Lecture impossible dans", EIO);
        for (std::size_t k = n; k > 0; --k) {
            if (buf[k - 1] == '\n') {
                pos_ = from + static_cast<off_t>(k);
                return;
            }
        }
        q = from;
    }
    pos_ = 0;
}

void Unit::endfile() {
    flush();
    mode_ = Mode::Idle;
    if (stream_) return;
    check_pending_ = false;
    wrote_ = true;
    own_before_write();
    if (::ftruncate(fd_, pos_) != 0) io_failure("Écriture impossible dans", errno);
    truncated_to(pos_);
    drop_buffer();
    at_eof_ = true;
}

void Unit::close(bool remove) {
    flush();
    // Every byte of the file went through the hash: the seal needs no
    // second reading of it.
    std::optional<seal::KnownHash> known;
    if (fd_ >= 0 && wrote_ && hash_ok_ && !remove) {
        struct stat st;
        if (::fstat(fd_, &st) == 0 && st.st_size == hashed_) {
            if (!hash_) hash_ = std::make_unique<seal::StreamHash>();
            known = seal::KnownHash{hashed_, hash_->digest()};
        }
    }
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = -1;
    if (remove && !scratch_ && !path_.empty()) ::unlink(path_.c_str());
    else if (wrote_ && !scratch_ && kind_ == Kind::File && !path_.empty())
        seal::note_written(path_, known ? &*known : nullptr);
}

// ----------------------------------------------------------- the table

namespace {

struct Table {
    std::unordered_map<int, std::unique_ptr<Unit>> open;
    std::unique_ptr<Unit> console_out;  // unit 6 on standard output
    std::unique_ptr<Unit> terminal_out;
    std::unique_ptr<Unit> terminal_in;

    Table() {
        console_out = std::make_unique<Unit>(Console, Unit::Kind::Console);
        console_out->attach(1, false, false);
        terminal_out = std::make_unique<Unit>(Terminal, Unit::Kind::Console);
        terminal_out->attach(1, false, false);
        terminal_in = std::make_unique<Unit>(Terminal, Unit::Kind::Terminal);
        terminal_in->attach(0, false, false);
    }
    ~Table() {
        // At the end of the process nothing that was written may stay behind,
        // the screen lines included.
        for (auto& [n, u] : open) {
            try {
                u->flush();
            } catch (...) {}
        }
        for (Unit* u : {console_out.get(), terminal_out.get()}) {
            try {
                u->flush();
            } catch (...) {}
        }
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Unit* g_small_units[64] = {};

bool forget_hashes_of_shared_file(Unit& writer) {
    // Opening is rare next to writing: every open unit is looked at.
    bool shared = false;
    for (auto& [n, u] : table().open)
        if (u.get() != &writer && u->same_file(writer)) {
            u->forget_hash();
            shared = true;
        }
    if (shared) writer.forget_hash();
    return shared;
}

Unit* find_unit_slow(int number) {
    Table& t = table();
    auto it = t.open.find(number);
    if (it != t.open.end()) return it->second.get();
    if (number == Console) return t.console_out.get();
    return nullptr;
}

Unit& unit(int number) {
    if (Unit* u = find_unit(number)) return *u;
    throw std::logic_error("record I/O: unit " + std::to_string(number) + " is not open");
}

Unit& terminal_input() { return *table().terminal_in; }
Unit& terminal_output() { return *table().terminal_out; }

void flush_console_on_standard_output() {
    Table& t = table();
    t.console_out->flush();
    // Before every screen line: the open unit 6 is found without a lookup.
    Unit* console = find_unit(Console);
    if (console != nullptr && console != t.console_out.get() && console->path().empty()) console->flush();
}

void flush_screen() {
    Table& t = table();
    if (Unit* u = find_unit(Console)) u->flush();
    t.console_out->flush();
    t.terminal_out->flush();
}

Unit& open_unit(int number) {
    drop_unit(number);
    Table& t = table();
    auto u = std::make_unique<Unit>(number, number == Console ? Unit::Kind::Console : Unit::Kind::File);
    Unit* raw = u.get();
    t.open[number] = std::move(u);
    if (number >= 0 && number < 64) g_small_units[number] = raw;
    return *raw;
}

void drop_unit(int number, bool remove) {
    Table& t = table();
    auto it = t.open.find(number);
    if (it == t.open.end()) return;
    if (number >= 0 && number < 64) g_small_units[number] = nullptr;
    std::unique_ptr<Unit> u = std::move(it->second);
    t.open.erase(it);
    u->close(remove);
}

std::vector<int> open_unit_numbers() {
    std::vector<int> v;
    for (auto& [n, u] : table().open) v.push_back(n);
    return v;
}

}  // namespace io::detail

namespace io {

HandText hand_text(std::string_view bytes, bool decode) {
    HandText h;
    const auto line_of = [&](std::size_t offset) {
        return 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    };
    switch (cp1252::text_fault(bytes)) {
        case cp1252::TextFault::None:
            break;
        case cp1252::TextFault::Utf16:
            h.fault = "ligne 1 : texte en UTF-16 ; enregistrez-le en UTF-8 ou en Windows-1252";
            return h;
        case cp1252::TextFault::Binary:
            h.fault = "ligne " + std::to_string(line_of(bytes.find('\0'))) +
                      " : octet nul, ce n'est pas un texte ; enregistrez-le en UTF-8 ou en Windows-1252";
            return h;
        case cp1252::TextFault::CrOnlyLineEnds:
            h.fault = "ligne 1 : fins de ligne faites d'un retour chariot (CR) seul ; enregistrez-le avec des "
                      "fins de ligne ordinaires (CR LF ou LF)";
            return h;
    }
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const bool had_bom = bytes.substr(0, 3) == bom;
    std::string decoded;
    std::string_view text;  // the bytes themselves unless decoded: no copy of a table
    if (decode) {
        // The rule of the corpus: a byte-order mark, or more UTF-8
        // characters than bytes that are no part of one.
        cp1252::DecodedText d = cp1252::decode_outside_text(bytes);
        h.changed = d.was_utf8 || d.had_bom;
        if (h.changed) decoded = std::move(d.text);
        text = h.changed ? std::string_view(decoded) : bytes;
    } else {
        h.changed = had_bom;
        text = had_bom ? bytes.substr(3) : bytes;
    }
    // Carriage returns before a line end, and empty lines at the end.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t nl = text.find('\n', from);
        const bool ended = nl != std::string::npos;
        if (!ended) nl = text.size();
        std::size_t end = nl;
        while (ended && end > from && text[end - 1] == '\r') --end;
        if (ended && nl - end > 1) h.changed = true;
        out.append(text.substr(from, end - from));
        if (ended) out += nl - end >= 1 ? "\r\n" : "\n";
        from = nl + 1;
    }
    std::size_t keep = out.size();
    for (;;) {
        // The last line, when it is empty: the line end before it ends the text.
        std::size_t len = 0;
        if (keep >= 2 && out.compare(keep - 2, 2, "\r\n") == 0)
            len = 2;
        else if (keep >= 1 && out[keep - 1] == '\n')
            len = 1;
        if (len == 0) break;
        const std::size_t before = keep - len;
        if (before == 0 || out[before - 1] == '\n') {
            keep = before;
            h.changed = true;
            continue;
        }
        break;
    }
    out.resize(keep);
    h.text = std::move(out);
    return h;
}

void stop_in_hand_file(const StageStop& stop, const std::string& path, long line) {
    // Named whole: a table of the set is opened by its path from the program folder.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(fsx::resolve(path), ec);
    const std::string shown = ec ? fsx::resolve(path) : whole.string();
    if (stop.message().find(shown) != std::string::npos) throw stop;
    std::string said = stop.message();
    while (!said.empty() && said.back() == ' ') said.pop_back();
    said += " (" + shown;
    if (line > 0) said += ", ligne " + std::to_string(line);
    throw StageStop(said + ")", stop.marker());
}

std::string damaged_message(const std::string& path, std::string_view what) {
    return detail::msg("### Fichier endommagé : ") + path + " (" + detail::msg(what) + ")" +
           detail::run_again({path});
}

std::string missing_message(const std::string& path) {
    return detail::msg("### Fichier introuvable : ") + path + detail::run_again({path});
}

void stop_if_missing(const std::string& path) {
    if (!fsx::exists(path)) throw StageStop(missing_message(path));
}

bool optional_input_present(const std::string& path) {
    if (fsx::exists(path)) return true;
    if (seal::recorded_but_gone(path)) throw StageStop(missing_message(path));
    return false;
}

void stop_damaged(const std::string& path, std::string_view what) {
    throw StageStop(damaged_message(path, what));
}

void stop_disagreeing(const std::string& path_a, std::string_view a_says, const std::string& path_b,
                      std::string_view b_says) {
    throw StageStop(detail::msg("### Fichiers de deux analyses différentes : ") + path_a + " (" +
                    detail::msg(a_says) + detail::msg(") et ") + path_b + " (" + detail::msg(b_says) + ")" +
                    detail::run_again({path_a, path_b}));
}

void replace_whole(const std::string& path, std::string_view contents) {
    int err = EIO;
    if (!detail::injected_failure() && fsx::replace_file(path, contents, &err)) return;
    throw StageStop(detail::msg("### Écriture impossible dans ") + fsx::create_name(path) + " : " +
                    detail::msg(fsx::error_reason(err)));
}

bool holds_exactly(const std::string& path, std::string_view contents) {
    const std::string found = fsx::resolve(path);
    struct stat st {};
    if (::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) != contents.size())
        return false;
    const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string held(contents.size(), '\0');
    std::size_t done = 0;
    while (done < held.size()) {
        const ssize_t n = ::read(fd, held.data() + done, held.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    char more = 0;
    const bool at_end = done == held.size() && ::read(fd, &more, 1) == 0;
    ::close(fd);
    return at_end && held == contents;
}

bool replace_whole_if_changed(const std::string& path, std::string_view contents) {
    if (holds_exactly(path, contents)) return false;
    replace_whole(path, contents);
    return true;
}

bool replace_checked_if_changed(const std::string& path, std::string_view contents) {
    if (holds_exactly(path, contents)) return false;
    int err = EIO;
    if (!detail::injected_failure() && fsx::replace_file_unflushed(path, contents, &err)) return true;
    throw StageStop(detail::msg("### Écriture impossible dans ") + fsx::create_name(path) + " : " +
                    detail::msg(fsx::error_reason(err)));
}

}  // namespace io

namespace io::testing {

void fail_operation(long n) {
    detail::g_fail_at = n;
    detail::g_operations = 0;
}

long operations() { return detail::g_operations; }

}  // namespace io::testing
