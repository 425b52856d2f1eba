#include "run_mark.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"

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

// A value named on the words line: the word after "tri=" or "ab=".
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
    const std::string standsOn = mark.standsOn.substr(0, mark.standsOn.find_first_of(" \r\n"));
    if (stopped || mark.alone || !treatment.empty() || !standsOn.empty()) {
        std::string words;
        if (stopped) words += kStoppedWord;
        if (mark.alone) words += std::string(words.empty() ? "" : " ") + std::string(kAloneWord);
        if (!treatment.empty()) words += (words.empty() ? "" : " ") + std::string(kTreatmentWord) + treatment;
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
    return fsx::replace_file(markPath(corpus), bytes, error);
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

bool stepWhole(const std::optional<Interruption>& mark, char step) { return !mark || step < mark->step; }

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

}  // namespace

std::optional<std::string> tooSmallToClassify(std::string_view message) {
    // The stops of a corpus with too few analysed words or units for a
    // classification, and what the stage's own rule says may help: a
    // setting of step B and its direction, where one can (the forms keep B12
    // and B32 at 4 or more). A run again with the same settings stops the
    // same way.
    struct Small {
        std::string_view stop;
        std::string_view helps;  // empty: no setting of the stage helps
        char from;               // the step whose setting helps, or 'A' for a longer corpus only
    };
    static constexpr std::string_view kMoreForms =
        "Une forme n'est analysée que si sa fréquence atteint B12 (fréquence minimale d'une forme analysée, "
        "étape B ; 4 dans le plan standard, le plus bas que les formulaires acceptent) : un B12 plus bas en "
        "analyse davantage. ";
    static constexpr std::string_view kMoreUnits =
        "Tvr_B2 ne garde que les u.c. d'au moins deux formes analysées différentes, et il lui en faut 10 par "
        "tableau : des u.c. plus courtes (B21 et B22 plus petits, en formes analysées par u.c., étape B ; 2 les "
        "calcule d'après le corpus, 1 fait une u.c. de chaque u.c.e.) ou un B12 plus bas, s'il dépasse 4 "
        "(fréquence minimale d'une forme analysée), en donnent davantage. ";
    static constexpr std::string_view kSmallerClasses =
        "Tvr_C1 ne retient une classe que si elle a au moins C11 u.c.e. (nombre minimal d'u.c.e. pour retenir une "
        "classe, étape C ; 0 dans le plan standard le calcule et en garde au moins 10) : un C11 plus bas, 5 par "
        "exemple, retient des classes plus petites. ";
    static constexpr Small kStops[] = {
        {"B1: Pas de mot analysé", kMoreForms, 'B'},
        {"B1: CDD0: - de 10 u.c.e.", {}, 'A'},
        {"B2: Aucune uc à analyser", kMoreUnits, 'B'},
        {"B2: Aucune uce à analyser", kMoreUnits, 'B'},
        {"B2 : moins de 10 u.c.", kMoreUnits, 'B'},
        {"B3: Moins de dix racines", kMoreForms, 'B'},
        {"B3: Moins de quatre u.c.", {}, 'A'},
        {"C1: Pas de partition conseillée", kSmallerClasses, 'C'},
        {"C1: Pas de partition possible", kSmallerClasses, 'C'},
    };
    const Small* found = nullptr;
    for (const Small& s : kStops)
        if (message.find(s.stop) != std::string_view::npos) found = &s;
    if (found == nullptr) return std::nullopt;
    std::string said = "Ce message dit que le corpus a trop peu de mots analysés ou d'unités pour une "
                       "classification. " + std::string(found->helps) +
                       "Un corpus plus long peut aider (plus de textes, ou des textes plus longs) : le plan standard "
                       "en demande en général au moins 2 000 mots ; pour un corpus écrit en majuscules, la "
                       "transformation complète des majuscules en minuscules (paramètre A11 = 2, étape A). Puis "
                       "relancez l'analyse à partir de l'étape ";
    said += found->from == 'A' ? std::string("A.")
                               : std::string(1, found->from) + " (de l'étape A si vous changez le corpus ou l'étape A).";
    return said;
}

std::string interruptedSentence(const Interruption& mark) {
    if (!mark.unreadable.empty()) return unreadableMark(mark) + " : la dernière analyse a pu être interrompue.";
    const std::string step(1, mark.step);
    if (!mark.treatment.empty()) {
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

std::string restartSentence(const Interruption& mark) {
    const std::string step(1, mark.step);
    // A cross-sort's run left the other treatments as they were: nothing
    // else is to be run again.
    if (mark.unreadable.empty() && !mark.treatment.empty())
        return std::string(mark.stopped ? "" : "Relancez ce tri-croisé pour avoir ses résultats ; ") +
               (mark.stopped ? "Les" : "les") + " autres traitements de ce corpus restent proposés.";
    if (!mark.unreadable.empty())
        return "Remplacez ce fichier par un fichier lisible, ou relancez l'analyse à partir de l'étape " + step + ".";
    if (!mark.stopped) return "Relancez l'analyse à partir de l'étape " + step + ".";
    if (const std::optional<std::string> small = tooSmallToClassify(mark.message)) return *small;
    // A stop whose message asks only for a run from an earlier step (a file
    // damaged or another analysis's) leaves nothing to change.
    for (const std::string_view advice : {"elancez l'analyse depuis l'étape ", "elancez l'analyse à partir de l'étape "})
        if (mark.message.find(advice) != std::string::npos) return "Relancez l'analyse à partir de l'étape " + step + ".";
    // A changed corpus is read again from its first stage.
    return "Changez ce que demande ce message, puis relancez l'analyse à partir de l'étape " + step +
           (mark.step == 'A' ? "." : " (de l'étape A si vous changez le corpus).");
}

std::string resultsState(const Interruption& mark) {
    return mark.alone ? "sont incomplets" : "peuvent mêler deux analyses";
}

std::string interruptedResultsNotice(const Interruption& mark) {
    if (!mark.unreadable.empty())
        return unreadableMark(mark) + " : ces résultats " + resultsState(mark) + ". " + restartSentence(mark);
    if (!mark.treatment.empty())
        return "Ces résultats proviennent d'un tri-croisé " +
               std::string(mark.stopped ? "arrêté pendant l'étape " + std::string(1, mark.step) +
                                              " sur ce message : « " + mark.message + " »"
                                        : "interrompu pendant l'étape " + std::string(1, mark.step)) +
               " : ils " + resultsState(mark) + ". " + restartSentence(mark);
    const std::string how = mark.stopped ? "arrêtée pendant l'étape " + std::string(1, mark.step) + " sur ce message : « " +
                                               mark.message + " »"
                                         : "interrompue pendant l'étape " + std::string(1, mark.step);
    return "Ces résultats proviennent d'une analyse " + how + " : ils " + resultsState(mark) + ". " +
           restartSentence(mark);
}

}  // namespace tvr::run_mark
