#include "seal.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"

namespace io::seal {
namespace {

using tvr::protocol::same_name_ignoring_case;

constexpr std::string_view kHead = "analyse ";
constexpr std::string_view kBefore = "avant ";
// The table opens with its format and closes with the hash of every byte
// before its last line, so that a line lost, doubled or changed in the
// table itself names the table, not an intact file it no longer records
// as written. A table without the opening line was written before the
// check existed and is read as it stands.
constexpr std::string_view kFormat = "sceaux 3";
// The format before the tables recorded what each file was made from: its
// lines read the same, with no basis.
constexpr std::string_view kFormatWithoutBases = "sceaux 2";
constexpr std::string_view kGroup = "lu ";
constexpr std::string_view kEnd = "fin ";

std::string hex16(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::string msg(std::string_view utf8) { return cp1252::from_source(utf8); }

std::string_view last_component(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool starts_ignoring_case(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && same_name_ignoring_case(s.substr(0, prefix.size()), prefix);
}

// The step of a stage, 0 for none (Tvr_Debut, Tvr_Fin, an unknown code).
char step_of_stage(std::string_view code) {
    const tvr::StageInfo* s = tvr::protocol::find_stage(code);
    return s ? s->step : 0;
}

// The earliest step that writes the file anew: the step of the stage that
// leaves it as a result, or of the stage that wrote it last when that is
// earlier; step A for a file that no step is known to write.
char step_to_run_again(const Place& place, const Entry* entry) {
    char step = 0;
    const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(last_component(place.name));
    if (kept.stage != nullptr) step = step_of_stage(kept.stage->code);
    if (entry != nullptr) {
        const char w = step_of_stage(entry->writer);
        if (w != 0 && (step == 0 || w < step)) step = w;
    }
    return step != 0 ? step : 'A';
}

// A stage's place in the run order; after every stage for an unknown code.
std::size_t run_order(std::string_view code) {
    const tvr::StageInfo* s = tvr::protocol::find_stage(code);
    return s ? static_cast<std::size_t>(s - tvr::protocol::kStages.data()) : tvr::protocol::kStageCount;
}

std::string run_again_from(char step) {
    return msg(" ; relancez l'analyse depuis l'étape ") + std::string(1, step);
}

std::string writer_program(std::string_view code) {
    const tvr::StageInfo* s = tvr::protocol::find_stage(code);
    return s ? std::string(s->program) : "Tvr_" + std::string(code);
}

bool is_analysis_folder(std::string_view folder) {
    return starts_ignoring_case(folder, tvr::protocol::kAnalysisMark);
}

// The index of "&&_base" carries its own record of the inputs it was built
// from, and is taken again by a later analysis whose inputs are the same:
// its files are checked for their bytes, whatever analysis wrote them.
bool is_index_file(std::string_view name) { return starts_ignoring_case(name, "&&_base/"); }

struct FileId {
    std::int64_t size = -1;
    std::int64_t mtime_ns = 0;
    ino_t ino = 0;
    dev_t dev = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> file_id(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileId id;
    id.size = st.st_size;
    id.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ino = st.st_ino;
    id.dev = st.st_dev;
    return id;
}

// What the process knows of a corpus folder.
struct Root {
    bool program_folder = false;
    bool has_table = false;
    bool damaged = false;  // a table that cannot be read as one
    bool missing = false;  // damaged for want of the table its analysis wrote
    std::string damage;
    std::string text;  // a damaged table's bytes
    Table table;
};

// A file's hash as its writer fed it, good while the file is as it was
// when its writer closed it.
struct Known {
    FileId id;
    KnownHash hash;
};

struct State {
    std::map<std::string, Root> roots;
    std::set<std::string> written;           // paths this process wrote
    std::map<std::string, FileId> verified;  // files found as sealed, as they were then
    std::map<std::string, Known> known;      // written files whose writer hashed them
    std::string stage;                       // code of the stage this process runs, if any
    std::map<std::string, Read> reads;       // files read as sealed, by path
    std::set<std::string> emptied;           // paths this process opened to write from their start
};

State& state() {
    static State s;
    return s;
}

bool same_as_program_folder(const std::string& root) {
    if (root.empty()) return true;
    struct stat a {
    }, b{};
    if (::stat(root.c_str(), &a) != 0 || ::stat(".", &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a text opens with one of the formats of the table.
bool opens_with_format(std::string_view text) {
    for (std::string_view format : {kFormat, kFormatWithoutBases})
        if (text.substr(0, format.size()) == format && text.size() > format.size() &&
            (text[format.size()] == '\r' || text[format.size()] == '\n'))
            return true;
    return false;
}

// Whether a record of handed values says that the table stood when it was
// written (its line kSealedMark).
bool record_written_under_table(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (!read.ok()) return false;
    const std::string_view mark = tvr::protocol::results::kSealedMark;
    for (std::size_t at = 0; at < read.bytes.size();) {
        std::size_t end = read.bytes.find('\n', at);
        if (end == std::string::npos) end = read.bytes.size();
        std::string_view line(read.bytes.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == mark) return true;
        at = end + 1;
    }
    return false;
}

// Whether the analysis in the folder was made by stages that seal their
// files: a record of the values that step A hands on (or, in an analysis
// folder, step B) written while the table stood says so. Records written
// in a folder analysed before seals existed carry no such line, so that
// folder is read unchecked, as before.
bool analysis_wrote_table(const std::string& root) {
    if (record_written_under_table(root + std::string(tvr::protocol::results::kHandedA))) return true;
    for (char k = '0'; k <= '9'; ++k)
        if (record_written_under_table(root + std::string(tvr::protocol::kAnalysisMark) + k + "/" +
                                       std::string(tvr::protocol::results::kHandedB)))
            return true;
    return false;
}

// The table of a corpus folder as it is on disk now.
Root read_root(const std::string& root) {
    Root r;
    r.program_folder = same_as_program_folder(root);
    if (r.program_folder) return r;
    const std::string path = root + std::string(tvr::protocol::results::kSeals);
    if (!fsx::exists(path)) {
        // Gone from a folder whose analysis wrote it: its files can no
        // longer be told from damaged ones, and none is read as whole.
        if (!analysis_wrote_table(root)) return r;
        r.has_table = r.damaged = r.missing = true;
        return r;
    }
    r.has_table = true;
    std::string text;
    std::FILE* f = std::fopen(fsx::resolve(path).c_str(), "rb");
    if (f == nullptr) {
        r.damaged = true;
        r.damage = fsx::error_reason(errno);
        return r;
    }
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    std::optional<Table> table = read_error ? std::nullopt : parse_table(text);
    if (!table) {
        r.damaged = true;
        r.text = text;
        r.damage = read_error ? "erreur de lecture"
                   : opens_with_format(text)
                       ? "ses lignes ne sont plus celles que les étapes de l'analyse y ont écrites"
                       : "ce n'est pas une table de sceaux";
        return r;
    }
    r.table = std::move(*table);
    return r;
}

Root& root_state(const std::string& root) {
    State& s = state();
    auto it = s.roots.find(root);
    if (it != s.roots.end()) return it->second;
    return s.roots[root] = read_root(root);
}

std::string new_identity() {
    std::random_device device;
    const std::uint64_t a = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    const std::uint64_t b =
        static_cast<std::uint64_t>(::getpid()) << 40 ^ static_cast<std::uint64_t>(std::random_device{}());
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, a ^ XXH3_64bits(&b, sizeof b));
    return text;
}

std::optional<std::string> file_fault_in(const Root& r, const Place& place, const std::string& path);
char step_that_remakes(const Table& table, const Entry& entry);

std::string table_damaged_message(const std::string& root, const Root& r) {
    if (r.missing)
        return msg("### Table des sceaux absente : ") +
               fsx::resolve(root + std::string(tvr::protocol::results::kSeals)) +
               msg(" (les étapes de l'analyse de ce dossier l'ont écrite ; sans elle, leurs fichiers ne peuvent "
                   "plus être reconnus comme les leurs)") +
               run_again_from('A');
    return msg("### Fichier endommagé : ") + fsx::resolve(root + std::string(tvr::protocol::results::kSeals)) +
           " (" + msg(r.damage) + ")" + run_again_from('A');
}

// Whether the table is of another analysis put in the folder's place
// (copied from another corpus folder, an older one restored): it seals
// none of the files of step A there as they are, which every later file
// follows from. Were it read, every file of the folder would be taken for
// damaged, each with its own step. A file damaged by itself leaves the
// other files of step A as sealed. The sizes are compared first: only a
// file of the size recorded is read.
bool seals_no_file_here(const std::string& root, const Table& table) {
    int seen = 0;
    for (const Entry& e : table.entries) {
        const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(last_component(e.name));
        const char owner = kept.stage != nullptr ? step_of_stage(kept.stage->code) : 0;
        if (owner != 'A' && step_of_stage(e.writer) != 'A') continue;
        const std::optional<FileId> id = file_id(root + e.name);
        if (!id) continue;
        ++seen;
        if (id->size != e.size) continue;
        std::int64_t size = 0;
        std::uint64_t hash = 0;
        if (hash_file(root + e.name, size, hash) && size == e.size && hash == e.hash) return false;
    }
    // One file of step A alone tells nothing of the table.
    return seen >= 2;
}

std::string table_of_another_analysis(const std::string& root) {
    return msg("### Table des sceaux d'une autre analyse : ") +
           fsx::resolve(root + std::string(tvr::protocol::results::kSeals)) +
           msg(" (aucun des fichiers qu'elle scelle n'est dans ce dossier tel que ses étapes l'ont écrit)") +
           run_again_from('A');
}

// The mark of an unfinished run as the runner writes it: the stage under
// way, or the one a run stopped or was killed in, on its first line; "arret"
// on the second for a stop, whose message (in the code page) follows.
struct UnfinishedRun {
    const tvr::StageInfo* stage = nullptr;
    bool stopped = false;
    std::string message;
};

std::optional<UnfinishedRun> unfinished_run(const std::string& root) {
    const fsx::FileRead mark = fsx::read_file(root + std::string(tvr::protocol::results::kIncompleteRun));
    if (!mark.ok()) return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::string_view rest(mark.bytes); !rest.empty() && lines.size() < 3;) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    UnfinishedRun run;
    run.stage = lines.empty() ? nullptr : tvr::protocol::find_stage(lines[0]);
    if (run.stage == nullptr) return std::nullopt;
    run.stopped = lines.size() >= 3 && lines[1].substr(0, 5) == "arret" && !lines[2].empty();
    if (run.stopped) run.message = std::string(lines[2]);
    return run;
}

// The run order of the stage that the mark of an unfinished run names: files
// of that stage and later ones may be unlike their seals because that run
// has not sealed them yet, or never will. nullopt without a mark naming a
// stage.
std::optional<std::size_t> first_stage_of_unfinished_run(const std::string& root) {
    const std::optional<UnfinishedRun> run = unfinished_run(root);
    if (!run) return std::nullopt;
    return static_cast<std::size_t>(run->stage - tvr::protocol::kStages.data());
}

// A table older than the files it speaks of (an earlier copy put back from
// a backup after later runs, or files changed since it was written): more
// than one file of the folder is no longer as it seals it. Each such file
// is not called damaged for itself; the step named is the earliest of
// theirs, whose one run writes them all again, and so the table with them.
// A single file unlike its seal is damage of that file. Files this process
// wrote and has yet to seal are left out, and so are the index's, which
// carry their own record. nullopt when fewer than two files differ, or
// when `path` is one of its files that is not among them.
std::optional<std::string> table_older_than_files(const std::string& root, const Table& table,
                                                  const std::string& path) {
    const State& s = state();
    std::vector<const Entry*> unlike;
    bool path_unlike = false;
    const Place read = place_of(path);
    const std::optional<std::size_t> unsure = first_stage_of_unfinished_run(root);
    for (const Entry& e : table.entries) {
        if (is_index_file(e.name)) continue;
        const std::string file = root + e.name;
        if (s.written.count(file) != 0 || s.emptied.count(file) != 0) continue;
        // Written by a stage that the run under way (or one that stopped)
        // has started again: unsealed for that run's sake, not the table's.
        if (unsure && run_order(e.writer) >= *unsure && !same_name_ignoring_case(e.name, read.name)) continue;
        const std::optional<FileId> id = file_id(file);
        if (!id) continue;
        bool differs = id->size != e.size;
        if (!differs) {
            std::int64_t size = 0;
            std::uint64_t hash = 0;
            differs = !hash_file(file, size, hash) || size != e.size || hash != e.hash;
        }
        if (!differs) continue;
        unlike.push_back(&e);
        if (same_name_ignoring_case(e.name, read.name)) path_unlike = true;
    }
    if (unlike.size() < 2 || !path_unlike) return std::nullopt;
    char step = 0;
    for (const Entry* e : unlike) {
        const char own = step_to_run_again(place_of(root + e->name), e);
        if (step == 0 || own < step) step = own;
    }
    return msg("### Table des sceaux plus ancienne que les fichiers de l'analyse : ") +
           fsx::resolve(root + std::string(tvr::protocol::results::kSeals)) + " (" + std::to_string(unlike.size()) +
           msg(" fichiers, dont ") + path +
           msg(", ne sont plus tels qu'elle les scelle : une copie antérieure de la table remise en place, ou des "
               "fichiers changés depuis)") +
           run_again_from(step);
}

// Why the file may not be read as this analysis's (the message a stage
// stops with), or nullopt. `place.name` is a sealed name and the table is
// there.
std::optional<std::string> fault_in(const Root& r, const Place& place, const std::string& path) {
    if (r.damaged) return table_damaged_message(place.root, r);
    const std::optional<std::string> fault = file_fault_in(r, place, path);
    if (!fault) return fault;
    if (seals_no_file_here(place.root, r.table)) return table_of_another_analysis(place.root);
    if (std::optional<std::string> older = table_older_than_files(place.root, r.table, path)) return older;
    return fault;
}

std::string writer_of(std::string_view name);

std::optional<std::string> file_fault_in(const Root& r, const Place& place, const std::string& path) {
    const Entry* entry = r.table.find(place.name);
    const std::string again = run_again_from(step_to_run_again(place, entry));
    if (entry == nullptr) {
        // Written by a stage of a run that stopped or was cut short at that
        // stage or before it: a file of this analysis that was never sealed.
        const std::string writer = writer_of(last_component(place.name));
        const std::optional<UnfinishedRun> run = writer.empty() ? std::nullopt : unfinished_run(place.root);
        const tvr::StageInfo* own = tvr::protocol::find_stage(writer);
        if (run && own != nullptr && run->stage <= own) {
            const std::string stage(run->stage->program);
            return msg("### Fichier d'une analyse inachevée : ") + path +
                   (run->stopped ? msg(" (la dernière analyse s'est arrêtée dans ") + stage + msg(" sur ce message : ") +
                                       run->message + msg(" ; ce fichier n'a pas été fini)")
                                 : msg(" (la dernière analyse a été interrompue dans ") + stage +
                                       msg(" ; ce fichier n'a pas été fini)")) +
                   run_again_from(run->stage->step != 0 ? run->stage->step : 'A');
        }
        return msg("### Fichier étranger à l'analyse : ") + path +
               msg(" (aucune étape de l'analyse de ce dossier ne l'a écrit)") + again;
    }
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    if (!hash_file(path, size, hash))
        return msg("### Fichier illisible : ") + path + " (" + msg(fsx::error_reason(errno)) + ")" + again;
    if (size != entry->size || hash != entry->hash) {
        std::string what = size != entry->size ? std::to_string(size) + msg(" octets au lieu des ") +
                                                     std::to_string(entry->size) + msg(" que ")
                                               : msg("ses octets ne sont plus ceux que ");
        what += writer_program(entry->writer) + msg(" a écrits");
        return msg("### Fichier endommagé ou d'une autre analyse : ") + path + " (" + what + ")" + again;
    }
    if (!r.table.stands(*entry) && !is_index_file(place.name)) {
        const char own = step_to_run_again(place, entry);
        const char remade = step_that_remakes(r.table, *entry);
        return msg("### Fichier d'une autre analyse : ") + path + " (" + writer_program(entry->writer) +
               msg(" l'a écrit pour une analyse antérieure du corpus)") +
               run_again_from(remade != 0 && remade < own ? remade : own);
    }
    return std::nullopt;
}

// The table is replaced through a temporary copy beside it
// (".Tvr_sceaux.XXXXXX"); a stage killed while it wrote one leaves it in
// the user's corpus folder. The next stage that records its seals there
// removes such copies: one stage runs at a time in a corpus folder.
void remove_stale_copies(const std::string& root) {
    const std::string prefix = "." + std::string(tvr::protocol::results::kSeals) + ".";
    DIR* dir = ::opendir(root.empty() ? "." : fsx::resolve(root).c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = root + name;
        struct stat st {};
        if (::lstat(fsx::resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(fsx::resolve(path).c_str());
    }
}

}  // namespace

// ------------------------------------------------------------------ table

const Entry* Table::find(std::string_view name) const {
    for (const Entry& e : entries)
        if (same_name_ignoring_case(e.name, name)) return &e;
    return nullptr;
}

bool Table::current(std::string_view id) const {
    return id == analysis || (same && !previous.empty() && id == previous);
}

namespace {

// The judgement of the lines of one table, each judged once: files read by
// many (the tables of step B) would otherwise be judged again for each.
class Standing {
public:
    explicit Standing(const Table& table) : table_(table) {}

    bool stands(const Entry& e) {
        if (e.basis.empty()) return table_.current(e.analysis);
        const auto known = verdicts_.find(&e);
        if (known != verdicts_.end()) return known->second != Verdict::Fails;
        const auto group = table_.groups.find(e.basis);
        if (group == table_.groups.end()) return table_.current(e.analysis);
        // A file read again on the way (two stages that each rewrote a file
        // the other read) is judged by the seals compared so far.
        verdicts_[&e] = Verdict::Pending;
        bool holds = true;
        for (const Read& read : group->second)
            if (!read_holds(read)) {
                holds = false;
                break;
            }
        verdicts_[&e] = holds ? Verdict::Stands : Verdict::Fails;
        return holds;
    }

private:
    enum class Verdict { Pending, Stands, Fails };

    bool read_holds(const Read& read) {
        const Entry* now = table_.find(read.name);
        // Gone from the table (a work file deleted by a later stage): what
        // it was made from was carried into the group of its reader.
        if (now == nullptr) return true;
        // Written again since by an earlier stage than the one whose file
        // was read ("A3_DICB", which Tvr_B1 sorts after Tvr_A3 wrote it):
        // the later stage has yet to write it as it will; until then it
        // stands by what it was made from.
        if (now->writer != read.writer && run_order(now->writer) < run_order(read.writer)) return stands(*now);
        return now->size == read.size && now->hash == read.hash && stands(*now);
    }

    const Table& table_;
    std::map<const Entry*, Verdict> verdicts_;
};

// The earliest step whose run makes a file that no longer stands again from
// files that stand: the step of the stage that read a file written again
// since, which must read it anew; step B when that file is a table of
// step B (Tvr_B2, Tvr_B3), which another treatment's run may have made with
// other unit lengths: only a run of step B with the treatment's own
// settings makes it again. 0 when no file it was made from was written
// again.
class Remaking {
public:
    explicit Remaking(const Table& table) : table_(table) {}

    char step(const Entry& e) {
        if (e.basis.empty()) return 0;
        const auto known = steps_.find(&e);
        if (known != steps_.end()) return known->second;
        steps_[&e] = 0;
        const auto group = table_.groups.find(e.basis);
        if (group == table_.groups.end()) return 0;
        char earliest = 0;
        const auto take = [&earliest](char s) {
            if (s != 0 && (earliest == 0 || s < earliest)) earliest = s;
        };
        for (const Read& read : group->second) {
            const Entry* now = table_.find(read.name);
            if (now == nullptr) continue;
            const bool later = now->writer != read.writer && run_order(now->writer) < run_order(read.writer);
            if (!later && (now->size != read.size || now->hash != read.hash)) {
                const bool table = now->writer == "B2" || now->writer == "B3";
                take(table ? 'B' : step_of_stage(e.writer));
            }
            take(step(*now));
        }
        steps_[&e] = earliest;
        return earliest;
    }

private:
    const Table& table_;
    std::map<const Entry*, char> steps_;
};

char step_that_remakes(const Table& table, const Entry& entry) { return Remaking(table).step(entry); }

}  // namespace

bool Table::stands(const Entry& entry) const { return Standing(*this).stands(entry); }

namespace {

void append_entry(std::string& out, const Entry& e, std::string_view lead) {
    char fields[64];
    std::snprintf(fields, sizeof fields, " %" PRId64 " %016" PRIx64 " ", e.size, e.hash);
    out += lead;
    out += e.analysis;
    if (!e.basis.empty()) {
        out += ':';
        out += e.basis;
    }
    out += fields;
    out += e.writer;
    out += ' ';
    out += e.name;
    out += "\r\n";
}

}  // namespace

// "analyse <identity>" (then, after a new run of step A, the earlier
// identity and 1 while the two analyses are the same, else 0), then one
// line a file: identity (and ":" and its basis), size, hash (16 hex
// digits), writer, name (the rest of the line: names may hold blanks); then
// the earlier analysis's lines, each after "avant "; then the groups of the
// bases, one line a file read: "lu", basis, size, hash, writer, name.
std::string table_text(const Table& table) {
    std::string out;
    out += kFormat;
    out += "\r\n";
    out += kHead;
    out += table.analysis;
    if (!table.previous.empty()) {
        out += ' ';
        out += table.previous;
        out += table.same ? " 1" : " 0";
    }
    out += "\r\n";
    for (const Entry& e : table.entries) append_entry(out, e, "");
    for (const Entry& e : table.before) append_entry(out, e, kBefore);
    // Only the groups that a line names: those of files rewritten since go.
    std::set<std::string> named;
    for (const std::vector<Entry>* lines : {&table.entries, &table.before})
        for (const Entry& e : *lines)
            if (!e.basis.empty()) named.insert(e.basis);
    for (const auto& [key, reads] : table.groups) {
        if (named.count(key) == 0) continue;
        for (const Read& read : reads) {
            Entry line{key, read.size, read.hash, read.writer, read.name, {}};
            append_entry(out, line, kGroup);
        }
    }
    const std::string hash = hex16(XXH3_64bits(out.data(), out.size()));
    out += kEnd;
    out += hash;
    out += "\r\n";
    return out;
}

std::optional<Table> parse_table(std::string_view text) {
    Table table;
    bool head = true;
    const std::string_view whole = text;
    bool checked = false;  // the table opens with its format: its end line must vouch for it
    bool ended = false;    // the end line was read: only empty lines may follow
    bool first = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;  // cut short
        const std::size_t start = static_cast<std::size_t>(text.data() - whole.data());
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines after the last one (an editor's final newline) end
        // nothing and say nothing.
        if (line.empty() && !head && text.find_first_not_of("\r\n") == std::string_view::npos) break;
        if (ended) return std::nullopt;
        if (first) {
            first = false;
            if (line == kFormat || line == kFormatWithoutBases) {
                checked = true;
                continue;
            }
        }
        if (checked && !head && line.substr(0, kEnd.size()) == kEnd) {
            if (line.substr(kEnd.size()) != hex16(XXH3_64bits(whole.data(), start))) return std::nullopt;
            ended = true;
            continue;
        }
        if (head) {
            if (line.substr(0, kHead.size()) != kHead || line.size() == kHead.size()) return std::nullopt;
            line.remove_prefix(kHead.size());
            const std::size_t blank = line.find(' ');
            table.analysis = std::string(line.substr(0, blank));
            if (table.analysis.empty()) return std::nullopt;
            if (blank != std::string_view::npos) {
                line.remove_prefix(blank + 1);
                const std::size_t flag = line.find(' ');
                if (flag == 0 || flag == std::string_view::npos) return std::nullopt;
                table.previous = std::string(line.substr(0, flag));
                const std::string_view same = line.substr(flag + 1);
                if (same != "0" && same != "1") return std::nullopt;
                table.same = same == "1";
            }
            head = false;
            continue;
        }
        const bool before = line.substr(0, kBefore.size()) == kBefore;
        if (before) line.remove_prefix(kBefore.size());
        const bool group = !before && line.substr(0, kGroup.size()) == kGroup;
        if (group) line.remove_prefix(kGroup.size());
        std::string_view fields[4];
        for (std::string_view& f : fields) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string_view::npos || blank == 0) return std::nullopt;
            f = line.substr(0, blank);
            line.remove_prefix(blank + 1);
        }
        if (line.empty()) return std::nullopt;
        Entry e;
        e.analysis = std::string(fields[0]);
        char* end = nullptr;
        const std::string size(fields[1]), hash(fields[2]);
        errno = 0;
        e.size = std::strtoll(size.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || e.size < 0) return std::nullopt;
        if (hash.size() != 16) return std::nullopt;
        e.hash = std::strtoull(hash.c_str(), &end, 16);
        if (*end != '\0') return std::nullopt;
        e.writer = std::string(fields[3]);
        e.name = std::string(line);
        if (group) {
            table.groups[e.analysis].push_back({e.size, e.hash, std::move(e.writer), std::move(e.name)});
            continue;
        }
        if (const std::size_t colon = e.analysis.find(':'); colon != std::string::npos) {
            e.basis = e.analysis.substr(colon + 1);
            e.analysis.erase(colon);
            if (e.analysis.empty() || e.basis.empty()) return std::nullopt;
        }
        (before ? table.before : table.entries).push_back(std::move(e));
    }
    if (head || (checked && !ended)) return std::nullopt;
    return table;
}

// 64 KB: each page of a fresh buffer costs a fault in every stage, which
// outweighs the few more reads of a smaller one.
constexpr std::size_t kHashBuffer = 1 << 16;

bool hash_file(const std::string& path, std::int64_t& size, std::uint64_t& hash) {
    const int fd = ::open(fsx::resolve(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    XXH3_state_t* st = XXH3_createState();
    XXH3_64bits_reset(st);
    // One buffer for every file a program hashes, never cleared: a stage
    // hashes every file it reads, and a fresh buffer cleared for each is
    // work for nothing.
    thread_local std::unique_ptr<char[]> buffer_owner(new char[kHashBuffer]);
    char* const buffer = buffer_owner.get();
    std::int64_t total = 0;
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, kHashBuffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        XXH3_64bits_update(st, buffer, static_cast<std::size_t>(n));
        total += n;
    }
    ::close(fd);
    hash = XXH3_64bits_digest(st);
    XXH3_freeState(st);
    size = total;
    return ok;
}

// ------------------------------------------------------------------ places

Place place_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {"", path};
    const std::string folder = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    const std::size_t up = folder.find_last_of('/');
    const std::string last = up == std::string::npos ? folder : folder.substr(up + 1);
    if (is_analysis_folder(last))
        return {up == std::string::npos ? "" : folder.substr(0, up + 1), last + "/" + name};
    return {folder + "/", name};
}

bool is_sealed_name(std::string_view name) {
    const std::string_view file = last_component(name);
    if (file.empty() || file[0] == '.') return false;
    namespace r = tvr::protocol::results;
    static constexpr std::string_view kInputs[] = {
        r::kSeals, r::kReport, r::kReportRuns, r::kIncompleteRun, r::kSortedDictionary, r::kKeyList,
        // the dictionaries a corpus folder may hold copies of, and the initial dictionary
        "TVR_CDB", "TVR_COD", "TVR_LOC", "TVR_MO", "TVR_FO", "TVR_SU", "TVR_SFX", "TVR_FR", "TVR_FVI",
        "TVR_SVR", "TVR_VI", "TVR_VR", "TVR_TYPE", "DICIN",
        // what the windows write for a later stage
        "formes.txt", "variables.txt", "plan.txt"};
    for (std::string_view n : kInputs)
        if (same_name_ignoring_case(file, n)) return false;
    return !starts_ignoring_case(file, "C1_choix.");
}

bool names_its_folder(std::string_view name) { return starts_ignoring_case(last_component(name), "B3_arbre."); }

// ---------------------------------------------------------------- the run

namespace {

// The lines of a damaged table that still read as lines of one, and of
// those of the files only the seals that their bytes bear out now.
Table salvaged(const std::string& root, std::string_view text) {
    Table table;
    std::string head = "analyse 0\r\n";
    std::string lines;
    bool first = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string one = std::string(line) + "\r\n";
        if (first && line.substr(0, kHead.size()) == kHead && parse_table(one)) head = one;
        else if (parse_table("analyse 0\r\n" + one)) lines += one;
        first = first && (line == kFormat || line == kFormatWithoutBases);
    }
    std::optional<Table> read = parse_table(head + lines);
    if (!read) return table;
    table = std::move(*read);
    std::erase_if(table.entries, [&root](const Entry& e) {
        std::int64_t size = 0;
        std::uint64_t hash = 0;
        return !hash_file(root + e.name, size, hash) || size != e.size || hash != e.hash;
    });
    table.before.clear();
    return table;
}

}  // namespace

void begin_analysis(const std::string& corpus_folder) {
    std::string root = corpus_folder;
    if (!root.empty() && root.back() != '/') root += '/';
    Root& r = root_state(root);
    if (r.program_folder) return;
    // A table that cannot be read is made anew from what it still tells of
    // the files as they are: the new analysis writes again every file it
    // reads, and a treatment whose seal and basis were kept stands again
    // once the files it was made from come out as they were.
    if (r.damaged) r.table = salvaged(root, r.text);
    r.damaged = r.missing = false;
    r.has_table = true;
    Table& t = r.table;
    // The earlier analysis was the same as the one before it: their files
    // are one analysis's.
    if (t.same && !t.previous.empty())
        for (Entry& e : t.entries)
            if (e.analysis == t.previous) e.analysis = t.analysis;
    t.previous = t.analysis;
    t.same = !t.previous.empty();
    t.before = t.entries;
    t.analysis = new_identity();
}

StreamHash::StreamHash() : state_(XXH3_createState()) {
    if (state_ == nullptr) throw std::bad_alloc();
    reset();
}

StreamHash::~StreamHash() { XXH3_freeState(static_cast<XXH3_state_t*>(state_)); }

void StreamHash::reset() { XXH3_64bits_reset(static_cast<XXH3_state_t*>(state_)); }

void StreamHash::update(const char* bytes, std::size_t n) {
    XXH3_64bits_update(static_cast<XXH3_state_t*>(state_), bytes, n);
}

std::uint64_t StreamHash::digest() const { return XXH3_64bits_digest(static_cast<const XXH3_state_t*>(state_)); }

namespace {

void seal_if_of_earlier_step(const std::string& path);

void noted(const std::string& path, const KnownHash* known) {
    State& s = state();
    s.written.insert(path);
    s.verified.erase(path);
    s.known.erase(path);
    if (known == nullptr) return;
    // The file as its writer left it: the hash holds while nothing has
    // written to it since (its size, time, inode are the same).
    if (const std::optional<FileId> id = file_id(path); id && id->size == known->size) s.known[path] = {*id, *known};
}

}  // namespace

void note_written(const std::string& path, const KnownHash* known) {
    if (path.empty()) return;
    noted(path, known);
    seal_if_of_earlier_step(path);
}

void note_emptied(const std::string& path) {
    if (!path.empty()) state().emptied.insert(path);
}

void note_renamed(const std::string& from, const std::string& to) {
    State& s = state();
    std::optional<Known> known;
    if (auto it = s.known.find(from); it != s.known.end()) known = it->second;
    s.written.erase(from);
    s.verified.erase(from);
    s.known.erase(from);
    noted(to, nullptr);
    // A rename leaves the bytes, the time and the inode as they were.
    if (known)
        if (const std::optional<FileId> id = file_id(to); id && *id == known->id) s.known[to] = *known;
    seal_if_of_earlier_step(to);
}

bool wants_check(const std::string& path) {
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return false;
    const Root& r = root_state(place.root);
    if (r.program_folder || !r.has_table) return false;
    return state().written.count(path) == 0;
}

void check_before_read(const std::string& path) {
    State& s = state();
    if (s.written.count(path) != 0) return;
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return;
    Root& r = root_state(place.root);
    if (r.program_folder || !r.has_table) return;
    const std::optional<FileId> id = file_id(path);
    if (id && !r.damaged) {
        auto known = s.verified.find(path);
        if (known != s.verified.end() && known->second == *id) return;
    }
    if (std::optional<std::string> fault = fault_in(r, place, path)) throw StageStop(*fault);
    if (id) s.verified[path] = *id;
    // What the files this stage writes are made from. The index carries its
    // own record of its inputs and is judged by its bytes alone.
    if (const Entry* e = r.table.find(place.name); e != nullptr && !is_index_file(place.name))
        s.reads[path] = Read{e->size, e->hash, e->writer, e->name};
}

std::optional<bool> stands_on_its_inputs(const std::string& path) {
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return std::nullopt;
    const Root r = read_root(place.root);
    if (r.program_folder || !r.has_table || r.damaged) return std::nullopt;
    const Entry* e = r.table.find(place.name);
    return e != nullptr && r.table.stands(*e);
}

std::optional<std::string> fault_of(const std::string& path) {
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return std::nullopt;
    const Root r = read_root(place.root);
    if (r.program_folder || !r.has_table) return std::nullopt;
    return fault_in(r, place, path);
}

bool table_stands_for(const std::string& path) {
    const Place place = place_of(path);
    const Root& r = root_state(place.root);
    return !r.program_folder && r.has_table && !r.missing;
}

bool table_missing(const std::string& corpus_folder) {
    std::string root = corpus_folder;
    if (!root.empty() && root.back() != '/') root += '/';
    return read_root(root).missing;
}

bool recorded_but_gone(const std::string& path) {
    const Place place = place_of(path);
    if (!is_sealed_name(place.name) || fsx::exists(path)) return false;
    const Root& r = root_state(place.root);
    if (r.program_folder || !r.has_table || r.damaged) return false;
    const Entry* e = r.table.find(place.name);
    return e != nullptr && (r.table.stands(*e) || is_index_file(place.name));
}

char recorded_step(const std::string& path) {
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return 0;
    const Root& r = root_state(place.root);
    if (r.program_folder || !r.has_table || r.damaged) return 0;
    const Entry* e = r.table.find(place.name);
    return e ? step_of_stage(e->writer) : 0;
}

namespace {

// Whether a file read counts in a basis by its own seal: a file of steps A
// or B (the results every treatment stands on), or a file of a treatment
// (its identifier in its name). Any other file of steps C and D is shared
// by the treatments' runs, each writing it anew for its own, or is a work
// file that a later stage deletes: it counts by what it was made from.
bool counts_by_itself(const Read& read) {
    const std::string_view file = last_component(read.name);
    const char step = step_of_stage(read.writer);
    return step == 'A' || step == 'B' || !tvr::protocol::treatment_of_file(file).empty();
}

// The basis of what this process writes under `root`: the seals of the
// files it read there (not those it wrote itself), the others by what they
// were made from. Its key in the table's groups; empty when it read none.
std::string basis_of_reads(const std::string& root, Table& table) {
    State& s = state();
    std::map<std::string, Read> reads;  // by name, lower case
    const auto add = [&reads](const Read& read) {
        std::string key = read.name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reads.emplace(std::move(key), read);
    };
    for (const auto& [path, read] : s.reads) {
        if (s.written.count(path) != 0 || place_of(path).root != root) continue;
        const Entry* e = counts_by_itself(read) ? nullptr : table.find(read.name);
        const auto group = e != nullptr ? table.groups.find(e->basis) : table.groups.end();
        if (group == table.groups.end()) {
            add(read);
            continue;
        }
        for (const Read& r : group->second) add(r);
    }
    if (reads.empty()) return {};
    std::vector<Read> group;
    std::string text;
    for (auto& [key, read] : reads) {
        Entry line{{}, read.size, read.hash, read.writer, read.name, {}};
        append_entry(text, line, "");
        group.push_back(std::move(read));
    }
    const std::string key = hex16(XXH3_64bits(text.data(), text.size()));
    table.groups[key] = std::move(group);
    return key;
}

// Records the seals of the files `names` of one corpus folder, written by
// `stage_code`, and replaces its table. At the stage's end (`whole`) the
// files gone since also leave the table.
void record_in(const std::string& root, const std::vector<std::string>& names, std::string_view stage_code,
               bool whole) {
    State& s = state();
    Root& r = root_state(root);
    if (r.program_folder || !r.has_table || r.damaged) return;
    const std::string basis = names.empty() ? std::string() : basis_of_reads(root, r.table);
    for (const std::string& name : names) {
        const std::string path = root + name;
        std::int64_t size = 0;
        std::uint64_t hash = 0;
        // Hashed by its writer as it wrote it, when nothing has touched
        // it since; otherwise read again.
        const auto known = s.known.find(path);
        const std::optional<FileId> now = known != s.known.end() ? file_id(path) : std::nullopt;
        if (now && *now == known->second.id) {
            size = known->second.hash.size;
            hash = known->second.hash.hash;
        } else if (!fsx::is_file(path) || !hash_file(path, size, hash)) {
            continue;
        }
        Entry fresh{r.table.analysis, size, hash, std::string(stage_code), fsx::file_name(fsx::resolve(path)),
                    basis};
        if (const std::size_t slash = name.find('/'); slash != std::string::npos)
            fresh.name = name.substr(0, slash + 1) + fresh.name;
        // A file of steps A or B that the earlier analysis's stage wrote
        // otherwise: the two analyses differ. (The treatments of steps C
        // and D follow from them.) Where the folder lies is no part of
        // the analysis.
        const char step = step_of_stage(stage_code);
        if ((step == 'A' || step == 'B') && !names_its_folder(fresh.name))
            for (const Entry& b : r.table.before)
                if (same_name_ignoring_case(b.name, fresh.name) && b.writer == fresh.writer &&
                    (b.size != fresh.size || b.hash != fresh.hash))
                    r.table.same = false;
        bool found = false;
        for (Entry& e : r.table.entries)
            if (same_name_ignoring_case(e.name, name)) {
                e = fresh;
                found = true;
                break;
            }
        if (!found) r.table.entries.push_back(std::move(fresh));
        if (auto id = file_id(path)) s.verified[path] = *id;
    }
    if (!r.table.same) r.table.before.clear();
    if (whole) {
        // Files gone since (work files, treatments of an earlier analysis
        // removed) leave the table. A result that a stage leaves for the
        // later ones and that is gone from this analysis stays: its reader
        // is to name it as damage, not take it for an input it may do without.
        std::vector<bool> keep;
        for (const Entry& e : r.table.entries) {
            const bool result = tvr::protocol::find_kept_file(last_component(e.name)).stage != nullptr;
            keep.push_back(fsx::is_file(root + e.name) || (result && r.table.stands(e)));
        }
        std::vector<Entry> kept;
        for (std::size_t i = 0; i < keep.size(); ++i)
            if (keep[i]) kept.push_back(std::move(r.table.entries[i]));
        r.table.entries = std::move(kept);
        // The earlier analysis's seal of a file gone since, once its writer's
        // turn in the run has come, is of no more use: a work file that a run
        // killed before its deletion left in the table, and that the next
        // run deleted again, would otherwise stay among those seals.
        std::erase_if(r.table.before, [&](const Entry& e) {
            return run_order(e.writer) <= run_order(stage_code) && !fsx::is_file(root + e.name);
        });
        remove_stale_copies(root);
    }
    // Replaced in one step but not flushed to the disk: its closing line
    // vouches for it, so a table that a crash left cut or empty names
    // itself as damaged, and never passes a file it did not record.
    io::replace_checked_if_changed(root + std::string(tvr::protocol::results::kSeals), table_text(r.table));
}

// A file of an earlier step that this stage wrote again ("A3_DICB", which
// Tvr_B1 sorts) is sealed at once: were it sealed only as the stage ends
// well, a stop or a kill of the stage after it would leave the earlier
// step's file unlike its seal, and its step's results would be taken for
// damaged while only this stage's are incomplete.
void seal_if_of_earlier_step(const std::string& path) {
    State& s = state();
    const char now = step_of_stage(s.stage);
    if (now == 0) return;
    const Place place = place_of(path);
    if (!is_sealed_name(place.name)) return;
    const Root& r = root_state(place.root);
    if (r.program_folder || !r.has_table || r.damaged) return;
    const Entry* entry = r.table.find(place.name);
    const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(last_component(place.name));
    const char owner = kept.stage != nullptr ? step_of_stage(kept.stage->code) : 0;
    const char recorded = entry != nullptr ? step_of_stage(entry->writer) : 0;
    if ((owner != 0 && owner < now) || (recorded != 0 && recorded < now))
        record_in(place.root, {place.name}, s.stage, false);
}

}  // namespace

void begin_stage(std::string_view stage_code) { state().stage = std::string(stage_code); }

void record_written(std::string_view stage_code) {
    State& s = state();
    std::map<std::string, std::vector<std::string>> by_root;
    for (const std::string& path : s.written) {
        const Place place = place_of(path);
        if (is_sealed_name(place.name)) by_root[place.root].push_back(place.name);
    }
    // A table whose analysis began in this process is written even when
    // the stage wrote nothing sealed.
    for (auto& [root, r] : s.roots)
        if (r.has_table && !r.program_folder && !r.damaged) by_root[root];
    for (const auto& [root, names] : by_root) record_in(root, names, stage_code, true);
    s.written.clear();
    s.emptied.clear();
    s.known.clear();
    s.reads.clear();
}

namespace {

// The stage that writes a result file of that name: the stage that leaves
// it, else the first stage of the step and operation its name opens with
// ("D2_sccr." of D21); empty when none.
std::string writer_of(std::string_view name) {
    const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(name);
    if (kept.stage != nullptr) return std::string(kept.stage->code);
    if (name.size() < 3 || name[2] != '_') return starts_ignoring_case(name, "C_") ? "C1" : "";
    for (const tvr::StageInfo& stage : tvr::protocol::kStages)
        if (stage.code.size() >= 2 && same_name_ignoring_case(stage.code.substr(0, 2), name.substr(0, 2)))
            return std::string(stage.code);
    return {};
}

}  // namespace

bool seal_lost(const std::string& corpus_folder, const std::vector<std::string>& names,
               const std::vector<std::string>& inputs) {
    std::string root = corpus_folder;
    if (!root.empty() && root.back() != '/') root += '/';
    Root r = read_root(root);
    if (r.program_folder || !r.has_table || r.damaged) return false;
    Table& t = r.table;
    // The group of what they were made from, keyed as a stage's basis is.
    std::map<std::string, Read> reads;
    for (const std::string& input : inputs)
        if (const Entry* e = t.find(input)) {
            std::string key = e->name;
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            reads.emplace(std::move(key), Read{e->size, e->hash, e->writer, e->name});
        }
    std::vector<Read> group;
    std::string text;
    for (auto& [key, read] : reads) {
        append_entry(text, Entry{{}, read.size, read.hash, read.writer, read.name, {}}, "");
        group.push_back(std::move(read));
    }
    const std::string basis = group.empty() ? std::string() : hex16(XXH3_64bits(text.data(), text.size()));
    bool added = false;
    for (const std::string& name : names) {
        if (t.find(name) != nullptr || !is_sealed_name(name)) continue;
        const std::string writer = writer_of(last_component(name));
        std::int64_t size = 0;
        std::uint64_t hash = 0;
        if (writer.empty() || !hash_file(root + name, size, hash)) continue;
        t.entries.push_back(Entry{t.analysis, size, hash, writer, name, basis});
        added = true;
    }
    if (!added) return true;
    if (!basis.empty()) t.groups[basis] = std::move(group);
    state().roots.erase(root);
    return fsx::replace_file(root + std::string(tvr::protocol::results::kSeals), table_text(t));
}

bool reseal_in_new_form(const std::string& corpus_folder, const std::string& name, std::string_view bytes) {
    std::string root = corpus_folder;
    if (!root.empty() && root.back() != '/') root += '/';
    Root r = read_root(root);
    if (r.program_folder || !r.has_table || r.damaged) return false;
    Table& t = r.table;
    const Entry* sealed = t.find(name);
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    const std::string path = root + name;
    if (sealed == nullptr || !hash_file(path, size, hash) || size != sealed->size || hash != sealed->hash) return false;
    const std::int64_t old_size = size;
    const std::uint64_t old_hash = hash;
    if (!fsx::replace_file(path, bytes) || !hash_file(path, size, hash)) return false;
    // Every seal of the old bytes under that name becomes the new one: the
    // file's line, the earlier analysis's, and each group of what files
    // were made from, whose key follows its seals as a stage's basis does.
    const auto same_file = [&](std::string_view n, std::int64_t s, std::uint64_t h) {
        return same_name_ignoring_case(n, name) && s == old_size && h == old_hash;
    };
    for (std::vector<Entry>* lines : {&t.entries, &t.before})
        for (Entry& e : *lines)
            if (same_file(e.name, e.size, e.hash)) {
                e.size = size;
                e.hash = hash;
            }
    std::map<std::string, std::string> renamed;  // group key: its new key
    std::map<std::string, std::vector<Read>> groups;
    for (auto& [key, reads] : t.groups) {
        bool changed = false;
        for (Read& read : reads)
            if (same_file(read.name, read.size, read.hash)) {
                read.size = size;
                read.hash = hash;
                changed = true;
            }
        std::string new_key = key;
        if (changed) {
            std::string text;
            for (const Read& read : reads) append_entry(text, Entry{{}, read.size, read.hash, read.writer, read.name, {}}, "");
            new_key = hex16(XXH3_64bits(text.data(), text.size()));
            renamed[key] = new_key;
        }
        groups[new_key] = std::move(reads);
    }
    t.groups = std::move(groups);
    for (std::vector<Entry>* lines : {&t.entries, &t.before})
        for (Entry& e : *lines)
            if (const auto to = renamed.find(e.basis); to != renamed.end()) e.basis = to->second;
    state().roots.erase(root);
    return fsx::replace_file(root + std::string(tvr::protocol::results::kSeals), table_text(t));
}

bool bring_records_to_current_form(const std::string& corpus_folder) {
    std::string root = corpus_folder;
    if (!root.empty() && root.back() != '/') root += '/';
    const Root r = read_root(root);
    if (r.program_folder || !r.has_table || r.damaged) return true;
    // The records of handed values that stages before the mark wrote: the
    // same values, now said to be written under the table, as a run of the
    // stages would write them again.
    std::vector<std::string> records{std::string(tvr::protocol::results::kHandedA)};
    for (char k = '0'; k <= '9'; ++k)
        records.push_back(std::string(tvr::protocol::kAnalysisMark) + k + "/" +
                          std::string(tvr::protocol::results::kHandedB));
    const std::string mark = std::string(tvr::protocol::results::kSealedMark) + "\r\n";
    bool ok = true;
    for (const std::string& name : records) {
        const Entry* sealed = r.table.find(name);
        if (sealed == nullptr || !fsx::is_file(root + name)) continue;
        const fsx::FileRead read = fsx::read_file(root + name);
        if (!read.ok() || read.bytes.empty() || record_written_under_table(root + name)) continue;
        // Only a record as its stage sealed it: any other is damage, and
        // named as such by its readers.
        if (static_cast<std::int64_t>(read.bytes.size()) != sealed->size) continue;
        if (!reseal_in_new_form(root, name, mark + read.bytes)) ok = false;
    }
    return ok;
}

void reset() { state() = State{}; }

}  // namespace io::seal
