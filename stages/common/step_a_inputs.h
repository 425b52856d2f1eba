// What step A reads beside the corpus and its plan: the dictionary set of
// the program folder and the categorical keys of the corpus folder. The
// runner notes each in the analysis folder once the stages that read it
// have ended well, so that a later run without step A, and the summaries,
// know what the results of step A were made with. Each record carries a
// check of its own bytes: a record cut short or changed is told as damaged,
// never read as a set or as keys.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tvr::step_a_inputs {

// The records, in the analysis folder ("&&_0").
inline constexpr std::string_view kDictionaries = "Tvr_dictionnaires_A";  // the language of the set
inline constexpr std::string_view kKeys = "Tvr_cle_A";                    // the key list "Tvr_cle" as read

struct Record {
    enum State { Absent, Whole, Damaged } state = Absent;
    std::string content;  // what was noted (Windows-1252), when whole
    bool earlierForm = false;  // a dictionary record without its check
    std::string unreadable;    // why a record that is there cannot be read (Damaged), UTF-8
};

// Replaces the record `name` of `analysisFolder` with `content` and its
// check, unless it holds them already; false when it cannot be written.
bool write(const std::string& analysisFolder, std::string_view name, std::string_view content);

// Reads the record `name` of `analysisFolder`. A dictionary record written
// before records carried their check (one line: a language) is whole when
// its line is ended and holds letters only.
Record read(const std::string& analysisFolder, std::string_view name);

// The value of each category of a key list as the stages read it: the code
// in column 1, the value in columns 2-3 (a code absent has value 0), up to
// the line that begins with "$".
std::map<char, int> keyValues(std::string_view keyList);

// The label of a category in a key list (from column 5, up to a
// parenthesised remark, blanks trimmed); the code itself when it has none.
std::string keyLabel(std::string_view keyList, char code);

}  // namespace tvr::step_a_inputs
