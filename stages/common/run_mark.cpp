#include "run_mark.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace tvr::run_mark {

namespace {

std::string markPath(const std::string& corpus) { return fsx::join(corpus, protocol::results::kIncompleteRun); }

constexpr std::string_view kStoppedWord = "arret";
constexpr std::string_view kAloneWord = "seul";
constexpr std::string_view kTreatmentWord = "tri=";
constexpr std::string_view kMadeByWord = "par=";
constexpr std::string_view kStandsOnWord = "ab=";

// The next line of `bytes` from `at`, without its line end.
std::string nextLine(const std::string& bytes, std::size_t& at) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    return line;
}

bool hasWord(const std::string& line, std::string_view word) {
    std::size_t at = 0;
    while ((at = line.find(word, at)) != std::string::npos) {
        const std::size_t after = at + word.size();
        if ((at == 0 || line[at - 1] == ' ') && (after == line.size() || line[after] == ' ')) return true;
        at = after;
    }
    return false;
}

// A value named on the words line: the word after "tri=", "par=" or "ab=".
std::string valueOf(const std::string& line, std::string_view key) {
    std::size_t at = line.find(key);
    while (at != std::string::npos && at != 0 && line[at - 1] != ' ') at = line.find(key, at + 1);
    if (at == std::string::npos) return {};
    at += key.size();
    return line.substr(at, line.find(' ', at) - at);
}

std::string resultSuffix(std::string_view identifier) {
    std::string suffix(identifier);
    if (!suffix.empty() && suffix[0] == '*') suffix[0] = '$';
    return suffix;
}

