#include "files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fsx {
namespace {

char32_t fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    return c;
}

// Next character of a UTF-8 name; a byte that starts no valid sequence
// stands for itself.
char32_t next_char(std::string_view s, std::size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (n <= 1 || i + n > s.size()) {
        ++i;
        return n == 1 ? b0 : 0x110000 + b0;
    }
    char32_t v = b0 & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + b0;
        }
        v = (v << 6) | (b & 0x3F);
    }
    i += n;
    return v;
}

bool lstat_ok(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

// A link loop is there (it is named when read), not a missing file.
bool entry_exists(const std::string& p) {
    struct stat st;
    return lstat_ok(p, st) || errno == ELOOP;
}

// The entry of folder `dir` equal to `name` ignoring case: the exact
// spelling when it exists, else the first variant in byte order.
std::string find_in(const std::string& dir, const std::string& name) {
    std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (entry_exists(full)) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        if (same_name_ignoring_case(n, name) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
    return best;
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::string resolve_impl(const std::string& path) {
    if (path.empty()) return path;
    // A path that is there as spelt is its own spelling: every folder on the
    // way is there as spelt too. One stat instead of one a component.
    if (entry_exists(path)) return path;
    // Not there as spelt, in a folder that is (a file about to be made, an
    // input looked for): the folders on the way are their own spelling, and
    // only the last name is looked for ignoring case.
    if (const std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0) {
        const std::string dir = path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        struct stat st;
        if (!name.empty() && name != "." && name != ".." && lstat_ok(dir, st)) {
            const std::string found = find_in(dir, name);
            return dir + "/" + (found.empty() ? name : found);
        }
    }
    auto parts = split(path);
    const bool absolute = path[0] == '/';
    std::string out;
    bool lost = false;  // a component matched nothing: the rest is kept as given
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& p = parts[k];
        std::string use = p;
        if (!lost && !p.empty() && p != "." && p != "..") {
            std::string dir = (k == 1 && absolute) ? "/" : out;
            std::string found = find_in(dir, p);
            if (found.empty())
                lost = true;
            else
                use = found;
        }
        if (k > 0) out += '/';
        out += use;
    }
    return out;
}

}  // namespace

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (fold(next_char(a, i)) != fold(next_char(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

std::string resolve(const std::string& path) { return resolve_impl(path); }

std::string create_name(const std::string& path) { return resolve_impl(path); }

bool exists(const std::string& path) { return entry_exists(resolve(path)); }

bool is_file(const std::string& path) {
    struct stat st;
    return lstat_ok(resolve(path), st) && S_ISREG(st.st_mode);
}

bool is_link(const std::string& path) {
    struct stat st;
    return ::lstat(resolve(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return lstat_ok(resolve(path), st) && S_ISDIR(st.st_mode);
}

bool remove(const std::string& path) {
    std::string r = resolve(path);
    return ::unlink(r.c_str()) == 0;
}

bool rename(const std::string& from, const std::string& to) {
    std::string f = resolve(from);
    if (!entry_exists(f)) return false;
    std::string t = create_name(to);
    return ::rename(f.c_str(), t.c_str()) == 0;
}

bool make_directories(const std::string& path) {
    std::string r = create_name(path);
    std::string cur;
    for (std::size_t i = 0; i <= r.size(); ++i) {
        if (i == r.size() || r[i] == '/') {
            if (!cur.empty() && cur != "/") ::mkdir(cur.c_str(), 0777);
        }
        if (i < r.size()) cur += r[i];
    }
    struct stat st;
    return lstat_ok(r, st) && S_ISDIR(st.st_mode);
}

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() == '/' && b.front() == '/')
        out.append(b.substr(1));
    else if (out.back() == '/' || b.front() == '/')
        out.append(b);
    else
        out.append("/").append(b);
    return out;
}

std::string from_windows(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string file_name(std::string_view path) {
    auto k = path.rfind('/');
    return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string parent(std::string_view path) {
    auto k = path.rfind('/');
    if (k == std::string_view::npos) return {};
    if (k == 0) return "/";
    return std::string(path.substr(0, k));
}

std::string current_directory() {
    std::vector<char> buf(PATH_MAX);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

namespace {

long replacesBeforeFailure = 0;
long replacesBeforeChange = 0;
std::function<void()> changeBeforeReplace;

// The temporary file beside `name`: "." + name + ".XXXXXX", its name cut
// (at a character's start) when it would pass the longest name that the
// folder takes, so that any name the file system takes can be written.
std::string temporary_name(const std::string& name, const std::string& folder) {
    constexpr std::size_t kAround = 8;  // "." and ".XXXXXX"
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = NAME_MAX;
    std::size_t keep = name.size();
    if (keep + kAround > static_cast<std::size_t>(longest)) {
        keep = static_cast<std::size_t>(longest) > kAround ? static_cast<std::size_t>(longest) - kAround : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + ".XXXXXX";
}

// The steps every whole-file replacement shares: a temporary file beside the
// target (so that the rename stays within one file system), with the
// target's permissions, filled by `fill` (which returns the system's error
// number of a failure, 0 when the file is whole), flushed to the disk and
// renamed over the target. On any failure the temporary file is removed and
// the target left as it was.
bool replace_through(const std::string& path, int* error,
                     const std::function<int(int fd, const std::string& temporary)>& fill, bool flush = true) {
    const auto fail = [error](int err) {
        if (error) *error = err ? err : EIO;
        return false;
    };
    if (replacesBeforeChange > 0 && --replacesBeforeChange == 0 && changeBeforeReplace)
        std::exchange(changeBeforeReplace, nullptr)();
    if (replacesBeforeFailure > 0 && --replacesBeforeFailure == 0) return fail(ENOSPC);
    // The name itself is replaced: a symbolic link in its place is not
    // followed (what it names, maybe outside the folder, stays as it is),
    // and a file with other names (a hard-linked copy) keeps its bytes
    // under them, the rename giving this name a file of its own.
    const std::string target = create_name(path);
    struct stat st {};
    const bool there = ::lstat(target.c_str(), &st) == 0;
    if (there && S_ISDIR(st.st_mode)) return fail(EISDIR);
    const bool existed = there && S_ISREG(st.st_mode);

    std::string folder = parent(target);
    if (folder.empty()) folder = ".";
    std::string temporary = join(folder, temporary_name(file_name(target), folder));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(errno);
    mode_t mode = 0;
    if (existed) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The permissions are a courtesy; a folder that refuses them still saves.
    (void)::fchmod(fd, mode);
    int err = fill(fd, temporary);
    if (!err && flush && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temporary.c_str());
        return fail(err);
    }
    return true;
}

}  // namespace

namespace {

int write_all(int fd, std::string_view contents) {
    for (std::size_t done = 0; done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view contents, int* error) {
    return replace_through(path, error, [contents](int fd, const std::string&) { return write_all(fd, contents); });
}

bool replace_file_unflushed(const std::string& path, std::string_view contents, int* error) {
    return replace_through(
        path, error, [contents](int fd, const std::string&) { return write_all(fd, contents); }, false);
}

bool replace_file_by(const std::string& path, const std::function<int(const std::string& temporary)>& write,
                     int* error) {
    return replace_through(path, error, [&write](int, const std::string& temporary) { return write(temporary); });
}

namespace {
bool fakeFullDisk = false;
}  // namespace

int write_fault(const std::string& path) {
    const std::string target = create_name(path);
    std::string folder = parent(target);
    if (folder.empty()) folder = ".";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    const std::string name = file_name(target);
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = NAME_MAX;
    if (name.empty()) return ENOENT;
    if (name.size() > static_cast<std::size_t>(longest)) return ENAMETOOLONG;
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
    // The temporary file that the replacement makes beside the file.
    std::string temporary = join(folder, temporary_name(name, folder));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    struct statvfs disk {};
    if (fakeFullDisk || (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0)) return ENOSPC;
    return 0;
}

bool append_file(const std::string& path, std::string_view text) {
    std::string contents;
    if (is_file(path)) {
        std::FILE* f = std::fopen(resolve(path).c_str(), "rb");
        if (!f) return false;
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, n);
        const bool ok = !std::ferror(f);
        std::fclose(f);
        if (!ok) return false;
    }
    contents.append(text);
    return replace_file(path, contents);
}

namespace testing {
void fail_nth_replace(long n) { replacesBeforeFailure = n; }
void change_before_nth_replace(long n, std::function<void()> change) {
    replacesBeforeChange = n;
    changeBeforeReplace = std::move(change);
}
void fake_full_disk(bool full) { fakeFullDisk = full; }
}  // namespace testing

}  // namespace fsx
