// File names that ignore case, as the system's files are named on Windows:
// "A3_dicb" and "A3_DICB" are one file. Every existence test, open of an
// existing file, delete and rename goes through these helpers; a file that
// is created takes the spelling of an existing case-variant when there is
// one. Paths are the file system's own bytes (UTF-8) and use "/".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fsx {

// Equality of two names ignoring the case of ASCII and Latin letters
// (UTF-8 names: "é" matches "É").
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// The existing path equal to `path` ignoring case, component by component
// (an exact spelling wins; among several variants the first in byte order);
// components that match nothing are kept as given.
std::string resolve(const std::string& path);

// The spelling under which to create `path`: the existing case-variant when
// there is one, else the given spelling (with existing folders resolved).
std::string create_name(const std::string& path);

bool exists(const std::string& path);        // file or folder, ignoring case
bool is_file(const std::string& path);       // regular file, ignoring case
bool is_directory(const std::string& path);  // folder, ignoring case
bool is_link(const std::string& path);       // symbolic link itself (not followed), ignoring case

// Deletes a file found ignoring case; false when there was none or it could
// not be deleted.
bool remove(const std::string& path);

// Renames a file found ignoring case; the target takes the spelling of an
// existing case-variant, which is replaced. False on failure.
bool rename(const std::string& from, const std::string& to);

// Creates a folder (and its parents); true when it exists afterwards.
bool make_directories(const std::string& path);

// "a" + "/" + "b", with no doubled separator; an empty side gives the other.
std::string join(std::string_view a, std::string_view b);

// A path written with "\" (as in the system's texts) with "/".
std::string from_windows(std::string_view path);

// The last component ("dir/A3_DICB" gives "A3_DICB") and what precedes it
// ("dir"; "" when there is no folder part, "/" for the root).
std::string file_name(std::string_view path);
std::string parent(std::string_view path);

// The current folder, ending without "/" (except the root).
std::string current_directory();

// Replaces or creates `path` (under the spelling of an existing case-variant)
// with `contents`: written into a temporary file beside it, flushed to the
// disk, then renamed over it, so that a failed write (a full disk) leaves
// the file as it was. The name is replaced, never what it leads to: a
// symbolic link in its place becomes a file (what it named is untouched)
// and another name of a hard-linked file keeps the old bytes. A replaced
// file keeps its permissions. False when any step fails, with
// the system's error number in `error`. Every file a program writes whole
// goes through it, and a false is reported to the user.
bool replace_file(const std::string& path, std::string_view contents, int* error = nullptr);
// replace_file without the flush to the disk, for a small file that carries
// its own check (a crash that leaves it cut or empty is told from a whole
// one by its reader): it still replaces the file in one step.
bool replace_file_unflushed(const std::string& path, std::string_view contents, int* error = nullptr);

// Replaces or creates `path` as replace_file does, with a file that another
// writer makes by name (a printer writing a PDF): `write` is given the name
// of the temporary file beside `path`, created empty, fills it and returns
// 0 when it is whole, else the system's error number of the failure (EIO
// when it has none). The file replaces `path` only once whole and flushed.
bool replace_file_by(const std::string& path, const std::function<int(const std::string& temporary)>& write,
                     int* error = nullptr);

// Why a whole-file replacement of `path` (replace_file, replace_file_by)
// would fail now, tried before anything is written: its folder missing or
// refusing new files (read-only), its name longer than the folder takes,
// a folder in its place, no space left on the disk. The system's error
// number (ENAMETOOLONG, EACCES, EROFS, ENOSPC, ...), 0 when it can be tried.
int write_fault(const std::string& path);

// Appends `text` to `path` (created when missing) through replace_file, so
// that a failure leaves the file as it was. False when the file cannot be
// read or written.
bool append_file(const std::string& path, std::string_view text);

namespace testing {
// The n-th call of replace_file or replace_file_by from now fails as on a full disk, writing
// nothing (n = 0: none fails).
void fail_nth_replace(long n);
// `change` runs once, just before the n-th call of replace_file or
// replace_file_by from now writes anything (the disk changed by another
// program after every check of the caller).
void change_before_nth_replace(long n, std::function<void()> change);
// write_fault says that the disk is full (true) or looks at it (false).
void fake_full_disk(bool full);
}  // namespace testing

}  // namespace fsx
