// Texts that the main window shows about a corpus or a plan file: its size
// and its last-modification date, in French.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// "812 Octets" below 1024 bytes, "35 Ko" below 1048576 bytes, else "2,41 Mo".
QString TexteTailleCorpus(std::int64_t octets);

// "Lundi 5 Mars 2001  à  14 h 05", built from the date and time fields, so a
// file stamped at midnight reads "00 h 00".
QString TexteDateCorpus(const QDateTime& quand);

// The shorter form of the list of plans: "Lundi 5 Mars 2001 à 14h05".
QString TexteDatePlan(const QDateTime& quand);

// The last-modification time of a file (found ignoring case); an invalid
// date-time when there is no such file.
QDateTime DateModification(const std::string& chemin);
