// The one way a program reads a whole file: it never throws, and tells
// apart a file that is not there from one that is there but cannot be read
// (a folder in its place, no permission, a read error), so that the user is
// told which file and why rather than that a step was not run.
#pragma once

#include <string>

namespace fsx {

enum class ReadFault {
    None,
    Absent,      // no such file (ignoring case)
    Folder,      // a folder stands under that name
    NotRegular,  // neither a file nor a folder (a FIFO, a device): never waited on
    CannotOpen,  // there, but the system refuses to open it (`error` says why)
    ReadError,   // opened, but reading it failed (`error` says why)
};

struct FileRead {
    ReadFault fault = ReadFault::None;
    int error = 0;      // the system's error number of CannotOpen and ReadError
    std::string bytes;  // the whole file when fault is None
    bool ok() const { return fault == ReadFault::None; }
    // There, but not readable: what the user is told about, by name.
    bool unreadable() const { return fault != ReadFault::None && fault != ReadFault::Absent; }
};

// Reads the whole file found ignoring case.
FileRead read_file(const std::string& path);

// Whether the file found ignoring case can be read, without reading it
// whole: it is opened and its first byte read, so that a read error at its
// start shows too.
FileRead check_readable(const std::string& path);

// The reason of a fault in the system's words ("c'est un dossier",
// "accès refusé", "boucle de liens symboliques", "ce n'est pas un fichier
// ordinaire", else the system's own text for the error number); empty when
// there is none.
std::string read_fault_reason(const FileRead& read);
// The reason for a system error number, in the same words.
std::string error_reason(int error);

// Why the file found ignoring case is there but cannot be read (a folder,
// no permission, a read error), in the same words; empty when it is absent
// or readable. It is read whole: a read error shows only in the reading.
std::string unreadable_reason(const std::string& path);

}  // namespace fsx
