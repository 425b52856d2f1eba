#include "text_files.h"

#include "platform/cp1252.h"
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace redigel {

namespace {

std::string reason(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "accès refusé";
    case ENOENT: return "dossier ou fichier introuvable";
    case ENOTDIR: return "chemin invalide";
    case ENOSPC: return "plus de place sur le disque";
    case EDQUOT: return "quota du disque dépassé";
    case EROFS: return "support en lecture seule";
    case EISDIR: return "c'est un dossier";
    case ENAMETOOLONG: return "nom trop long";
    default: return std::strerror(err);
  }
}

bool fail(std::string* error, int err) {
  if (error) *error = reason(err);
  return false;
}

std::string unifyLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t currentUmask() {
  const mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

}  // namespace

PlainText decodePlainText(std::string_view bytes) {
  PlainText t;
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // The rule of the system's outside-text decoder: a byte-order mark before
  // valid UTF-8, or valid UTF-8 with non-ASCII bytes, is UTF-8.
  if (bytes.substr(0, 3) == bom && cp1252::is_valid_utf8(bytes)) {
    t.encoding = Encoding::Utf8;
    t.bom = true;
    t.utf8 = unifyLineEnds(bytes.substr(3));
  } else if (cp1252::looks_like_utf8(bytes)) {
    t.encoding = Encoding::Utf8;
    t.utf8 = unifyLineEnds(bytes);
  } else {
    t.utf8 = cp1252::to_utf8(unifyLineEnds(bytes));
  }
  return t;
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

std::optional<std::string> readFileBytes(const std::string& path, std::string* error) {
  const std::string real = fsx::resolve(path);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) {
    fail(error, errno);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    fail(error, EISDIR);
    return std::nullopt;
  }
  std::ifstream in(real, std::ios::binary);
  if (!in) {
    fail(error, errno ? errno : EACCES);
    return std::nullopt;
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    fail(error, EIO);
    return std::nullopt;
  }
  return bytes;
}

bool saveFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target = fsx::create_name(path);
  // A link stays a link: the file it names is the one replaced.
  struct stat lst {};
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char buf[PATH_MAX];
    if (::realpath(target.c_str(), buf)) target = buf;
  }
  struct stat st {};
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return fail(error, EISDIR);

  std::string folder = fsx::parent(target);
  if (folder.empty()) folder = ".";
  std::string tmpl = fsx::join(folder, "." + fsx::file_name(target) + ".XXXXXX");
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail(error, errno);
  const mode_t mode = existed ? (st.st_mode & 07777) : (0666 & ~currentUmask());
  // The permissions are a courtesy; a folder that refuses them still saves.
  (void)::fchmod(fd, mode);
  bool ok = true;
  int err = 0;
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmpl.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmpl.c_str());
    return fail(error, err ? err : EIO);
  }
  return true;
}

}  // namespace redigel
