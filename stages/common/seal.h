// Seals of the result files: as a stage ends well, each result file it wrote
// is recorded with its size, a fast hash of its bytes, the stage that wrote
// it and the analysis it belongs to, in one table of the corpus folder
// (protocol::results::kSeals). Before a stage reads a result file it checks
// the file against that table, so that a file damaged, left by another
// analysis, copied or linked from another corpus's analysis is named with
// the step to run again, instead of being read into results that differ.
// The table gone from a folder whose analysis wrote it is said as such;
// a table older than the files it seals (more than one of them unlike their
// seals) is named with the earliest step of those files.
//
// Each seal also records the seals of the files its stage read (its basis):
// a file is of the analysis now in the folder while those files are, byte
// for byte, what its stage read, however many runs rewrote them since. So a
// treatment made on results of steps A and B that a later run writes again
// identically stays, and one whose inputs came out otherwise is refused.
// The analysis is an identity that Tvr_A1 makes as it starts, which judges
// the files sealed before bases were. A corpus folder without the table
// (made before it existed, or whose step A never ran) is read as before,
// unchecked, unless the records that only sealing versions of the stages
// write ("A2_val", "B1_val") show that its table was lost.
// Files that people or the windows write for a later stage (the
// dictionaries and their copies, "Tvr_cle", "C1_choix.", "formes.txt",
// "variables.txt", "plan.txt") and files that several runs append to (the
// report, "&rapconv.tvr") are inputs, not sealed.
// Files of the program folder are never sealed.
//
// The record I/O calls note_written() when it closes a file it wrote and
// check_before_read() before the first byte it reads of a file it did not
// write; the stage frame calls begin_analysis() for Tvr_A1 and
// record_written() just before the success marker, so a stage that stops or
// is killed records no seal (its files then differ from the table, and the
// reader names the step that writes them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io::seal {

// One line of the table.
struct Entry {
    std::string analysis;  // identity of the analysis that wrote it
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    std::string writer;  // code of the stage that wrote it last ("B2")
    std::string name;    // path under the corpus folder: "A0_STC", "&&_0/B2_donn.1"
    // The group of seals of the files its writer read to make it (a key of
    // Table::groups); empty for a file sealed before groups were recorded.
    std::string basis;
};

// A file that a stage read, as the table sealed it when it was read.
struct Read {
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    std::string writer;
    std::string name;
};

struct Table {
    std::string analysis;  // the current analysis
    std::vector<Entry> entries;
    // The analysis before it and its seals as step A began again: while
    // every file that the current analysis wrote again is byte for byte as
    // the earlier one's (`same`), the earlier analysis's files are the
    // current one's. Files sealed with a basis do not depend on it; it
    // judges those of tables written before bases were recorded.
    std::string previous;
    bool same = false;
    std::vector<Entry> before;
    // What each file was made from: a basis names a group of the seals of
    // the files read (its key is a hash of them).
    std::map<std::string, std::vector<Read>> groups;

    const Entry* find(std::string_view name) const;  // case ignored
    // Whether a file recorded under `analysis` belongs to the current one.
    bool current(std::string_view analysis) const;
    // Whether the file of that line is of the analysis now in the folder:
    // every file it was made from is, as far as the table still records
    // it, sealed now as it was when read, and stands in turn (however many
    // runs came between, whichever analysis wrote it). A file sealed
    // without a basis is judged by its analysis.
    bool stands(const Entry& entry) const;
};

// The table's text and its reading; nullopt for a text that is not one.
std::string table_text(const Table& table);
std::optional<Table> parse_table(std::string_view text);

// XXH3 64 of the file's bytes and its size; false when it cannot be read.
bool hash_file(const std::string& path, std::int64_t& size, std::uint64_t& hash);

// Where a file's seal lies: the corpus folder that holds it (the folder of
// the file, or the parent of an "&&_" sub-folder) and its name there.
struct Place {
    std::string root;  // ends with "/" unless empty (the current folder)
    std::string name;  // "A0_STC", "&&_0/B2_donn.1"
};
Place place_of(const std::string& path);

// Whether a file of that name under the corpus folder is sealed (case
// ignored): every file a stage writes there but the inputs above.
bool is_sealed_name(std::string_view name);

// Whether a result file of that name writes the folder it lies in
// ("B3_arbre." + k, on its second line): its bytes differ once the corpus
// folder is copied, moved or renamed, though the analysis is the same. It is
// left out when two runs' results of steps A and B are compared; the rest
// of it follows from the classification that "B3_rcdh." and "B3_cdh." hold,
// which are compared.
bool names_its_folder(std::string_view name);

