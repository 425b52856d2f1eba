// Plain text files of the editor: read through the outside-text rule of
// the system (UTF-8 or Windows-1252), kept in the encoding they were read
// in, written with CR LF line ends; and the one safe way to write any file
// (a temporary file in the target folder, renamed over the target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"

namespace redigel {

enum class Encoding { Windows1252, Utf8 };

// The encoding of a file's bytes, by the rule of the stages' corpus reader
// (cp1252::reads_as_utf8): a text led by a byte-order mark, or whose UTF-8
// characters outnumber its bytes that are no part of one, is UTF-8 (each
// such byte then read as its Windows-1252 character); any other is
// Windows-1252.
struct DetectedEncoding {
    Encoding encoding = Encoding::Windows1252;
    bool bom = false;  // the first 3 bytes are the mark, not text
    // How the bytes after the mark read as UTF-8 (offsets after the mark).
    cp1252::Utf8Census census;
};
DetectedEncoding detectEncoding(std::string_view bytes);

// A plain text file's bytes as the editor holds them, read the one way the
// stages read them.
struct TexteLu {
    // UTF-8. A line end CR LF or LF is "\n"; a carriage return alone is
    // kept as a character, as the stages read it, unless the lines of the
    // file end so (such a file is no corpus, and is shown line by line to
    // be saved with CR LF).
    std::string texte;
    DetectedEncoding encodage;
    // What the stages' corpus reader says of the file (its notices), empty
    // when it says nothing.
    std::vector<std::string> avis;
};
TexteLu lireTexte(std::string_view bytes);

// The text of a UTF-16 file (by its byte-order mark, else by the side of
// its pairs that holds the NUL bytes), in UTF-8, the mark dropped; a unit
// that is no part of a character becomes U+FFFD. Read then as `lireTexte`
// reads a text, it is what the stages read once the file is saved in UTF-8.
std::string utf16VersUtf8(std::string_view bytes);

struct EncodedText {
    std::string bytes;
    std::size_t lacking = 0;  // characters the encoding cannot hold (written as blanks)
};

// The bytes of a text in an encoding, with CR LF line ends ("\n" as CR LF;
// a carriage return alone stays one) unless `crlf` is false.
EncodedText encodePlainText(std::string_view utf8, Encoding encoding, bool bom, bool crlf = true);

// The bytes of a file (name resolved ignoring case); nullopt with a French
// reason in *error when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path, std::string* error = nullptr);

// The bytes of a file without a copy: mapped read-only while the object
// lives (read into memory where a mapping is refused).
class FileBytes {
public:
    // Nullopt with a French reason in *error when the file cannot be read.
    static std::optional<FileBytes> open(const std::string& path, std::string* error = nullptr);
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view view() const {
        return map_ ? std::string_view(static_cast<const char*>(map_), size_) : copy_;
    }

private:
    FileBytes() = default;
    void* map_ = nullptr;
    std::size_t size_ = 0;
    std::string copy_;
};

// What a file held when a window last read or wrote it: its size and a
// hash of its bytes. A save compares it with the file on disk, so that it
// never silently replaces what another window or program wrote since.
struct EmpreinteFichier {
    std::size_t taille = 0;
    std::uint64_t hachage = 0;
    bool operator==(const EmpreinteFichier&) const = default;
};
EmpreinteFichier empreinte(std::string_view bytes);
// The fingerprint of a file on disk (name resolved ignoring case); nullopt
// when there is no file to read.
std::optional<EmpreinteFichier> empreinteDuFichier(const std::string& path);

// Writes the bytes into a temporary file of the target's folder and renames
// it over the target, so that a failed write leaves the target as it was.
// A target that the user may not write (its own permission, whatever the
// folder's) is refused, as writing into it would be.
// The target keeps its permissions (a new file gets the usual ones) and a
// symbolic link stays a link to the file it names. False with a French
// reason in *error on failure.
bool saveFileReplacing(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace redigel
