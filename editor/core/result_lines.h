// Small readers of the text files that the stages write, for the editor's
// summaries: whole lines (CR LF, LF or a lone CR end a line), columns
// counted in bytes from 1, numbers read with their blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace redigel {

// The lines of a file found ignoring case, without their line ends;
// nullopt when it cannot be read, with in *raison why when the file is there
// (a folder, no permission, a read error) and nothing when it is absent.
std::optional<std::vector<std::string>> lireLignes(const std::string& chemin, std::string* raison = nullptr);
std::vector<std::string> decouperLignes(std::string_view octets);
// Whether a file's last byte ends a line (an empty or unreadable file's
// does not): every stage ends its files so, and a file cut short seldom.
bool finitParUneFinDeLigne(const std::string& chemin);

// Columns first to last (inclusive); what the line lacks is left out.
std::string_view colonnes(std::string_view ligne, std::size_t premiere, std::size_t derniere);
std::string_view colonnesDepuis(std::string_view ligne, std::size_t premiere);

std::string_view sansBlancs(std::string_view texte);  // blanks and tabs trimmed at both ends
std::string sansBlancsFinaux(std::string_view texte);  // blanks and control characters trimmed at the end
std::string sansAucunBlanc(std::string_view texte);    // every blank removed
std::string blancsReduits(std::string_view texte);     // each run of blanks made one blank

// A whole number with blanks around it and an optional sign; nullopt for
// anything else.
std::optional<long long> entier(std::string_view texte);
// The first whole number of a text (digits with an optional sign before).
std::optional<long long> premierEntier(std::string_view texte);

// A name read out of a plan, a result file or the report (a corpus, a
// plan), for a summary's Windows-1252 text: names are the file system's
// own bytes, so UTF-8 where they are valid UTF-8.
std::string nomAffiche(std::string_view octets);

// The text after the first ":" of a line, trimmed.
std::string_view apresDeuxPoints(std::string_view ligne);
// The figure of line `index` of a free-layout file ("label : figure"),
// empty when the file has no such line.
std::string chiffreApresDeuxPoints(const std::vector<std::string>& lignes, std::size_t index);

}  // namespace redigel