// A new analysis of the corpus folder (Tvr_A1, at its start): the table
// gets a new identity; the seals of earlier files stay, under the old one.
// Nothing for a corpus folder that is the program folder.
void begin_analysis(const std::string& corpus_folder);

// The hash of a file fed as its writer writes it, from its first byte on:
// the same value as hash_file() of the whole file, without reading it again.
class StreamHash {
public:
    StreamHash();
    ~StreamHash();
    StreamHash(const StreamHash&) = delete;
    StreamHash& operator=(const StreamHash&) = delete;
    void reset();
    void update(const char* bytes, std::size_t n);
    std::uint64_t digest() const;

private:
    void* state_;
};

// What the writer of a file knows of its whole content as it closes it.
struct KnownHash {
    std::int64_t size = 0;
    std::uint64_t hash = 0;
};

// A file this process wrote and closed (with its hash when the writer fed
// it every byte of the file); a file it renamed.
void note_written(const std::string& path, const KnownHash* known = nullptr);
void note_renamed(const std::string& from, const std::string& to);
// A file this process opened to write from its start: until it is closed,
// its bytes are this stage's work, not a sign that the table is older.
void note_emptied(const std::string& path);

// Whether reads of the file must be checked first: it lies under a corpus
// folder that holds a table, has a sealed name, and this process did not
// write it.
bool wants_check(const std::string& path);
// Stops (StageStop) when the file is not recorded in the table, differs
// from its seal, or belongs to another analysis, naming the file and the
// earliest step to run the analysis again from; when the table itself is
// damaged, or of another analysis (none of the files of step A there is as
// it seals it), it names the table and step A.
void check_before_read(const std::string& path);

// The same judgement for a reader outside the stages (the runner, the
// viewer): the table is read afresh at each call, since those programs
// outlive runs. nullopt when the file may be read as this analysis's (a
// sealed, current file; a name that is not sealed; a folder without the
// table), else the message a stage would stop with (Windows-1252, "### "
// first, ending with the step to run the analysis again from).
std::optional<std::string> fault_of(const std::string& path);

// For a reader that judges a treatment by what it was made from (the
// runner, as a run ends): whether the table records the file and it stands
// (Table::stands); nullopt when no readable table is there or the name is
// not sealed.
std::optional<bool> stands_on_its_inputs(const std::string& path);

// For a reader that has judged files by the bytes of what they were made
// from (the runner, once a new analysis wrote steps A and B again as they
// were): seals the files `names` (under the corpus folder, "&&_0/C2_PROFp.x")
// that its table no longer records, a damaged table having lost their
// lines, as made from the files `inputs` as the table seals them now. A
// file the table records is left as it is; false when the table cannot be
// read or written.
bool seal_lost(const std::string& corpus_folder, const std::vector<std::string>& names,
               const std::vector<std::string>& inputs);

// For a file that an earlier version of the stages wrote in an older form
// saying the same (the runner, before a run): writes `bytes` in its place
// and seals them wherever the table sealed the old bytes under its name (its
// line, the earlier analysis's, what other files were made from), so that
// every file made from it stands as before. False, leaving both as they
// were, when the table does not record the file as it is now, or when it
// cannot be written.
bool reseal_in_new_form(const std::string& corpus_folder, const std::string& name, std::string_view bytes);

// Brings the records of handed values of the corpus folder and its analysis
// folders ("A2_val", "&&_0/B1_val") that stages before the mark of the table
// wrote (kSealedMark) to the form the stages write now, each as its seal
// records it: a run that writes the same values again then leaves every
// treatment made from them, and a table deleted later is told. False when
// one cannot be written.
bool bring_records_to_current_form(const std::string& corpus_folder);

// Whether the corpus folder lacks the table that its analysis's stages
// wrote (deleted since): every sealed file is then refused, naming the
// table and step A, whose run writes it again.
bool table_missing(const std::string& corpus_folder);

// Whether the folder of `path` has its table of seals (neither missing nor a
// program folder): a record written there then says it was written under one.
bool table_stands_for(const std::string& path);

// Whether the table records the file as written for the current analysis
// while it is not there: its absence is damage, never an empty input.
bool recorded_but_gone(const std::string& path);

// The step of the stage that the table records as the file's writer; 0
// when no table records it.
char recorded_step(const std::string& path);

// The stage this process runs (its code), from its start: a file of an
// earlier step that it writes again is sealed as soon as it is written.
void begin_stage(std::string_view stage_code);

// Records the seals of the files this process wrote (`stage_code` their
// writer) in their tables, atomically, and forgets them. A failure to write
// a table stops the stage.
void record_written(std::string_view stage_code);

// Forgets what the process noted and cached (the start of a stage run
// in-process, tests).
void reset();

}  // namespace io::seal
