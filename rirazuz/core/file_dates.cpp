/*
 * Dates each treatment of an analysis and turns those dates into French text. The constructor of
 * DatesDesRuns reads the kept reports once and fills a map from result suffix to packed date.
 * dateTraitement looks there first and falls back on the profile file's modification time. Both
 * routes pack through dateFat, so their results compare as plain integers, and the three text
 * functions unpack through depuisFat, whose clamping keeps their table lookups in bounds.
 */
#include "file_dates.h"

#include "result_names.h"
#include "text_lines.h"

#include "platform/files.h"
#include "stages/common/protocol.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>

namespace rirazuz {

namespace {

// Indexed by weekday(), so Sunday must stay first.
const char* const kJoursCourts[] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
const char* const kJoursLongs[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
const char* const kMoisCourts[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                   "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
const char* const kMoisLongs[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// Day of the week of a civil date (0 = Sunday).
int weekday(int y, int m, int d) {
    // One offset per month. January and February count with the year before, so that a leap day
    // falls at the end of the counted year. For 3 March 2025: 2025 + 506 - 20 + 5 + 2 + 3 = 2521,
    // and 2521 % 7 = 1, Monday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

std::string twoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The numbers of "17/12/26" or "01:30:12" (fields of two columns, a
// leading blank for a single digit); nullopt when there are not three.
std::optional<std::array<int, 3>> troisNombres(std::string_view texte, char separateur) {
    std::array<int, 3> n{};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        while (at < texte.size() && texte[at] == ' ') ++at;
        const std::size_t debut = at;
        while (at < texte.size() && texte[at] >= '0' && texte[at] <= '9') ++at;
        // At most four digits a field, which also keeps std::stoi within its range.
        if (at == debut || at - debut > 4) return std::nullopt;
        n[static_cast<std::size_t>(k)] = std::stoi(std::string(texte.substr(debut, at - debut)));
        if (k < 2) {
            if (at >= texte.size() || texte[at] != separateur) return std::nullopt;
            ++at;
        }
    }
    // Text after the third number is ignored, such as the "; " that follows the date.
    return n;
}

// The date of a run's plan and date line, as a FAT date; nullopt when it
// does not read as one.
std::optional<std::uint32_t> dateDeLigne(std::string_view ligne) {
    const std::size_t date = ligne.find("Date :");
    const std::size_t heure = ligne.find("Heure :");
    // "Heure :" must come after "Date :", else the length computed for the date's substring would
    // wrap around.
    if (date == std::string_view::npos || heure == std::string_view::npos || heure < date) return std::nullopt;
    const auto j = troisNombres(ligne.substr(date + 6, heure - date - 6), '/');
    const auto h = troisNombres(ligne.substr(heure + 7), ':');
    if (!j || !h) return std::nullopt;
    const int jour = (*j)[0], mois = (*j)[1], heures = (*h)[0], minutes = (*h)[1], secondes = (*h)[2];
    // dateFat packs its fields unchecked, so a value out of range must be stopped here before it
    // spills into the neighbouring bits.
    if (jour < 1 || jour > 31 || mois < 1 || mois > 12 || heures > 23 || minutes > 59 || secondes > 59)
        return std::nullopt;
    // A two-digit year: the FAT dates begin in 1980.
    const int annee = (*j)[2] < 100 ? ((*j)[2] < 80 ? 2000 : 1900) + (*j)[2] : (*j)[2];
    return dateFat(annee, mois, jour, heures, minutes, secondes);
}

}  // namespace

DatesDesRuns::DatesDesRuns(const std::string& dossierResultats) {
    std::string corpus = dossierResultats;
    while (!corpus.empty() && corpus.back() == '/') corpus.pop_back();
    // The report lies beside the results folder, in the corpus folder.
    corpus = fsx::parent(corpus);
    const std::optional<std::string> octets =
        readBytes(fsx::join(corpus, std::string(tvr::protocol::results::kReportRuns)));
    // Without the report the map stays empty, and dateTraitement uses the file's time for every
    // treatment.
    if (!octets) return;
    // Runs in file order: a later run of a treatment dates it.
    std::optional<std::uint32_t> date;
    std::string identifiant;
    bool profils = false;
    // Closes the run being read: it is recorded when it has a date, a treatment and class
    // profiles, and its state is cleared in each case so that nothing leaks into the next run.
    const auto finDuRun = [&] {
        if (date && profils && !identifiant.empty()) dates_[identifiant] = *date;
        date.reset();
        identifiant.clear();
        profils = false;
    };
    bool dansRun = false;
    for (const std::string& ligne : splitLines(*octets)) {
        if (ligne.find("* Logiciel TAVELOR (") != std::string::npos) {
            finDuRun();
            dansRun = true;
            continue;
        }
        if (!dansRun) continue;
        // While no date has been read, a later plan line may still give it; once read, it is kept
        // for the run.
        if (!date && ligne.find("Plan de l'analyse :") != std::string::npos) {
            date = dateDeLigne(ligne);
        } else if (identifiant.empty() && columns(ligne, 2, 4) == "C1 ") {
            const std::string_view id = trimBlanks(columnsFrom(ligne, 11));
            identifiant = std::string(id.substr(0, id.find(' ')));
            // The map's keys must match the result suffixes, which begin with "$" as in "$doc_",
            // where the plan has "*".
            if (!identifiant.empty() && identifiant[0] == '*') identifiant[0] = '$';
        } else if (ligne.find("C2: profil des classes") != std::string::npos) {
            profils = true;
        }
    }
    // No header follows the last run, so it is closed here.
    finDuRun();
}

std::optional<std::uint32_t> DatesDesRuns::date(const std::string& suffixe) const {
    const auto it = dates_.find(suffixe);
    if (it == dates_.end()) return std::nullopt;
    return it->second;
}

std::uint32_t dateTraitement(const std::string& dossierResultats, const std::string& suffixe,
                             const DatesDesRuns* dates) {
    // Without `dates` the whole report is read again for this one lookup; a caller with many
    // treatments should pass one object for all.
    const std::optional<std::uint32_t> duRun =
        dates ? dates->date(suffixe) : DatesDesRuns(dossierResultats).date(suffixe);
    if (duRun) return *duRun;
    // 0 means that no date was found; it sorts before every date that dateFat can give.
    return dateFichier(dossierResultats + std::string(noms::kProfils) + suffixe).value_or(0);
}

std::uint32_t dateFat(int annee, int mois, int jour, int heure, int minute, int seconde) {
    // The whole date and time become midnight of 1 January 1980, while a year above 2107, the last
    // that seven bits hold, loses just its year.
    if (annee < 1980) return (1u << 21) | (1u << 16);
    if (annee > 2107) annee = 2107;
    // Seconds are halved to fit five bits, so an odd second is lost: 13 is stored as 6 and reads
    // back as 12.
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
    // The bits can hold month 0 or 13 to 15 and day 0, which would index outside the tables. The
    // value 0 thus reads as Tuesday 1 January 1980.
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
