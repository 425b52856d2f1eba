// Small readers of the text files of the result folders: lines split at
// CR LF, LF or a lone CR; 1-based columns counted in bytes; numbers read
// with their leading blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// The bytes of a file found ignoring case; nullopt when it cannot be read,
// is not this analysis's (refusSceau) or is no text the stages write
// (raisonIllisible tells why). Every result file the viewer shows is read
// through it.
std::optional<std::string> readBytes(const std::string& path);

// What the stages would say before they read the file, by the seals of its
// corpus folder: their own words in UTF-8 without their "### " (what is
// wrong, the file, the step to run the analysis again from), for a file
// damaged, of another analysis, or that no step of the analysis wrote.
// Empty when it may be read as this analysis's (a folder without seals is
// read as before), is absent or is no regular file. The table is read
// afresh at each call: runs change it while the viewer stays open.
std::string refusSceau(const std::string& path);

// Whether a reason given by raisonIllisible or raisonLecture is the words
// of refusSceau (they end with the step to run again).
bool estRefusSceau(std::string_view raison);

// What makes a text no result file of the stages, which write Windows-1252:
// the text written again in UTF-16 (a byte-order mark, or a NUL byte beside
// nearly every character) or in UTF-8, as an editor may save it (a
// byte-order mark, or UTF-8 characters outnumbering the bytes that are no
// part of one: the rule by which the stages tell a UTF-8 text; the folder
// and file names the stages write, in UTF-8, are not counted); NUL bytes,
// which no stage writes and no window could show. Empty for any other text;
// the readers name the lines they cannot read.
std::string defautTexte(std::string_view bytes);

// The text is UTF-16: its byte-order mark, or a NUL byte beside nearly
// every character.
bool texteUtf16(std::string_view bytes);

// Why a file that is there cannot be shown as a result: the system's
// reason when it cannot be read (fsx::unreadable_reason), else the words of
// refusSceau, else those of defautTexte; empty when it is absent or reads
// as the stages write it.
std::string raisonIllisible(const std::string& path);
// The same, with the absence of the file said too.
std::string raisonLecture(const std::string& path);

// The name of the file of `path` as its folder spells it (the path is
// found ignoring case), or as given when there is none.
std::string nomFichier(const std::string& path);

// The lines of a text, without their line ends. CR LF, LF and a lone CR
// each end a line; a last line without an end is kept.
std::vector<std::string> splitLines(std::string_view bytes);

// Columns first to last (1-based, inclusive) of a line; what the line
// lacks is left out.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);
// From column `first` to the end of the line.
std::string_view columnsFrom(std::string_view line, std::size_t first);

std::string_view trimBlanks(std::string_view text);

// A whole number with optional blanks around it and an optional sign;
// nullopt when the text holds anything else or nothing.
std::optional<long long> parseInteger(std::string_view text);

// Whether a text the stages wrote stops before its end: every line they
// write ends with a line feed, the last one too.
inline bool coupeAvantSaFin(std::string_view octets) { return !octets.empty() && octets.back() != '\n'; }

// Size of a file in bytes; nullopt when it does not exist.
std::optional<std::int64_t> fileSize(const std::string& path);

}  // namespace rirazuz
