// Tvr_A22: the sort of the work dictionary, the recognition of tool words,
// usual forms and verbs, and the selection of the most frequent forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stages/a/a2/a22_lookup.h"
#include "stages/a/a2/a22_verbs.h"
#include "stages/a/a2/a2_record.h"
#include "stages/common/table_memory.h"

namespace tvr {
class StageContext;
}

namespace a22 {

inline constexpr int kMaxDic1 = 50000;  // records of "A2_dic1" that the sort takes

// Columns 20 wide, read as text.
struct Column20 : std::array<char, 20> {
    operator std::string_view() const { return {data(), size()}; }
};

// A record of the dictionary of forms while the passes run: the fields of
// a2::DicoRecord in fixed columns, so that the whole dictionary is one block.
struct WorkRecord {
    // Read from 4 or 5 columns: well within 32 bits.
    std::int32_t number = 0;
    std::int32_t frequency = 0;
    char type = ' ';
    char key = ' ';
    Column20 reduced;  // 20 columns
    FormBuf raw;       // 30 columns and 2 blanks
};
// The whole dictionary under work: a table of its own (one large page where
// the system has them rather than hundreds of small ones).
using WorkRecords = tvr::TableVector<WorkRecord>;

// Forms at least as frequent as the threshold get the key "X".
struct Selection {
    bool on = false;
    long threshold = 0;
};

// The records of the sorted "A2_dic1" as the first pass takes them: number,
// frequency and raw form read at once, the forms of frequency 0 left out.
// Reading ends at a malformed record; the pass stops where it stood.
struct Dic1 {
    WorkRecords records;
    size_t lines = 0;
    size_t malformed_at = std::string::npos;  // index in records

    // Takes the next record; false when it is malformed.
    bool add(std::string_view line);
};

// First pass over the records read: types by first character, tool words
// of "TVR_MO" (none for reduction type 0), selection; then the stop on a
// malformed record, when there was one.
void tool_word_pass(Dic1& dic1, int type, const Selection& sel, const LookupTable* mo,
                    const SuffixClasses& sfx);
// Second pass: the usual forms of "TVR_FO" among the forms still "a".
void usual_form_pass(std::span<WorkRecord> records, int type, const LookupTable& fo,
                     const SuffixClasses& sfx);
// The verb passes.
void irregular_pass(std::span<WorkRecord> records, int type, const IrregularTables& vi);
void regular_pass(std::span<WorkRecord> records, int type, const RegularTables& vr);

// The stage routines, over the files of the corpus folder. In one run,
// RED_SEL leaves the records it writes to "A2_dic2" in `dic2` and VERBES
// takes them from there rather than reading the file back.
void TRIDIC1(tvr::StageContext& ctx);
void RED_SEL(tvr::StageContext& ctx, std::optional<WorkRecords>* dic2 = nullptr);
void VERBES(tvr::StageContext& ctx, std::optional<WorkRecords>* dic2 = nullptr);
void work(tvr::StageContext& ctx);

// The language tables read from a set folder (ending with "/"), as the stage
// reads them: for the checks of the dictionary sets.
LookupTable load_lookup(const std::string& path, bool fo);
SuffixClasses load_suffixes(const std::string& path);
IrregularTables load_irregular(const std::string& vi_path, const std::string& fvi_path);
RegularTables load_regular(const std::string& svr_path, const std::string& vr_path);

}  // namespace a22
