// The one way a program reads a whole file: it never throws, and tells
// apart a file that is not there from one that is there but cannot be read
// (a folder in its place, no permission, a read error), so that the user is
// told which file and why rather than that a step was not run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fsx {

// How large a file of an analysis can be, so that a file far larger (a
// result replaced by gigabytes of zeros, a corpus of another order of size)
// is refused at once instead of being read for minutes. Tvr_A1 admits at
// most 99999 calibrated segments (its own limit, "environ 16 Mo" of text),
// each a record under 256 bytes of the code page: every bound is a generous
// multiple of that largest text.
inline constexpr std::int64_t kAdmittedSegments = 99999;
inline constexpr std::int64_t kSegmentRecordBytes = 256;
inline constexpr std::int64_t kAdmittedText = kAdmittedSegments * kSegmentRecordBytes;  // 25.6 MB

enum class FileKind {
    // The corpus as the user gives it: a character of the code page takes up
    // to 3 bytes in UTF-8, and starred lines, blank lines and line ends come
    // on top of the segments' text: 4 times the text (about 102 MB).
    Corpus,
    // Every other file a program of the system reads: the stages' results
    // and work files, whose largest (the segments with their marks, a
    // concordance, an index) hold the text a few times over, the dictionary
    // sets (a fraction of a megabyte) and the control files: 16 times the
    // text (about 410 MB).
    Analysis,
};

constexpr std::int64_t largest_file_bytes(FileKind kind) {
    return kind == FileKind::Corpus ? 4 * kAdmittedText : 16 * kAdmittedText;
}

enum class ReadFault {
    None,
    Absent,      // no such file (ignoring case)
    Folder,      // a folder stands under that name
    NotRegular,  // neither a file nor a folder (a FIFO, a device): never waited on
    CannotOpen,  // there, but the system refuses to open it (`error` says why)
    ReadError,   // opened, but reading it failed (`error` says why)
    TooLarge,    // far larger than any file of its kind: damaged, never read
};

struct FileRead {
    ReadFault fault = ReadFault::None;
    int error = 0;      // the system's error number of CannotOpen and ReadError
    std::string bytes;  // the whole file when fault is None
    std::int64_t size = 0;  // its size in bytes when TooLarge
    bool ok() const { return fault == ReadFault::None; }
    // There, but not readable: what the user is told about, by name.
    bool unreadable() const { return fault != ReadFault::None && fault != ReadFault::Absent; }
};

// What the user is told of a corpus of `size` bytes beyond the bound of its
// kind (UTF-8, without a prefix).
std::string corpus_too_large(std::int64_t size);

// Reads the whole file found ignoring case; a file larger than the bound
// of its kind is TooLarge, without a byte read.
FileRead read_file(const std::string& path, FileKind kind = FileKind::Analysis);

// The first `limit` bytes of the file found ignoring case (all of it when
// it is shorter), for a reader that needs only its first lines: `size` is
// then the whole file's size. Faults as read_file().
FileRead read_file_head(const std::string& path, std::size_t limit, FileKind kind = FileKind::Analysis);

// Whether the file found ignoring case holds `text`, read a chunk at a time
// rather than whole: `found` says it when the read has no fault.
FileRead find_in_file(const std::string& path, std::string_view text, bool& found,
                      FileKind kind = FileKind::Analysis);

// Whether the file found ignoring case can be read, without reading it
// whole: it is opened and its first byte read, so that a read error at its
// start shows too; its size is held to the bound of its kind.
FileRead check_readable(const std::string& path, FileKind kind = FileKind::Analysis);

// The reason of a fault in the system's words ("c'est un dossier",
// "accès refusé", "boucle de liens symboliques", "ce n'est pas un fichier
// ordinaire", "fichier endommagé, beaucoup trop grand : … octets", else the
// system's own text for the error number); empty when there is none.
std::string read_fault_reason(const FileRead& read);
// The reason for a system error number, in the same words.
std::string error_reason(int error);

// How every program names a file that is there but cannot be read:
// "Fichier illisible : <name> (<reason>)" (UTF-8, the name as given).
inline constexpr std::string_view kUnreadableFile = "Fichier illisible : ";
std::string unreadable_file(std::string_view name, const FileRead& read);

// Why the file found ignoring case is there but cannot be read (a folder,
// no permission, a read error), in the same words; empty when it is absent
// or readable. It is read whole: a read error shows only in the reading.
std::string unreadable_reason(const std::string& path);

}  // namespace fsx
