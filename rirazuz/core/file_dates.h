// File dates as the viewer keeps and shows them: the packed 32-bit date and
// time of the FAT file system (whose numeric order is the chronological
// order) and its French texts.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace rirazuz {

// Bits 25-31 year - 1980, 21-24 month, 16-20 day, 11-15 hour, 5-10 minute,
// 0-4 seconds / 2. Years before 1980 give the date of 1980-01-01.
std::uint32_t dateFat(int annee, int mois, int jour, int heure, int minute, int seconde);
std::uint32_t dateFat(std::time_t t);  // local time

// The last modification of a file found ignoring case, as a FAT date.
std::optional<std::uint32_t> dateFichier(const std::string& path);

// The dates that the runs of an analysis recorded: each run's report, kept
// in "&rapconv.tvr" of the corpus folder, opens with its plan, date and time
// ("Plan de l'analyse :essai.pl ; Date : 17/12/26; Heure : 01:30:12") and
// lists the plan, whose "C1" line names its treatment. A treatment is dated
// by the last run that wrote its class profiles (its report holds the
// section "C2: profil des classes"): a copy of the folder, a restored backup
// or a file touched since keeps that date, where a file's time would be the
// copy's.
class DatesDesRuns {
public:
    // `dossierResultats`: the results folder "&&_0/" of the corpus folder.
    explicit DatesDesRuns(const std::string& dossierResultats);
    // The date of the treatment of result suffix `suffixe` ("121", "$doc_");
    // nullopt when no kept report names it.
    std::optional<std::uint32_t> date(const std::string& suffixe) const;

private:
    std::map<std::string, std::uint32_t> dates_;
};

// The date of a treatment as the viewer shows it: its run's, else (a folder
// whose reports were not kept) the time of its profile file.
std::uint32_t dateTraitement(const std::string& dossierResultats, const std::string& suffixe,
                             const DatesDesRuns* dates = nullptr);

struct DateHeure {
    int annee = 1980, mois = 1, jour = 1, heure = 0, minute = 0, seconde = 0;
    int jourSemaine = 0;  // 0 = Sunday
};
DateHeure depuisFat(std::uint32_t fat);

// The texts are UTF-8 (they are shown, never written into files).
// "lun. 3 mars 2025": short day, day, short month and year, one blank
// between them (the list shows each in a cell of its own, which aligns
// them: blanks standing for missing letters would read as a fault).
std::string texteDateCourt(std::uint32_t fat);
// "14 h 05".
std::string texteHeure(std::uint32_t fat);
// "lundi 3 mars 2025 à 14 h 05".
std::string texteDateLong(std::uint32_t fat);

}  // namespace rirazuz
