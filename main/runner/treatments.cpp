/*
 * Keeps the result files of an analysis folder in step with the treatments they belong to, the
 * identifier drawn from a file name being the link between the two. One part finds stale files,
 * deletes them and takes the treatments that are wholly gone out of the cross-sort lists and the
 * index base. Another reads the seals table of the corpus folder to tell which treatments still
 * stand, and reduces the files of steps A and B to a text that can be compared between runs. The
 * last part settles the kind of a plan's treatment and picks one to open when a run was
 * interrupted. The state they share is on disk, so the order of deletions and rewrites matters.
 */
#include "treatments.h"

#include "treatment_identifier.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <map>
#include <set>

#include "launch_commands.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/seal.h"

namespace runner {

namespace {

// ASCII letters only, whatever the locale: accented bytes pass unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a: enough to tell a rewritten result from the same bytes.
std::uint64_t hashOf(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned char, so that bytes above 127 are not sign-extended into the high bits. The
    // multiplication wraps modulo 2^64, which is defined for unsigned types.
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::optional<std::string> treatmentOfFile(std::string_view name) {
    const std::string_view id = tvr::protocol::treatment_of_file(name);
    // An empty identifier means that the file belongs to no treatment. It becomes nullopt, so a
    // value returned here has at least one character; relistCrossSorts relies on that when it
    // reads the first one.
    if (id.empty()) return std::nullopt;
    return std::string(id);
}

std::vector<std::string> earlierTreatmentFiles(const std::string& analysisFolder, const std::string& kept,
                                               const std::vector<std::string>& written,
                                               const std::vector<std::string>& standing) {
    // With an empty `kept` and `standing`, this lists every treatment file of the folder, and
    // other functions here use it that way. The names come without their folder, in the order the
    // directory gives them.
    std::vector<std::string> stale;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop ends and
    // what was gathered so far is returned, which is nothing if the folder could not be opened.
    for (std::filesystem::directory_iterator it(fsx::resolve(analysisFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        const std::optional<std::string> treatment = treatmentOfFile(name);
        if (!treatment || !it->is_regular_file(ignored)) continue;
        // A standing treatment is spared whole, whatever `kept` and `written` say.
        if (std::any_of(standing.begin(), standing.end(),
                        [&treatment](const std::string& id) { return fsx::same_name_ignoring_case(id, *treatment); }))
            continue;
        // Both conditions are needed: a file of the kept treatment that this run did not write is
        // left over from an earlier run under the same identifier, and counts as stale.
        if (!kept.empty() && fsx::same_name_ignoring_case(*treatment, kept) &&
            std::any_of(written.begin(), written.end(),
                        [&name](const std::string& w) { return fsx::same_name_ignoring_case(w, name); }))
            continue;
        stale.push_back(name);
    }
    return stale;
}

namespace {

// The lines of `bytes` but those for which `drop` holds (line ends kept);
// nullopt when none is dropped.
template <typename Drop>
std::optional<std::string> withoutLines(const std::string& bytes, Drop drop) {
    std::string kept;
    bool dropped = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        // Moved past the LF so that the line carries its own end; a last line without one runs to
        // the end of the bytes.
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string_view line(bytes.data() + at, end - at);
        // `drop` sees the line without its CR and LF, while `line` keeps them, so the lines that
        // stay are copied byte for byte.
        std::string_view text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (drop(text)) dropped = true;
        else kept += line;
        at = end;
    }
    // Nullopt rather than an identical copy lets the callers leave an unaffected file alone.
    if (!dropped) return std::nullopt;
    return kept;
}

// What else names a treatment whose results are gone: its line in the list
// of cross-sorts the forms offer, its files of the index base and their
// lines in the record of what each was built from.
void forgetTreatment(const std::string& analysisFolder, const std::string& id) {
    // Blanks at the end of a listed line are ignored, as is case, so a padded entry is still
    // recognised.
    const auto sameId = [&id](std::string_view line) {
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        return fsx::same_name_ignoring_case(line, id);
    };
    // Both lists are searched, as the identifier alone is all that is passed and its kind is not.
    for (const char* list : {"variables.txt", "formes.txt"}) {
        const std::string path = fsx::join(analysisFolder, list);
        const fsx::FileRead read = fsx::read_file(path);
        if (!read.ok()) continue;
        if (const std::optional<std::string> kept = withoutLines(read.bytes, sameId)) fsx::replace_file(path, *kept);
    }
    // The index base lies beside the analysis folder, under the same corpus folder.
    const std::string base = fsx::join(std::filesystem::path(analysisFolder).parent_path().string(), "&&_base");
    std::vector<std::string> names;
    for (const char* prefix : {"B_cdh.", "B_stc.", "B_tuce."}) {
        // The names are kept as well as removed, because the record below is filtered by the same
        // three names.
        names.push_back(prefix + id);
        fsx::remove(fsx::join(base, names.back()));
    }
    const std::string prints = fsx::join(base, "B_empreinte");
    const fsx::FileRead read = fsx::read_file(prints);
    if (!read.ok()) return;
    const auto namesGoneFile = [&names](std::string_view line) {
        // A line of the record starts with the file name, up to the first blank; a line without a
        // blank is taken whole.
        const std::string_view file = line.substr(0, line.find(' '));
        return std::any_of(names.begin(), names.end(),
                           [&file](const std::string& n) { return fsx::same_name_ignoring_case(file, n); });
    };
    if (const std::optional<std::string> kept = withoutLines(read.bytes, namesGoneFile)) fsx::replace_file(prints, *kept);
}

}  // namespace

RemovedTreatments removeTreatments(const std::string& analysisFolder, const std::string& kept,
                                   const std::vector<std::string>& written, const std::vector<std::string>& standing) {
    RemovedTreatments out;
    std::map<std::string, bool> whollyRemoved;  // treatment: every file of it removed
    for (const std::string& name : earlierTreatmentFiles(analysisFolder, kept, written, standing)) {
        // Each file is tried even if an earlier one could not be removed; the caller gets both
        // outcomes by name.
        const bool removed = fsx::remove(fsx::join(analysisFolder, name));
        (removed ? out.removed : out.left).push_back(name);
        // The run's own treatment stays named, whatever files it did not write.
        const std::string id = *treatmentOfFile(name);
        if (!kept.empty() && fsx::same_name_ignoring_case(id, kept)) continue;
        // The first file of a treatment sets the verdict and the later ones can only lower it:
        // removed, left, removed gives true, false, false.
        auto [at, first] = whollyRemoved.emplace(id, removed);
        if (!first) at->second = at->second && removed;
    }
    // Done after the loop, since a verdict is final only once all files were tried. A treatment
    // with a file left keeps its list line and index files.
    for (const auto& [id, gone] : whollyRemoved)
        if (gone) forgetTreatment(analysisFolder, id);
    return out;
}

std::optional<std::vector<std::string>> treatmentsStandingBySeals(const std::string& analysisFolder,
                                                                  const std::vector<std::string>& names,
                                                                  std::vector<std::string>* unrecorded) {
    // The corpus folder and the name used in the seals both come from splitting this path, so it
    // must not end in a separator: the last component would then be empty.
    const std::filesystem::path analysis(analysisFolder);
    const std::string corpus = analysis.parent_path().string();
    const fsx::FileRead text = fsx::read_file(fsx::join(corpus, std::string(tvr::protocol::results::kSeals)));
    // Nullopt says that the seals cannot tell, which differs from an empty list, where they were
    // read and no treatment stands.
    if (!text.ok()) return std::nullopt;
    const std::optional<io::seal::Table> seals = io::seal::parse_table(text.bytes);
    if (!seals) return std::nullopt;
    const std::string folder = analysis.filename().string();
    std::map<std::string, bool> verdicts;  // identifier, lower case: every file stands
    std::vector<std::string> order;
    for (const std::string& name : names) {
        const std::optional<std::string> id = treatmentOfFile(name);
        if (!id) continue;
        // Folded so that names differing only in ASCII case share one verdict; `order` keeps the
        // spelling met first.
        std::string key = *id;
        for (char& c : key) c = upper(c);
        // The seals name a file by its path from the corpus folder with a forward slash, such as
        // "&&_0/C2_PROFp.121".
        const io::seal::Entry* e = seals->find(folder + "/" + name);
        // A file without an entry counts as not standing, so a single unsealed file brings down
        // its whole treatment.
        const bool stands = e != nullptr && seals->stands(*e);
        auto [at, first] = verdicts.emplace(key, stands);
        if (first) order.push_back(*id);
        else at->second = at->second && stands;
        // Tells the caller which treatments fell for want of an entry, as opposed to a seal that
        // no longer holds. Each identifier is added once, and a null pointer means the caller does
        // not ask.
        if (e == nullptr && unrecorded != nullptr &&
            std::none_of(unrecorded->begin(), unrecorded->end(),
                         [&id](const std::string& u) { return fsx::same_name_ignoring_case(u, *id); }))
            unrecorded->push_back(*id);
    }
    std::vector<std::string> standing;
    for (const std::string& id : order) {
        std::string key = id;
        for (char& c : key) c = upper(c);
        // The key is there already: each identifier in `order` was put into `verdicts` when it was
        // first met.
        if (verdicts[key]) standing.push_back(id);
    }
    return standing;
}

bool sealTreatmentAgain(const std::string& analysisFolder, const std::string& id) {
    const std::filesystem::path analysis(analysisFolder);
    const std::string corpus = analysis.parent_path().string();
    const std::string folder = analysis.filename().string();
    const fsx::FileRead text = fsx::read_file(fsx::join(corpus, std::string(tvr::protocol::results::kSeals)));
    const std::optional<io::seal::Table> seals = text.ok() ? io::seal::parse_table(text.bytes) : std::nullopt;
    // Without a readable table there are no recorded inputs to seal against, so nothing is
    // attempted.
    if (!seals) return false;
    std::vector<std::string> files, inputs;
    // Called with the folder alone, the search returns all treatment files, from which those of
    // `id` are picked.
    for (const std::string& name : earlierTreatmentFiles(analysisFolder))
        if (const std::optional<std::string> of = treatmentOfFile(name); of && fsx::same_name_ignoring_case(*of, id))
            files.push_back(folder + "/" + name);
    for (const io::seal::Entry& e : seals->entries) {
        // The step and the reading rule look at the bare file name, while the full entry name,
        // folder included, is what gets passed on.
        const char step = tvr::run_mark::stepOfFile(fsx::file_name(e.name));
        // Only the step A and B files that this treatment reads count as inputs: for "121", a
        // "B3_cdh.3" is left out, so a change to table 3 does not bear on it.
        if ((step == 'A' || step == 'B') && readByTreatment(fsx::file_name(e.name), id)) inputs.push_back(e.name);
    }
    return io::seal::seal_lost(corpus, files, inputs);
}

std::string stepsABFingerprint(const std::string& corpusFolder, const std::string& analysisFolder,
                               std::string_view corpusFile, std::string* presentOnly) {
    // A file of these steps counts by its size and a hash of its bytes; one
    // that is not there, by the seal of what its stage last wrote under its
    // name: a run that writes it again as it was leaves the same text, and
    // one that writes other bytes another. Missing from both the folder and
    // the seals, it counts as absent.
    std::map<std::string, std::string> files, present;
    // The same filter serves the folder scan and the seals, so a file left out of one cannot come
    // back through the other.
    const auto counted = [&corpusFile](const std::string& name) {
        const char step = tvr::run_mark::stepOfFile(name);
        return (step == 'A' || step == 'B') && !io::seal::names_its_folder(name) &&
               !fsx::same_name_ignoring_case(name, corpusFile) &&
               !fsx::same_name_ignoring_case(name, tvr::protocol::results::kSortedDictionary);
    };
    const std::string analysisName = fsx::file_name(analysisFolder);
    for (const std::string& folder : {corpusFolder, analysisFolder}) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(fsx::resolve(folder), ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code ignored;
            const std::string name = it->path().filename().string();
            if (!it->is_regular_file(ignored) || !counted(name)) continue;
            const fsx::FileRead read = fsx::read_file(it->path().string());
            // The fixed prefix keeps equal names in the two folders apart, and leaves the analysis
            // folder's own name out of the text.
            const std::string key = (folder == corpusFolder ? "" : "&&/") + name;
            if (!read.ok()) {
                // An unreadable file still gets an entry; otherwise its seal would stand in for it
                // below, as if the file were missing.
                files[key] = present[key] = "illisible";
                continue;
            }
            // The full text uses the seals' hash, because a missing file is represented by the
            // size and hash in its seal: both must print alike for the text to stay the same when
            // a file is deleted and rewritten unchanged.
            io::seal::StreamHash sealHash;
            sealHash.update(read.bytes.data(), read.bytes.size());
            files[key] = std::to_string(read.bytes.size()) + " " + std::to_string(sealHash.digest());
            // The text of present files uses the other hash, so its lines are not comparable with
            // those of the full text.
            present[key] = std::to_string(read.bytes.size()) + " " + std::to_string(hashOf(read.bytes));
        }
    }
    if (const fsx::FileRead table = fsx::read_file(fsx::join(corpusFolder, std::string(tvr::protocol::results::kSeals)));
        table.ok()) {
        if (const std::optional<io::seal::Table> seals = io::seal::parse_table(table.bytes)) {
            for (const io::seal::Entry& e : seals->entries) {
                // An entry without a slash is a file of the corpus folder. One under the analysis
                // folder takes the same prefix as above, so "&&_0/B2_donn.1" becomes
                // "&&/B2_donn.1" when that folder is "&&_0"; entries of other folders are passed
                // over.
                const std::size_t slash = e.name.find('/');
                std::string key;
                if (slash == std::string::npos) key = e.name;
                else if (fsx::same_name_ignoring_case(e.name.substr(0, slash), analysisName))
                    key = "&&/" + e.name.substr(slash + 1);
                else continue;
                const std::string name = key.rfind("&&/", 0) == 0 ? key.substr(3) : key;
                // A slash still in the name means a deeper folder, which the scan above does not
                // enter either.
                if (name.empty() || name.find('/') != std::string::npos || !counted(name)) continue;
                // A name the folder holds in another case is the same file.
                const bool there = std::any_of(files.begin(), files.end(), [&key](const auto& f) {
                    return fsx::same_name_ignoring_case(f.first, key);
                });
                // A file that is present keeps the print of its actual bytes; the seal speaks only
                // for one that is gone.
                if (!there) files[key] = std::to_string(e.size) + " " + std::to_string(e.hash);
            }
        }
    }
    // The map is sorted by name, so the text does not depend on the order in which the directory
    // lists its files. Each line is name, tab, size, blank, hash; fingerprintRead relies on the
    // tab.
    const auto textOf = [](const std::map<std::string, std::string>& prints) {
        std::string text;
        for (const auto& [name, print] : prints) text += name + "\t" + print + "\n";
        return text;
    };
    if (presentOnly) *presentOnly = textOf(present);
    return textOf(files);
}

namespace {

// The identifiers of the treatments of one kind that the viewer looks for.
std::vector<std::string> identifiersOfKind(char code, const std::string& analysis) {
    std::vector<std::string> ids;
    if (code == 'd' || code == 's') {
        // A double classification takes j below k, which makes 28 pairs and 252 identifiers with
        // the nine last digits; a simple one takes j equal to k, 8 pairs and 72 identifiers. They
        // are generated whether or not results exist, so the caller has to test for files.
        for (char j = '1'; j <= '8'; ++j)
            for (char k = '1'; k <= '8'; ++k) {
                if (code == 'd' ? !(j < k) : j != k) continue;
                for (char l = '1'; l <= '9'; ++l) ids.push_back({j, k, l});
            }
        return ids;
    }
    const fsx::FileRead list = fsx::read_file(fsx::join(analysis, code == 'f' ? "formes.txt" : "variables.txt"));
    if (!list.ok()) return ids;
    std::size_t at = 0;
    while (at < list.bytes.size()) {
        std::size_t end = list.bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = list.bytes.size();
        // Skips empty lines, including the one that appears between the CR and the LF of a pair.
        if (end > at) ids.push_back(list.bytes.substr(at, end - at));
        at = end + 1;
    }
    return ids;
}

}  // namespace

// Puts back into the lists the cross-sorts whose result files are in the folder but which neither
// list names. Existing lines are left as they are and new ones go at the end. Returns false if a
// list that needed a new line could not be replaced.
bool relistCrossSorts(const std::string& analysisFolder) {
    std::set<std::string> found;
    for (const std::string& name : earlierTreatmentFiles(analysisFolder)) {
        const std::string id = *treatmentOfFile(name);
        // Three digits from 1 to 9 are taken as a classification, which has no place in the lists;
        // the other identifiers count as cross-sorts.
        const bool classification =
            id.size() == 3 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '1' && c <= '9'; });
        if (!classification) found.insert(id);
    }
    // Gathered from both lists before either is changed, so an identifier found in one is not
    // added to the other.
    std::set<std::string> listed;
    for (const char code : {'v', 'f'})
        for (std::string id : identifiersOfKind(code, analysisFolder)) {
            while (!id.empty() && id.back() == ' ') id.pop_back();
            listed.insert(id);
        }
    bool ok = true;
    for (const char code : {'v', 'f'}) {
        const std::string path = fsx::join(analysisFolder, code == 'v' ? "variables.txt" : "formes.txt");
        const fsx::FileRead read = fsx::read_file(path);
        std::string bytes = read.ok() ? read.bytes : std::string();
        const std::size_t was = bytes.size();
        for (const std::string& id : found) {
            // The first character decides the list: a leading "$" goes to variables.txt, the rest
            // to formes.txt.
            if (listed.count(id) != 0 || (id[0] == '$') != (code == 'v')) continue;
            // Closes a last line that has no end; otherwise the new identifier would be glued to
            // it.
            if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
            bytes += id + "\r\n";
        }
        // Unchanged lists are not rewritten. The replacement stands before `ok` in the expression
        // so that it runs even after the first list failed.
        if (bytes.size() != was) ok = fsx::replace_file(path, bytes) && ok;
    }
    return ok;
}

// Returns a copy of the plan whose treatment code agrees with its identifier; the identifier wins
// over the code.
PlanAnalyse planOfItsIdentifier(const PlanAnalyse& plan) {
    PlanAnalyse p = plan;
    const std::string& c = plan.C12;
    const auto digit = [](char d) { return d >= '1' && d <= '9'; };
    // Two equal table digits make a simple classification: "331" with code "d" becomes "s", and
    // "121" with code "s" becomes "d". If neither this nor the cross-sort lists settle it, the
    // code stays as it was.
    if ((p.CodeTraitement == "d" || p.CodeTraitement == "s") && c.size() >= 2 && digit(c[0]) && digit(c[1]))
        p.CodeTraitement = c[0] == c[1] ? "s" : "d";
    else if (const std::optional<std::string> crossSort = crossSortCode(p))
        p.CodeTraitement = *crossSort;
    return p;
}

PlanAnalyse planForTheViewer(const PlanAnalyse& given) {
    const PlanAnalyse plan = planOfItsIdentifier(given);
    const std::string corpus = SansBlancs(plan.DossierCorpus);
    // The plan goes back with its own treatment unless a mark is found, it names a treatment,
    // reports nothing unreadable, shows step C unfinished and concerns this very identifier. Only
    // then is another treatment looked for.
    const std::optional<tvr::run_mark::Interruption> mark = tvr::run_mark::read(corpus);
    // Stopped in step D, the cross-sort's classification is whole: the
    // viewer lists it.
    if (!mark || mark->treatment.empty() || !mark->unreadable.empty() || tvr::run_mark::stepWhole(mark, 'C') ||
        !tvr::run_mark::concerns(*mark, summarySelector(plan.C12)))
        return plan;
    const std::string analysis = fsx::join(corpus, "&&_0");
    std::string codes = "dsfv";
    // The plan's own kind is tried first: code "f" gives "fdsfv". The second pass over that kind
    // finds nothing new, since the first would have returned.
    if (plan.CodeTraitement.size() == 1 && codes.find(plan.CodeTraitement[0]) != std::string::npos)
        codes.insert(codes.begin(), plan.CodeTraitement[0]);
    for (const char code : codes)
        for (const std::string& id : identifiersOfKind(code, analysis)) {
            const std::string suffix = summarySelector(id);
            // A candidate must be clear of the interruption and have its C2_PROFp file in the
            // analysis folder; the first that fits is offered.
            if (tvr::run_mark::concerns(*mark, suffix) ||
                !fsx::is_file(fsx::join(analysis, "C2_PROFp." + suffix)))
                continue;
            // Only the identifier and its code change; the other settings remain those of the
            // given plan.
            PlanAnalyse offered = plan;
            offered.C12 = id;
            offered.CodeTraitement = std::string(1, code);
            return offered;
        }
    // No other treatment has results to offer, so the plan is returned with its own identifier.
    return plan;
}

// Tells whether a treatment depends on a file, given its bare name. For "121", "B3_cdh.2" is read
// and "B3_cdh.3" is not; a cross-sort reads none of these numbered tables. A name that no rule
// covers counts as read, so an unfamiliar file leads to a comparison too many rather than one
// missed.
bool readByTreatment(std::string_view name, std::string_view treatment) {
    const auto digit = [](char c) { return c >= '1' && c <= '9'; };
    // Another treatment's result.
    if (const std::optional<std::string> of = treatmentOfFile(name))
        return fsx::same_name_ignoring_case(*of, treatment);
    // The tables of step B that the treatment crosses: the first two table
    // digits of a classification's identifier.
    const bool classification = treatment.size() >= 2 && digit(treatment[0]) && digit(treatment[1]);
    // The size test asks for exactly one character after the prefix, so a longer name with the
    // same beginning falls through to the general answer.
    for (const std::string_view prefix : {"B2_donn.", "B2_nuce.", "B3_cdh.", "B3_rcdh.", "B3_arbre."})
        if (name.size() == prefix.size() + 1 && fsx::same_name_ignoring_case(name.substr(0, prefix.size()), prefix) &&
            digit(name.back()))
            return classification && (name.back() == treatment[0] || name.back() == treatment[1]);
    return true;
}

// Narrows a fingerprint to the lines that bear on one treatment. The lines are copied whole and in
// order, so two results can be compared as plain text, and a change to a table the treatment does
// not cross leaves them equal.
std::string fingerprintRead(const std::string& fingerprint, std::string_view treatment) {
    std::string read;
    std::size_t at = 0;
    while (at < fingerprint.size()) {
        std::size_t end = fingerprint.find('\n', at);
        end = end == std::string::npos ? fingerprint.size() : end + 1;
        const std::string_view line(fingerprint.data() + at, end - at);
        at = end;
        std::string_view name = line.substr(0, line.find('\t'));
        // The folder prefix is dropped for the test alone, as readByTreatment expects a bare name;
        // the copied line keeps it.
        if (name.rfind("&&/", 0) == 0) name.remove_prefix(3);
        if (!readByTreatment(name, treatment)) continue;
        read += line;
    }
    return read;
}

std::string fingerprintPrint(const std::string& fingerprint) {
    // Sixteen hexadecimal digits and the terminating zero. The padding gives each print the same
    // length, and the cast matches the format on platforms where the 64-bit type is not unsigned
    // long long.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hashOf(fingerprint)));
    return text;
}

}  // namespace runner
