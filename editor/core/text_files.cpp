#include "text_files.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <algorithm>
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
    DetectedEncoding d;
    d.bom = bytes.substr(0, 3) == bom;
    d.census = cp1252::census_utf8(d.bom ? bytes.substr(3) : bytes);
    // A mark always decides UTF-8.
    if (cp1252::reads_as_utf8(d.census.characters, d.census.invalid, d.bom)) d.encoding = Encoding::Utf8;
    return d;
}

TexteLu lireTexte(std::string_view bytes) {
    TexteLu lu;
    lu.encodage = detectEncoding(bytes);
    const cp1252::Utf8Census& c = lu.encodage.census;
    const std::string_view texte = lu.encodage.bom ? bytes.substr(3) : bytes;
    const auto ligneDe = [texte](std::size_t offset) {
        return 1 + static_cast<std::size_t>(
                       std::count(texte.begin(), texte.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    std::string utf8;
    if (lu.encodage.encoding == Encoding::Utf8) {
        if (c.lacking > 0) lu.avis.push_back(cp1252::lacking_characters_notice(c.lacking));
        if (c.invalid > 0) {
            utf8 = cp1252::valid_utf8(texte);
            lu.avis.push_back(cp1252::invalid_bytes_notice(c.invalid, ligneDe(c.first_invalid)));
        } else {
            utf8.assign(texte);
        }
    } else {
        utf8 = cp1252::to_utf8(texte);
        if (c.characters > 0)
            lu.avis.push_back(cp1252::utf8_characters_notice(c.characters, ligneDe(c.first_character)));
    }
    // CR LF is a line end; a carriage return alone is a character of its
    // line, but in a file whose lines all end so.
    const bool finsCr = cp1252::text_fault(bytes.substr(0, 65536)) == cp1252::TextFault::CrOnlyLineEnds;
    if (utf8.find('\r') == std::string::npos) {
        lu.texte = std::move(utf8);
        return lu;
    }
    lu.texte.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        if (ch == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        lu.texte += ch == '\r' && finsCr ? '\n' : ch;
    }
    return lu;
}

std::string utf16VersUtf8(std::string_view bytes) {
    bool petitBoutiste = true;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        petitBoutiste = false;
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        bytes.remove_prefix(2);
    } else {
        // Latin text: the NUL byte of each pair is its high byte.
        std::size_t nulPairs = 0, nulImpairs = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 4096); ++i) {
            if (bytes[i] == '\0') ++(i % 2 == 0 ? nulPairs : nulImpairs);
        }
        petitBoutiste = nulImpairs >= nulPairs;
    }
    const auto unite = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return petitBoutiste ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b);
    };
    const auto ajouter = [](std::string& s, char32_t c) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    std::string utf8;
    utf8.reserve(bytes.size());
    const std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t c = unite(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
            const char32_t bas = unite(i + 2);
            if (bas >= 0xDC00 && bas < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (bas - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        ajouter(utf8, c);
    }
    if (n < bytes.size()) ajouter(utf8, 0xFFFD);  // an odd last byte
    return utf8;
}

EncodedText encodePlainText(std::string_view utf8, Encoding encoding, bool bom, bool crlf) {
    std::string fins;
    fins.reserve(utf8.size() + utf8.size() / 32 + 3);
    if (encoding == Encoding::Utf8 && bom) fins = "\xEF\xBB\xBF";
    for (char c : utf8) {
        if (c == '\n' && crlf) fins += '\r';
        fins += c;
    }
    EncodedText e;
    if (encoding == Encoding::Utf8) {
        e.bytes = std::move(fins);
    } else {
        e.bytes = cp1252::from_utf8(fins, &e.lacking);
    }
    return e;
}

namespace {

// Opens a file found ignoring case for reading, refusing a folder; -1 with
// the reason in `error` when it cannot be opened.
// Opens a regular file: a named pipe or a device is refused as the stages
// refuse it, without waiting for a writer that may never come (opening a
// pipe for reading waits for one).
int openForReading(const std::string& path, struct stat& st, std::string* error) {
    const int fd = ::open(fsx::resolve(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(error, errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        const bool lu = ::fstat(fd, &st) == 0;
        ::close(fd);
        if (lu && S_ISDIR(st.st_mode)) {
            fail(error, EISDIR);
        } else if (lu) {
            fsx::FileRead pasUnFichier;
            pasUnFichier.fault = fsx::ReadFault::NotRegular;
            if (error) *error = fsx::read_fault_reason(pasUnFichier);
        } else {
            fail(error, err);
        }
        return -1;
    }
    // Reads of a regular file never wait: the flag changes nothing there,
    // but is taken off for the reads that follow.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    // The rename below would replace a file whatever its own permission:
    // the file is opened for writing first, as a write in place would.
    const std::string cible = fsx::resolve(path);
    struct stat st {};
    if (::stat(cible.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const int fd = ::open(cible.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return fail(error, errno);
        ::close(fd);
    } else if (::stat(cible.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        // A named pipe or a device is no text file: the rename would put a
        // file in its place, as opening one is refused.
        fsx::FileRead pasUnFichier;
        pasUnFichier.fault = fsx::ReadFault::NotRegular;
        if (error) *error = fsx::read_fault_reason(pasUnFichier);
        return false;
    }
    // The text the user opened is saved where it lies: a link that led to
    // it still does (the shared replacement replaces a link, not its file).
    std::string where = path;
    if (struct stat lst {}; ::lstat(cible.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(cible.c_str(), nullptr)) {
            where = real;
            std::free(real);
        }
    }
    int err = 0;
    if (fsx::replace_file(where, bytes, &err)) return true;
    return fail(error, err);
}

}  // namespace redigel
