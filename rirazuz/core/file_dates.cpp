#include "file_dates.h"

#include "platform/files.h"

#include <cstdio>
#include <sys/stat.h>

namespace rirazuz {

namespace {

const char* const kJoursCourts[] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
const char* const kJoursLongs[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
const char* const kMoisCourts[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                   "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
const char* const kMoisLongs[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// Day of the week of a civil date (0 = Sunday).
int weekday(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

std::string twoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

std::uint32_t dateFat(int annee, int mois, int jour, int heure, int minute, int seconde) {
    if (annee < 1980) return (1u << 21) | (1u << 16);
    if (annee > 2107) annee = 2107;
    return (static_cast<std::uint32_t>(annee - 1980) << 25) | (static_cast<std::uint32_t>(mois) << 21) |
           (static_cast<std::uint32_t>(jour) << 16) | (static_cast<std::uint32_t>(heure) << 11) |
           (static_cast<std::uint32_t>(minute) << 5) | static_cast<std::uint32_t>(seconde / 2);
}

std::uint32_t dateFat(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return dateFat(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

std::optional<std::uint32_t> dateFichier(const std::string& path) {
    struct stat st {};
    if (::stat(fsx::resolve(path).c_str(), &st) != 0) return std::nullopt;
    return dateFat(st.st_mtime);
}

DateHeure depuisFat(std::uint32_t fat) {
    DateHeure d;
    d.annee = static_cast<int>(fat >> 25) + 1980;
    d.mois = static_cast<int>((fat >> 21) & 0xF);
    d.jour = static_cast<int>((fat >> 16) & 0x1F);
    d.heure = static_cast<int>((fat >> 11) & 0x1F);
    d.minute = static_cast<int>((fat >> 5) & 0x3F);
    d.seconde = static_cast<int>(fat & 0x1F) * 2;
    if (d.mois < 1 || d.mois > 12) d.mois = 1;
    if (d.jour < 1) d.jour = 1;
    d.jourSemaine = weekday(d.annee, d.mois, d.jour);
    return d;
}

std::string texteDateCourt(std::uint32_t fat) {
    const DateHeure d = depuisFat(fat);
    return std::string(kJoursCourts[d.jourSemaine]) + " " + std::to_string(d.jour) + " " +
           kMoisCourts[d.mois - 1] + " " + std::to_string(d.annee);
}

std::string texteHeure(std::uint32_t fat) {
    const DateHeure d = depuisFat(fat);
    return twoDigits(d.heure) + " h " + twoDigits(d.minute);
}

std::string texteDateLong(std::uint32_t fat) {
    const DateHeure d = depuisFat(fat);
    return std::string(kJoursLongs[d.jourSemaine]) + " " + std::to_string(d.jour) + " " +
           kMoisLongs[d.mois - 1] + " " + std::to_string(d.annee) + " à " + twoDigits(d.heure) + " h " +
           twoDigits(d.minute);
}

}  // namespace rirazuz
