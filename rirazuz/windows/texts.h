// The texts of the viewer's windows: its own UTF-8 texts and paths, and the
// Windows-1252 bytes of the result files, to QString.
#pragma once

#include "platform/cp1252.h"

#include <QString>

#include <string>

inline QString u8(const char* s) { return QString::fromUtf8(s); }
inline QString u8(const std::string& s) { return QString::fromStdString(s); }
inline QString fromCp1252(const std::string& bytes) { return QString::fromStdString(cp1252::to_utf8(bytes)); }
