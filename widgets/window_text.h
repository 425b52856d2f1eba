// The texts of the windows: the program's own UTF-8 texts, the file
// system's bytes and the Windows-1252 bytes of the files, to QString and
// back.
#pragma once

#include "platform/cp1252.h"

#include <QString>

#include <string>

// A UTF-8 text of the program, or a path (the file system's bytes, shown
// decoded as UTF-8).
inline QString u8(const char* s) { return QString::fromUtf8(s); }
inline QString u8(const std::string& s) { return QString::fromStdString(s); }

// The bytes of a file (Windows-1252) for display, and back.
inline QString fromCp1252(const std::string& bytes) { return QString::fromStdString(cp1252::to_utf8(bytes)); }
inline std::string toCp1252(const QString& text) { return cp1252::from_utf8(text.toStdString()); }
