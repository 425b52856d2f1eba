/*
 * Reads files whole, by their head, in search of a text, or just to see that they can be read, and
 * words the reason when they cannot. The four readers go through open_for_reading, which resolves
 * the name and refuses what is absent, not a regular file or too large. From there each reader
 * owns the descriptor and closes it on every way out. A failure is not thrown but carried in the
 * FileRead, as a kind of fault and a system error number, which read_fault_reason later turns into
 * French words.
 */
#include "file_read.h"

#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsx {

namespace {

// The result is built anew: assigned over an earlier FileRead, it also drops the bytes and the
// size that one held.
FileRead fault(ReadFault f, int error = 0) {
    FileRead r;
    r.fault = f;
    r.error = error;
    return r;
}

// Opens for reading, refusing a folder and whatever is not a file: -1 with
// the fault in `r` otherwise. The open does not wait: a FIFO with no writer
// would hold it for ever.
int open_for_reading(const std::string& path, FileKind kind, struct stat& st, FileRead& r) {
    // On success `st` holds what fstat says of the open file and the caller must close the
    // descriptor. On failure nothing is left open.
    const std::string name = resolve(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, since a later call could change errno.
        const int err = errno;
        // ENOTDIR counts as absent too: a part of the path that should be a folder is a file, so
        // nothing can exist below it.
        if (err == ENOENT || err == ENOTDIR) {
            r = fault(ReadFault::Absent, err);
        } else if (err == EISDIR) {
            r = fault(ReadFault::Folder, err);
        } else {
            r = fault(ReadFault::CannotOpen, err);
        }
        return -1;
    }
    // The checks are made on the open descriptor, not on the name, so they hold for the very file
    // that will be read even if the name is given to another one meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The fault is built before the close, which could overwrite errno.
        r = fault(ReadFault::CannotOpen, errno);
        ::close(fd);
        return -1;
    }
    // Linux lets a folder be opened for reading only, so the EISDIR test above does not catch it;
    // this one does.
    if (S_ISDIR(st.st_mode)) {
        r = fault(ReadFault::Folder, EISDIR);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        r = fault(ReadFault::NotRegular);
        ::close(fd);
        return -1;
    }
    // A file of exactly the largest size passes. The size is kept in the fault because the message
    // quotes it.
    if (st.st_size > largest_file_bytes(kind)) {
        r = fault(ReadFault::TooLarge);
        r.size = st.st_size;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileRead read_file(const std::string& path, FileKind kind) {
    FileRead r;
    struct stat st {};
    const int fd = open_for_reading(path, kind, st, r);
    if (fd < 0) return r;
    // One read of the whole size where the file says it, then whatever more
    // there is (a file that grows, a file of /proc that says 0).
    std::string& bytes = r.bytes;
    // The extra byte leaves room for the read that finds the end: a file of 1000 bytes gets a
    // buffer of 1001, the first read takes 1000, the second returns 0, and the buffer never has to
    // double.
    bytes.resize(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
    std::size_t got = 0;
    for (;;) {
        // The buffer must grow before the read: with no room left, read would be asked for 0 bytes
        // and its 0 would pass for the end of the file.
        if (got == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            // What was read so far is given up: a caller never gets part of a file along with a
            // read error.
            return fault(err == EISDIR ? ReadFault::Folder : ReadFault::ReadError, err);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        // A file that grows while it is read is held to the same bound.
        if (static_cast<std::int64_t>(got) > largest_file_bytes(kind)) {
            ::close(fd);
            FileRead large = fault(ReadFault::TooLarge);
            large.size = static_cast<std::int64_t>(got);
            return large;
        }
    }
    ::close(fd);
    // Cuts off the unused end of the buffer, which resize had filled with zeros.
    bytes.resize(got);
    return r;
}

namespace {

// Reads up to n bytes at the descriptor's position; the count read, or -1
// with the fault in `r`.
ssize_t read_some(int fd, char* to, std::size_t n, FileRead& r) {
    // The loop goes on after a short read, so a count below n means the end of the file.
    // find_in_file relies on this to know its last chunk.
    std::size_t got = 0;
    while (got < n) {
        const ssize_t k = ::read(fd, to + got, n - got);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            r = fault(errno == EISDIR ? ReadFault::Folder : ReadFault::ReadError, errno);
            return -1;
        }
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

// `size` is the size the file states, not the count of bytes returned, so a caller can compare the
// two. A file shorter than `limit` gives all its bytes.
FileRead read_file_head(const std::string& path, std::size_t limit, FileKind kind) {
    FileRead r;
    struct stat st {};
    const int fd = open_for_reading(path, kind, st, r);
    if (fd < 0) return r;
    r.size = st.st_size;
    // Not held to the size the file says: a file of /proc says 0.
    r.bytes.resize(limit);
    const ssize_t got = read_some(fd, r.bytes.data(), r.bytes.size(), r);
    ::close(fd);
    if (got < 0) return r;
    r.bytes.resize(static_cast<std::size_t>(got));
    return r;
}

// `found` is also false when the reading failed, so the fault must be looked at before "not found"
// is believed.
FileRead find_in_file(const std::string& path, std::string_view text, bool& found, FileKind kind) {
    found = false;
    FileRead r;
    struct stat st {};
    const int fd = open_for_reading(path, kind, st, r);
    if (fd < 0) return r;
    // Each chunk after the first begins with the end of the one before, so
    // that a text across two chunks is found.
    constexpr std::size_t kChunk = 1 << 16;
    // One byte less than the text is enough: for a text of 4 bytes the last 3 are carried over,
    // and a match cut anywhere by the border is whole in the next chunk. A full match cannot fit
    // in the part kept.
    const std::size_t keep = text.empty() ? 0 : text.size() - 1;
    std::string buffer(kChunk + keep, '\0');
    std::size_t held = 0;
    for (;;) {
        // `held` is at most `keep`, so the new bytes fit behind those carried over.
        const ssize_t got = read_some(fd, buffer.data() + held, kChunk, r);
        if (got < 0) break;
        const std::string_view chunk(buffer.data(), held + static_cast<std::size_t>(got));
        // An empty text is found in the first chunk, even in an empty file.
        if (chunk.find(text) != std::string_view::npos) {
            found = true;
            break;
        }
        if (static_cast<std::size_t>(got) < kChunk) break;
        held = std::min(keep, chunk.size());
        // memmove and not memcpy: with a long text the part kept can overlap the start of the
        // buffer to which it moves.
        std::memmove(buffer.data(), chunk.data() + chunk.size() - held, held);
    }
    ::close(fd);
    return r;
}

// One byte is really read, because a file can open well and still fail on reading. An empty file
// gives n = 0 and passes.
FileRead check_readable(const std::string& path, FileKind kind) {
    FileRead r;
    struct stat st {};
    const int fd = open_for_reading(path, kind, st, r);
    if (fd < 0) return r;
    char first = 0;
    ssize_t n;
    do {
        n = ::read(fd, &first, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) r = fault(errno == EISDIR ? ReadFault::Folder : ReadFault::ReadError, errno);
    ::close(fd);
    return r;
}

std::string error_reason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "accès refusé";
        case ENOENT:
            return "dossier ou fichier introuvable";
        case ENOTDIR:
            return "chemin invalide";
        case ENOSPC:
            return "plus de place sur le disque";
        case EDQUOT:
            return "quota du disque dépassé";
        case EROFS:
            return "support en lecture seule";
        case EISDIR:
            return "c'est un dossier";
        case ENAMETOOLONG:
            return "nom trop long";
        case EIO:
            return "erreur d'entrée-sortie";
        case ELOOP:
            return "boucle de liens symboliques";
        case EFBIG:
            return "fichier trop grand";
        case EMFILE:
        case ENFILE:
            return "trop de fichiers ouverts";
        case ENOMEM:
            return "mémoire insuffisante";
        case EBUSY:
        case ETXTBSY:
            return "fichier occupé";
        case EEXIST:
            return "le fichier existe déjà";
        case ENOTEMPTY:
            return "le dossier n'est pas vide";
        case EXDEV:
            return "déplacement d'un disque à un autre impossible";
        case EAGAIN:
            return "ressource momentanément indisponible";
        case EINTR:
            return "opération interrompue";
        case ENXIO:
        case ENODEV:
            return "périphérique introuvable";
        case ESTALE:
            return "fichier réseau périmé";
        case ENOEXEC:
            return "ce n'est pas un programme";
        default:
            // strerror may reuse its buffer at the next call; its words are copied into the
            // returned string at once.
            return std::strerror(error);
    }
}

std::string unreadable_file(std::string_view name, const FileRead& read) {
    return std::string(kUnreadableFile) + std::string(name) + " (" + read_fault_reason(read) + ")";
}

// Absent is always worded as ENOENT, even when the error kept in `read` is ENOTDIR.
std::string read_fault_reason(const FileRead& read) {
    switch (read.fault) {
        case ReadFault::None:
            return {};
        case ReadFault::Absent:
            return error_reason(ENOENT);
        case ReadFault::Folder:
            return error_reason(EISDIR);
        case ReadFault::NotRegular:
            return "ce n'est pas un fichier ordinaire";
        case ReadFault::TooLarge:
            return "fichier endommagé, beaucoup trop grand : " + std::to_string(read.size) + " octets";
        case ReadFault::CannotOpen:
        // Only these two faults need the system's error number to be explained, so `error` must
        // have been set for them.
        case ReadFault::ReadError:
            break;
    }
    return error_reason(read.error);
}

std::string corpus_too_large(std::int64_t size) {
    return "Le corpus compte " + std::to_string(size) +
           " octets : il dépasse de loin la taille admise (au plus 99999 segments de texte, environ 16 Mo) ; "
           "découpez-le";
}

// The whole file is read, not just its first byte as in check_readable, so an error further in is
// reported too.
std::string unreadable_reason(const std::string& path) {
    const FileRead read = read_file(path);
    return read.unreadable() ? read_fault_reason(read) : std::string();
}

}  // namespace fsx
