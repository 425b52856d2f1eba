#include "text_files.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace redigel {

namespace {

bool fail(std::string* error, int err) {
    if (error) *error = fsx::error_reason(err);
    return false;
}

}  // namespace

DetectedEncoding detectEncoding(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, 3) == bom && cp1252::is_valid_utf8(bytes)) return {Encoding::Utf8, true};
    if (cp1252::looks_like_utf8(bytes)) return {Encoding::Utf8, false};
    return {Encoding::Windows1252, false};
}

EncodedText encodePlainText(std::string_view utf8, Encoding encoding, bool bom) {
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 32 + 3);
    if (encoding == Encoding::Utf8 && bom) crlf = "\xEF\xBB\xBF";
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EncodedText e;
    if (encoding == Encoding::Utf8) {
        e.bytes = std::move(crlf);
    } else {
        e.bytes = cp1252::from_utf8(crlf, &e.lacking);
    }
    return e;
}

namespace {

// Opens a file found ignoring case for reading, refusing a folder; -1 with
// the reason in `error` when it cannot be opened.
int openForReading(const std::string& path, struct stat& st, std::string* error) {
    const int fd = ::open(fsx::resolve(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(error, err);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path, std::string* error) {
    fsx::FileRead read = fsx::read_file(path);
    if (!read.ok()) {
        if (error) *error = fsx::read_fault_reason(read);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

std::optional<FileBytes> FileBytes::open(const std::string& path, std::string* error) {
    struct stat st {};
    const int fd = openForReading(path, st, error);
    if (fd < 0) return std::nullopt;
    FileBytes f;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                           MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            ::close(fd);
            f.map_ = map;
            f.size_ = static_cast<std::size_t>(st.st_size);
            return f;
        }
    }
    ::close(fd);
    auto bytes = readFileBytes(path, error);
    if (!bytes) return std::nullopt;
    f.copy_ = std::move(*bytes);
    return f;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        if (map_) ::munmap(map_, size_);
        map_ = std::exchange(other.map_, nullptr);
        size_ = std::exchange(other.size_, 0);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

FileBytes::~FileBytes() {
    if (map_) ::munmap(map_, size_);
}

EmpreinteFichier empreinte(std::string_view bytes) {
    // FNV-1a over the bytes: enough to tell one version of a file from
    // another, which is all a save asks.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return {bytes.size(), h};
}

std::optional<EmpreinteFichier> empreinteDuFichier(const std::string& path) {
    const auto file = FileBytes::open(path);
    if (!file) return std::nullopt;
    return empreinte(file->view());
}

bool saveFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
    int err = 0;
    if (fsx::replace_file(path, bytes, &err)) return true;
    return fail(error, err);
}

}  // namespace redigel