// Rewrites the mark at `path` in place: the existing file keeps its room on
// the disk and needs no write right on the folder. The bytes go in one
// write, the stage line first; a write cut short leaves a stage line that
// names no stage, which counts as step A.
bool rewriteInPlace(const std::string& path, const std::string& bytes) {
    if (!fsx::is_file(path)) return false;
    const int fd = ::open(fsx::resolve(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    const bool ok = done == bytes.size() && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

bool concerns(const Interruption& mark, std::string_view suffix) {
    return mark.treatment.empty() || resultSuffix(mark.treatment) == resultSuffix(suffix);
}

// Tvr_Debut and Tvr_Fin have no step of their own: before the first stage of
// step A nothing is whole, and Tvr_Fin writes only the summary of step D.
char stepOfStage(std::size_t stage) {
    if (stage >= protocol::kLastStage) return 'D';
    const char step = protocol::kStages[stage].step;
    return step == 0 ? 'A' : step;
}

std::optional<Interruption> read(const std::string& corpus) {
    const fsx::FileRead read = fsx::read_file(markPath(corpus));
    if (read.fault == fsx::ReadFault::Absent) return std::nullopt;
    if (!read.ok()) {
        Interruption unknown;
        unknown.unreadable = fsx::read_fault_reason(read);
        return unknown;
    }
    const std::string& bytes = read.bytes;
    std::size_t at = 0;
    const std::string program = nextLine(bytes, at);
    Interruption mark;
    for (std::size_t i = 0; i < protocol::kStageCount; ++i)
        if (protocol::kStages[i].program == program) {
            mark.stage = i;
            mark.step = stepOfStage(i);
        }
    if (at < bytes.size()) {
        const std::string words = nextLine(bytes, at);
        mark.stopped = hasWord(words, kStoppedWord);
        mark.alone = hasWord(words, kAloneWord);
        mark.treatment = valueOf(words, kTreatmentWord);
        mark.madeBy = valueOf(words, kMadeByWord);
        mark.standsOn = valueOf(words, kStandsOnWord);
    }
    std::string message;
    while (at < bytes.size()) message += (message.empty() ? "" : "\n") + nextLine(bytes, at);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    mark.message = cp1252::to_utf8(message);
    // A stop whose message was lost is told as an interruption.
    if (mark.message.empty()) mark.stopped = false;
    return mark;
}

bool write(const std::string& corpus, std::size_t stage, int* error) {
    if (stage >= protocol::kStageCount) return false;
    return fsx::replace_file(markPath(corpus), std::string(protocol::kStages[stage].program) + "\r\n", error);
}

bool write(const std::string& corpus, const Interruption& mark, int* error) {
    if (mark.stage >= protocol::kStageCount) return false;
    std::string bytes = std::string(protocol::kStages[mark.stage].program) + "\r\n";
    const bool stopped = mark.stopped && !mark.message.empty();
    const std::string treatment = resultSuffix(mark.treatment.substr(0, mark.treatment.find_first_of(" \r\n")));
    const std::string madeBy = resultSuffix(mark.madeBy.substr(0, mark.madeBy.find_first_of(" \r\n")));
    const std::string standsOn = mark.standsOn.substr(0, mark.standsOn.find_first_of(" \r\n"));
    if (stopped || mark.alone || !treatment.empty() || !madeBy.empty() || !standsOn.empty()) {
        std::string words;
        if (stopped) words += kStoppedWord;
        if (mark.alone) words += std::string(words.empty() ? "" : " ") + std::string(kAloneWord);
        if (!treatment.empty()) words += (words.empty() ? "" : " ") + std::string(kTreatmentWord) + treatment;
        if (!madeBy.empty()) words += (words.empty() ? "" : " ") + std::string(kMadeByWord) + madeBy;
        if (!standsOn.empty()) words += (words.empty() ? "" : " ") + std::string(kStandsOnWord) + standsOn;
        bytes += words + "\r\n";
    }
    if (stopped) {
        for (char c : cp1252::from_utf8(mark.message)) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        bytes += "\r\n";
    }
    if (fsx::replace_file(markPath(corpus), bytes, error)) return true;
    // A full disk, or a folder made read-only, refuses a new file: the mark
    // that the run left there as the stage started then takes what is known
    // of its stop in place, its stage line unchanged.
    return rewriteInPlace(markPath(corpus), bytes);
}

bool clear(const std::string& corpus) { return fsx::remove(markPath(corpus)) || !fsx::exists(markPath(corpus)); }

namespace {

// One try at the analysis folder's lock, without waiting; true when taken.
bool lockFolder(int fd, int how) {
    int r;
    do r = ::flock(fd, how | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

}  // namespace

int holdAnalysis(const std::string& corpusFolder) {
    if (corpusFolder.empty()) return -1;
    const int fd = ::open(fsx::resolve(corpusFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // A viewer that asks holds the lock shared for an instant: the run
    // tries again for a while. A run of the same folder from another
    // program folder keeps it: this run then goes on without it.
    for (int i = 0; i < 100; ++i) {
        if (lockFolder(fd, LOCK_EX)) return fd;
        if (errno != EWOULDBLOCK) break;
        ::usleep(2000);
    }
    ::close(fd);
    return -1;
}

bool runGoingOn(const std::string& corpusFolder) {
    if (corpusFolder.empty()) return false;
    const int fd = ::open(fsx::resolve(corpusFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool tenu = !lockFolder(fd, LOCK_SH) && errno == EWOULDBLOCK;
    ::close(fd);  // gives back the shared lock when it was taken
    return tenu;
}

std::optional<char> stepNamedIn(std::string_view message) {
    std::optional<char> earliest;
    for (const std::string_view asks : {"elancez l'analyse à partir de l'étape ", "elancez l'analyse depuis l'étape ",
                                        "elancez-la à partir de l'étape ", "elancez-la depuis l'étape "})
        for (std::size_t at = message.find(asks); at != std::string_view::npos; at = message.find(asks, at + 1)) {
            const std::size_t letter = at + asks.size();
            if (letter >= message.size() || message[letter] < 'A' || message[letter] > 'D') continue;
            if (!earliest || message[letter] < *earliest) earliest = message[letter];
        }
    return earliest;
}

char firstStepNotWhole(const Interruption& mark) {
    if (!mark.unreadable.empty() || !mark.stopped) return mark.step;
    const std::optional<char> named = stepNamedIn(mark.message);
    return named ? std::min(*named, mark.step) : mark.step;
}

bool stepWhole(const std::optional<Interruption>& mark, char step) { return !mark || step < firstStepNotWhole(*mark); }

namespace {

bool classificationMark(const Interruption& mark);

// The place of a stage in the run order.
std::size_t stageAt(std::string_view code) {
    for (std::size_t i = 0; i < protocol::kStages.size(); ++i)
        if (protocol::kStages[i].code == code) return i;
    return protocol::kStages.size();
}

}  // namespace

bool classificationWholeAtStop(const Interruption& mark) {
    // Tvr_C1 and Tvr_C2 ended well before Tvr_C3 stopped on its own cause:
    // the classes of the marked treatment are whole, its factor analysis and
    // step D are not.
    return mark.unreadable.empty() && mark.stopped && classificationMark(mark) && mark.step == 'C' &&
           firstStepNotWhole(mark) == 'C' && mark.stage >= stageAt("C3");
}

char stepOfFile(std::string_view name) {
    if (name.size() < 2) return 0;
    const char c = name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
    if (c < 'A' || c > 'D') return 0;
    if (name[1] != '_' && !(name[1] >= '0' && name[1] <= '9')) return 0;
    return c;
}

bool fileWhole(const std::optional<Interruption>& mark, std::string_view name) {
    if (!mark) return true;
    const char step = stepOfFile(name);
    if (step == 0) return false;
    if (stepWhole(mark, step)) return true;
    if (classificationWholeAtStop(*mark)) {
        const protocol::KeptFileOf kept = protocol::find_kept_file(name);
        if (kept.stage != nullptr && stageAt(kept.stage->code) < mark->stage) return true;
    }
    // Another treatment's file; one without a suffix may be any treatment's.
    const std::size_t dot = name.find('.');
    return !mark->treatment.empty() && dot != std::string_view::npos && dot + 1 < name.size() &&
           !concerns(*mark, name.substr(dot + 1));
}

namespace {

std::string shownTreatment(const Interruption& mark) {
    std::string shown = mark.treatment;
    if (!shown.empty() && shown[0] == '$') shown[0] = '*';
    return cp1252::to_utf8(shown);
}

// A classification's run of steps C and D alone marks its own treatment
// too ("121"): it is named as the forms name it ("1.2.1").
bool classificationMark(const Interruption& mark) {
    return !mark.treatment.empty() && mark.treatment[0] >= '1' && mark.treatment[0] <= '9';
}
std::string dottedTreatment(const Interruption& mark) {
    std::string shown;
    for (std::size_t i = 0; i < mark.treatment.size() && i < 3; ++i) shown += (i ? "." : "") + mark.treatment.substr(i, 1);
    return shown;
}

std::string unreadableMark(const Interruption& mark) {
    return "Le fichier « " + std::string(protocol::results::kIncompleteRun) +
           " » de ce corpus, qui marque une analyse interrompue, ne peut pas être lu (" + mark.unreadable + ")";
}

// The stop's message ends the sentence: it gets the full stop that a
// stage's message seldom has.
std::string endOfSentence(const std::string& message) {
    if (message.empty()) return message;
    const char last = message.back();
    const bool ended = last == '.' || last == '!' || last == '?' ||
                       (message.size() >= 3 && message.compare(message.size() - 3, 3, "\xE2\x80\xA6") == 0);
    return ended ? message : message + ".";
}

// The simple classification on the u.c.e. (identifier 111), made from step
// B: it needs no agreement of two classifications, and one u.c. per u.c.e.
// The fewest u.c.e. of a class that the advice for a small corpus offers.
constexpr int kSmallClass = 5;

void simpleClassification(SmallCorpusAdvice& advice) {
    advice.changes.push_back({"C12", "111"});
    advice.changes.push_back({"B21", "1"});
    advice.changes.push_back({"B22", "0"});
    advice.from = 'B';
}

// The stops of Tvr_C3 when the classes or their forms are too small for the
// factor analysis: their message names the values of C31 and C32 that keep
// them ("Donnez C32 = 5 et C31 = 4"). The classification itself is whole.
std::optional<SmallCorpusAdvice> factorAnalysisAdvice(std::string_view message) {
    if (message.find("C3: AFC : ERREUR DANS LES DONNEES") == std::string_view::npos &&
        message.find("C3: Toutes les colonnes sont éliminées") == std::string_view::npos)
        return std::nullopt;
    SmallCorpusAdvice advice;
    advice.from = 'C';
    for (const std::string_view code : {"C32", "C31"}) {
        const std::size_t at = message.find(std::string(code) + " = ");
        if (at == std::string_view::npos) continue;
        const std::size_t digits = at + code.size() + 3;
        const std::size_t end = message.find_first_not_of("0123456789", digits);
        if (end != digits) advice.changes.push_back({std::string(code), std::string(message.substr(digits, end - digits))});
    }
    advice.text = "Ce message dit que les classes de la classification sont trop petites, ou leurs formes trop rares, "
                  "pour l'analyse factorielle : Tvr_C3 n'y garde que les classes d'au moins C32 u.c.e. et les formes "
                  "d'au moins C31 occurrences (0 dans le plan standard : au moins 10 u.c.e. et 8 occurrences). "
                  "Les classes elles-mêmes sont faites. ";
    advice.text += advice.changes.empty()
                       ? "Aucun réglage des formulaires n'y aide : il faut au corpus plus de textes, ou des textes plus "
                         "longs. Puis relancez l'analyse à partir de l'étape A (après avoir complété le corpus)."
                       : "Donnez les valeurs que le message nomme dans « Paramétrage expert » (ligne C3), puis "
                         "relancez l'analyse à partir de l'étape C.";
    if (advice.changes.empty()) advice.from = 'A';
    return advice;
}

}  // namespace

std::optional<SmallCorpusAdvice> smallCorpusAdvice(std::string_view message, const SmallCorpusFacts& facts) {
    // The stops of a corpus with too few analysed words or units for a
    // classification. The advice names a setting only where the forms
    // accept a value that does what the stage's rule needs and the plan
    // does not have it already; elsewhere it says that no setting helps and
    // what the corpus needs. The forms keep B12 and B32 at 4 or more, the
    // plan standard's value.
    if (std::optional<SmallCorpusAdvice> afc = factorAnalysisAdvice(message)) return afc;
    enum class Kind { Forms, Roots, Uce, Units, TooFewUce, Partition };
    struct Small {
        std::string_view stop;
        Kind kind;
    };
    static constexpr Small kStops[] = {
        {"B1: Pas de mot analysé", Kind::Forms},        {"B1: CDD0: - de 10 u.c.e.", Kind::Uce},
        {"B1: Moins de 5 u.c.e.", Kind::Uce},
        {"B2: Aucune uc à analyser", Kind::Units},     {"B2: Aucune uce à analyser", Kind::Units},
        {"B2 : moins de 10 u.c.", Kind::Units},         {"B3: Moins de dix racines", Kind::Roots},
        {"B3: Moins de quatre u.c.", Kind::TooFewUce}, {"C1: Pas de partition conseillée", Kind::Partition},
        {"C1: Pas de partition possible", Kind::Partition},
    };
    const Small* found = nullptr;
    for (const Small& s : kStops)
        if (message.find(s.stop) != std::string_view::npos) found = &s;
    if (found == nullptr) return std::nullopt;

    constexpr int kLowestB12 = 4;
    SmallCorpusAdvice advice;
    std::string said = "Ce message dit que le corpus a trop peu de mots analysés ou d'unités pour une "
                       "classification. ";
    const std::string none = "Aucun réglage des formulaires n'y aide : ";
    std::string needs;  // what the corpus needs, when no setting helps
    switch (found->kind) {
        case Kind::Forms:
        case Kind::Roots: {
            said += found->kind == Kind::Forms
                        ? "Tvr_B1 n'analyse que les formes pleines (noms, verbes, adjectifs, adverbes ; les mots "
                          "outils ne le sont pas) dont la fréquence atteint B12 (fréquence minimale d'une forme "
                          "analysée, étape B ; 4 dans le plan standard, le plus bas que les formulaires "
                          "acceptent). "
                        : "Tvr_B3 classe les u.c. selon leurs formes analysées et lui en faut plus de dix ; une "
                          "forme pleine n'est analysée que si sa fréquence atteint B12 (fréquence minimale "
                          "d'une forme analysée, étape B ; 4 dans le plan standard, le plus bas que les "
                          "formulaires acceptent). ";
            if (facts.b12 && *facts.b12 > kLowestB12) {
                said += "Le plan lui donne " + std::to_string(*facts.b12) +
                        " : B12 = 4 en analyse davantage, c'est le seul réglage qui puisse aider. ";
                advice.changes.push_back({"B12", std::to_string(kLowestB12)});
                advice.from = 'B';
            } else {
                needs = found->kind == Kind::Forms
                            ? "il faut au corpus des formes pleines qui y reviennent au moins 4 fois chacune"
                            : "il faut au corpus plus de dix formes pleines qui y reviennent au moins 4 fois "
                              "chacune";
            }
            break;
        }
        case Kind::Uce:
            // Measured: B16 from 1 to 10 leaves one text of eight sentences
            // in 2 u.c.e.; the same sentences one per line, with the lines
            // as u.c.e., give 12.
            said += "Tvr_B1 fait les u.c.e. de segments entiers du texte (une phrase, ou une vingtaine de mots), "
                    "sans mêler deux textes (u.c.i.), et il lui en faut au moins 10 ; le nombre d'occurrences "
                    "par u.c.e. (B16) n'en donne pas davantage. ";
            needs = "il faut au corpus au moins 10 textes, ou des textes plus longs";
            if (!facts.a12 || *facts.a12 != 3)
                needs += " (si vos textes sont écrits une phrase ou un paragraphe par ligne, « Prendre les lignes "
                         "du texte comme u.c.e. » du paramétrage simplifié, A12 = 3 à l'étape A, fait aussi une "
                         "u.c.e. de chaque ligne)";
            break;
        case Kind::Units: {
            said += "Tvr_B2 ne garde que les u.c. d'au moins deux formes analysées différentes, sans mêler deux "
                    "u.c.i. (textes), et il lui en faut 10 par tableau. ";
            // Measured: 25 short English texts give 9 u.c. with the
            // automatic length (10 words), 10 with one u.c. per u.c.e.
            // Shorter units help only to reach the 10 u.c. (with none,
            // no u.c.e. holds two different analysed forms).
            const bool fewUnits = found->stop == "B2 : moins de 10 u.c.";
            const bool longUnits = fewUnits && ((facts.b21 && *facts.b21 != 1) || (facts.b22 && *facts.b22 > 1) ||
                                                !facts.b21 || !facts.b22);
            if (facts.b12 && *facts.b12 > kLowestB12) {
                // Forms too rare for the plan's threshold leave the units
                // with fewer than two analysed forms.
                said += "Une forme n'est analysée que si sa fréquence atteint B12 (fréquence minimale d'une forme "
                        "analysée, étape B), que le plan met à " + std::to_string(*facts.b12) +
                        " : B12 = 4 (le plan standard, le plus bas que les formulaires acceptent) en analyse "
                        "davantage, c'est le réglage qui aide. ";
                advice.changes.push_back({"B12", std::to_string(kLowestB12)});
                advice.from = 'B';
            } else if (facts.uce && *facts.uce < 10) {
                needs = "l'étape B n'a retenu que " + std::to_string(*facts.uce) +
                        " u.c.e., et même une u.c. par u.c.e. n'en donnerait pas 10 ; il faut au corpus plus de "
                        "textes, ou des textes plus longs, qui aient chacun au moins deux formes pleines "
                        "fréquentes";
            } else if (longUnits) {
                said += "Une u.c. réunit les u.c.e. d'un texte jusqu'à la longueur B21 (B22 pour le second "
                        "tableau ; 2 : calculée, souvent une dizaine de mots analysés) : avec une longueur de 1, "
                        "chaque u.c.e. d'au moins deux formes analysées différentes fait une u.c., le plus grand "
                        "nombre que le corpus puisse donner. La classification simple sur les u.c.e. "
                        "(identificateur 111, « Classification simple sur les unités de contexte élémentaires "
                        "(u.c.e.) » du paramétrage simplifié : B21 = 1, B22 = 0) est le réglage qui peut aider. ";
                simpleClassification(advice);
            } else if (fewUnits) {
                needs = "les u.c. ont déjà la longueur d'une u.c.e. (B21 = 1) : il n'y a pas 10 u.c.e. d'au moins "
                        "deux formes analysées différentes ; il faut au corpus plus de textes, ou des textes plus "
                        "longs, qui aient chacun au moins deux formes pleines fréquentes";
            } else {
                needs = "aucune u.c.e. n'a deux formes analysées différentes ; il faut au corpus plus de textes, "
                        "ou des textes plus longs, qui aient chacun au moins deux formes pleines fréquentes";
            }
            break;
        }
        case Kind::TooFewUce:
            needs = "il faut au corpus plus de textes, ou des textes plus longs";
            break;
        case Kind::Partition: {
            said += "Tvr_C1 ne retient une partition que si les classes des deux classifications de la "
                    "classification double s'accordent, chacune d'au moins C11 u.c.e. ; ";
            // The stage tried the settings on the classifications of this
            // corpus, and its message says what they give: only one that
            // gives a partition is advised.
            constexpr std::string_view kHelps = "réglage essayé qui en donne une : ";
            constexpr std::string_view kNoneHelps = "réglages essayés, aucun n'en donne : ";
            const std::size_t helps = message.find(kHelps);
            const std::size_t noneHelps = message.find(kNoneHelps);
            if (helps != std::string_view::npos || noneHelps != std::string_view::npos) {
                const std::size_t from = helps != std::string_view::npos ? helps + kHelps.size()
                                                                         : noneHelps + kNoneHelps.size();
                const std::string_view settings = message.substr(from, message.find(')', from) - from);
                said += "Tvr_C1 a essayé sur les classifications de ce corpus les réglages qui pourraient aider";
                if (helps == std::string_view::npos) {
                    said += " (" + std::string(settings) + ") : aucun n'en donne. ";
                    needs = "il faut au corpus plus de textes, ou des textes plus longs";
                    break;
                }
                for (const std::string_view code : {"C12", "C11"}) {
                    const std::size_t at = settings.find(std::string(code) + " = ");
                    if (at == std::string_view::npos) continue;
                    const std::size_t value = at + code.size() + 3;
                    const std::size_t end = std::min(settings.find(' ', value), settings.size());
                    advice.changes.push_back({std::string(code), std::string(settings.substr(value, end - value))});
                }
                said += " : " + std::string(settings) + " (Paramétrage expert, ligne C1) en donne une, c'est le "
                        "réglage qui aide";
                said += settings.find("C12") != std::string_view::npos
                            ? " (la classification simple du premier tableau de l'étape B, sans refaire l'étape B). "
                            : " (des classes d'au moins " + std::to_string(kSmallClass) + " u.c.e.). ";
                advice.from = 'C';
                break;
            }
            if (!facts.doubleClassification) {
                said += "si le plan fait une classification double, une classification simple (identificateur "
                        "111, « Classification simple sur les unités de contexte élémentaires (u.c.e.) » du "
                        "paramétrage simplifié) n'a pas besoin de cet accord ; sinon, aucun réglage des "
                        "formulaires n'y aide : il faut au corpus plus de textes, ou des textes plus longs. ";
                advice.from = 'B';
            } else if (*facts.doubleClassification) {
                said += "une classification simple (identificateur 111, « Classification simple sur les unités "
                        "de contexte élémentaires (u.c.e.) » du paramétrage simplifié) n'a pas besoin de cet "
                        "accord : c'est le réglage qui aide. ";
                simpleClassification(advice);
            } else if (facts.c11 && (*facts.c11 == 0 || *facts.c11 > kSmallClass)) {
                // Small corpora part into classes smaller than the computed
                // minimum: with smaller classes kept, the simple
                // classification often finds them.
                said += "la classification simple n'en a déjà qu'une ; le plan lui donne C11 = " +
                        std::to_string(*facts.c11) +
                        " (0 : calculé, au moins 10 u.c.e. par classe). Avec C11 = " + std::to_string(kSmallClass) +
                        " (Paramétrage expert, ligne C1), des classes plus petites sont retenues ; si elle ne "
                        "trouve toujours pas de partition, il faut au corpus plus de textes, ou des textes plus "
                        "longs. ";
                advice.changes.push_back({"C11", std::to_string(kSmallClass)});
                advice.from = 'C';
            } else {
                said += "la classification simple n'en a déjà qu'une. ";
                needs = "il faut au corpus plus de textes, ou des textes plus longs (le plan standard en demande "
                        "en général au moins 2 000 mots analysés, pas seulement 2 000 mots)";
            }
            break;
        }
    }
    if (!needs.empty()) {
        said += none + needs + ". ";
        advice.from = 'A';
    }
    said += "Pour un corpus écrit en majuscules, la transformation complète des majuscules en minuscules "
            "(paramètre A11 = 2, étape A) peut aussi faire reconnaître ses formes. Puis relancez l'analyse à "
            "partir de l'étape ";
    said += advice.from == 'A' ? std::string("A (après avoir complété le corpus).")
                               : std::string(1, advice.from) + " (de l'étape A si vous changez le corpus ou l'étape A).";
    advice.text = said;
    return advice;
}

SmallCorpusFacts smallCorpusFactsOf(const std::string& corpus, const PlanAnalyse& plan) {
    SmallCorpusFacts facts;
    facts.a12 = plan.A12;
    facts.b12 = plan.B12;
    facts.b21 = plan.B21;
    facts.b22 = plan.B22;
    facts.c11 = plan.C11;
    const std::string& c12 = plan.C12;
    if (c12.size() >= 2 && c12[0] >= '1' && c12[0] <= '8' && c12[1] >= '1' && c12[1] <= '8')
        facts.doubleClassification = c12[0] != c12[1];
    // "B1_dim": "(7i6)", the sixth number the u.c.e. that step B retained.
    const std::string analysis =
        fsx::join(corpus, std::string(protocol::kAnalysisMark) + std::to_string(plan.B11).back());
    const fsx::FileRead dim = fsx::read_file(fsx::join(analysis, "B1_dim"));
    if (dim.ok() && dim.bytes.size() >= 36) {
        const std::string field = dim.bytes.substr(30, 6);
        const std::size_t digits = field.find_first_not_of(' ');
        if (digits != std::string::npos && field.find_first_not_of("0123456789", digits) == std::string::npos)
            facts.uce = std::stoi(field.substr(digits));
    }
    facts.treatment = resultSuffix(plan.C12);
    const std::string profiles = fsx::join(analysis, "C2_PROFp." + facts.treatment);
    if (!facts.treatment.empty() && fsx::is_file(profiles))
        if (const std::optional<std::string> fault = io::seal::fault_of(profiles))
            if (!fault->empty() && fault->back() >= 'A' && fault->back() <= 'D') facts.sealsFrom = fault->back();
    return facts;
}

SmallCorpusFacts smallCorpusFactsOf(const std::string& corpus, const std::string& planFile) {
    PlanAnalyse plan;
    if (planFile.empty() || LirePlanFichier(planFile, plan).etat != EtatLecture::Ok) return {};
    return smallCorpusFactsOf(corpus, plan);
}

std::optional<std::string> tooSmallToClassify(std::string_view message) {
    const std::optional<SmallCorpusAdvice> advice = smallCorpusAdvice(message, SmallCorpusFacts{});
    if (!advice) return std::nullopt;
    return advice->text;
}

std::string interruptedSentence(const Interruption& mark) {
    if (!mark.unreadable.empty()) return unreadableMark(mark) + " : la dernière analyse a pu être interrompue.";
    const std::string step(1, mark.step);
    if (!mark.treatment.empty()) {
        if (classificationMark(mark)) {
            const std::string which = "La classification " + dottedTreatment(mark) + " de ce corpus ";
            if (mark.stopped)
                return which + "s'est arrêtée pendant l'étape " + step + " sur ce message :\n" +
                       endOfSentence(mark.message);
            return which + "a été interrompue pendant l'étape " + step + ".";
        }
        const std::string which = "Le tri-croisé « " + shownTreatment(mark) + " » de ce corpus ";
        if (mark.stopped)
            return which + "s'est arrêté pendant l'étape " + step + " sur ce message :\n" + endOfSentence(mark.message);
        return which + "a été interrompu pendant l'étape " + step + ".";
    }
    if (mark.stopped)
        return "La dernière analyse de ce corpus s'est arrêtée pendant l'étape " + step + " sur ce message :\n" +
               endOfSentence(mark.message);
    return "La dernière analyse de ce corpus a été interrompue pendant l'étape " + step + ".";
}

std::string restartSentence(const Interruption& mark) { return restartSentence(mark, SmallCorpusFacts{}); }

char restartStep(const Interruption& mark, const SmallCorpusFacts& facts) {
    char step = firstStepNotWhole(mark);
    if (mark.unreadable.empty() && mark.stopped)
        if (const std::optional<SmallCorpusAdvice> small = smallCorpusAdvice(mark.message, facts))
            step = std::min(small->from, mark.step);
    // The run that left the mark may have made the tables of step B again
    // for its own treatment before it stopped: this treatment's results no
    // longer stand on them, and only the step that the seals name, as the
    // runner names it before a run, makes them again in one run.
    if (facts.sealsFrom && mark.unreadable.empty() && concerns(mark, facts.treatment))
        step = std::min(step, *facts.sealsFrom);
    return step;
}

std::string restartSentence(const Interruption& mark, const SmallCorpusFacts& facts) {
    const std::string step(1, restartStep(mark, facts));
    const bool named = mark.unreadable.empty() && mark.stopped && stepNamedIn(mark.message).has_value();
    // A cross-sort's run left the other treatments as they were: nothing
    // else is to be run again, unless its stop found a result of an
    // earlier step missing or not this analysis's. A classification is made
    // again by that run itself; a cross-sort is set up apart and run after.
    if (mark.unreadable.empty() && !mark.treatment.empty()) {
        if (named)
            return "Relancez l'analyse à partir de l'étape " + step +
                   (classificationMark(mark) ? std::string(".") : std::string(", puis ce tri-croisé."));
        // A classification stopped for the size of its corpus: what may help.
        if (mark.stopped && classificationMark(mark))
            if (const std::optional<SmallCorpusAdvice> small = smallCorpusAdvice(mark.message, facts))
                return small->text;
        // A classification is made again by a run from its step.
        if (!mark.stopped && classificationMark(mark))
            return "Pour refaire cette classification, relancez l'analyse à partir de l'étape " + step +
                   ". Les autres traitements de ce corpus restent proposés.";
        return std::string(mark.stopped ? "" : "Relancez ce tri-croisé pour avoir ses résultats ; ") +
               (mark.stopped ? "Les" : "les") + " autres traitements de ce corpus restent proposés.";
    }
    if (!mark.unreadable.empty())
        return "Remplacez ce fichier par un fichier lisible, ou relancez l'analyse à partir de l'étape " + step + ".";
    if (!mark.stopped) return "Relancez l'analyse à partir de l'étape " + step + ".";
    if (const std::optional<SmallCorpusAdvice> small = smallCorpusAdvice(mark.message, facts)) return small->text;
    // A stop whose message asks only for a run from an earlier step (a file
    // missing, damaged or another analysis's) leaves nothing to change.
    if (named) return "Relancez l'analyse à partir de l'étape " + step + ".";
    // A changed corpus is read again from its first stage.
    return "Changez ce que demande ce message, puis relancez l'analyse à partir de l'étape " + step +
           (step == "A" ? "." : " (de l'étape A si vous changez le corpus).");
}

std::string resultsState(const Interruption& mark) {
    return mark.alone ? "sont incomplets" : "peuvent mêler deux analyses";
}

std::string interruptedResultsNotice(const Interruption& mark, const SmallCorpusFacts& facts) {
    if (!mark.unreadable.empty())
        return unreadableMark(mark) + " : ces résultats " + resultsState(mark) + ". " + restartSentence(mark, facts);
    if (!mark.treatment.empty())
        return std::string(classificationMark(mark) ? "Ces résultats proviennent d'une classification "
                                                    : "Ces résultats proviennent d'un tri-croisé ") +
               std::string(mark.stopped ? (classificationMark(mark) ? "arrêtée" : "arrêté") +
                                              std::string(" pendant l'étape ") + std::string(1, mark.step) +
                                              " sur ce message : « " + mark.message + " »"
                                        : (classificationMark(mark) ? "interrompue" : "interrompu") +
                                              std::string(" pendant l'étape ") + std::string(1, mark.step)) +
               " : ils " + resultsState(mark) + ". " + restartSentence(mark, facts);
    const std::string how = mark.stopped ? "arrêtée pendant l'étape " + std::string(1, mark.step) + " sur ce message : « " +
                                               mark.message + " »"
                                         : "interrompue pendant l'étape " + std::string(1, mark.step);
    return "Ces résultats proviennent d'une analyse " + how + " : ils " + resultsState(mark) + ". " +
           restartSentence(mark, facts);
}

}  // namespace tvr::run_mark
