/*
 * Keeps small text records in a folder, each ended by a hash line, and tells a whole record from
 * an absent or a damaged one. write() adds the check line and replaces the file only when its
 * bytes would differ. read() computes the check again over the bytes before it and hands the
 * content out when both agree, or when a dictionary record passes as the earlier form. The key
 * functions work on the text of a key list, which they walk with lineAt() up to the line that
 * begins with "$".
 */
#include "step_a_inputs.h"

#include "platform/file_read.h"
#include "platform/files.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cinttypes>
#include <cstdio>

namespace tvr::step_a_inputs {

namespace {

// The last line of a record: "#" and 16 hexadecimal digits of the XXH3 of
// the bytes before it.
constexpr std::size_t kCheckLine = 1 + 16 + 2;

std::string checkLine(std::string_view content) {
    char text[32];
    // The zero padding keeps the line at 19 bytes for every hash, the fixed length that read()
    // cuts off the end.
    std::snprintf(text, sizeof text, "#%016" PRIx64 "\r\n", static_cast<std::uint64_t>(XXH3_64bits(content.data(), content.size())));
    return text;
}

// A record of one ended line of letters: what a dictionary record was
// before it carried its check.
bool earlierDictionaryRecord(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == 0 || end == std::string_view::npos) return false;
    // What follows the letters must be exactly one line end, so a second line or a stray byte
    // refuses the record.
    if (bytes.substr(end) != "\r\n" && bytes.substr(end) != "\n") return false;
    for (const char c : bytes.substr(0, end)) {
        const auto u = static_cast<unsigned char>(c);
        // In Windows-1252 the accented letters run from 0xC0 to 0xFF, broken only by the
        // multiplication sign 0xD7 and the division sign 0xF7.
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
        if (!letter) return false;
    }
    return true;
}

std::string_view lineAt(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // At the last line the position becomes the size of the text, which ends the callers' loops.
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool write(const std::string& analysisFolder, std::string_view name, std::string_view content) {
    std::string text(content);
    // The check must start on a line of its own, so read() returns unended content with this line
    // end added.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += checkLine(text);
    // A record that says the same already is left as it is: a run with
    // nothing new to note writes nothing.
    const std::string path = fsx::join(analysisFolder, name);
    if (const fsx::FileRead there = fsx::read_file(path); there.ok() && there.bytes == text) return true;
    return fsx::replace_file(path, text);
}

Record read(const std::string& analysisFolder, std::string_view name) {
    Record r;
    const fsx::FileRead file = fsx::read_file(fsx::join(analysisFolder, name));
    if (file.fault == fsx::ReadFault::Absent) return r;
    r.state = Record::Damaged;
    if (!file.ok()) {
        r.unreadable = fsx::read_fault_reason(file);
        return r;
    }
    const std::string_view bytes = file.bytes;
    if (bytes.size() >= kCheckLine && (bytes.size() == kCheckLine || bytes[bytes.size() - kCheckLine - 1] == '\n')) {
        const std::string_view content = bytes.substr(0, bytes.size() - kCheckLine);
        if (bytes.substr(content.size()) == checkLine(content)) {
            r.state = Record::Whole;
            r.content = std::string(content);
            return r;
        }
    }
    if (name == kDictionaries && earlierDictionaryRecord(bytes)) {
        r.state = Record::Whole;
        r.content = std::string(bytes);
        r.earlierForm = true;
    }
    return r;
}

std::map<char, int> keyValues(std::string_view keyList) {
    std::map<char, int> values;
    for (std::size_t at = 0; at < keyList.size();) {
        const std::string_view line = lineAt(keyList, at);
        if (!line.empty() && line[0] == '$') break;
        if (line.empty()) continue;
        int value = 0;
        // Columns 2-3 may hold a blank: "A12" gives 12 and "A 5" gives 5. A line of the code alone
        // gives 0, and a repeated code keeps its last value.
        for (const char c : line.substr(1, 2))
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        values[line[0]] = value;
    }
    return values;
}

std::string keyLabel(std::string_view keyList, char code) {
    for (std::size_t at = 0; at < keyList.size();) {
        const std::string_view line = lineAt(keyList, at);
        if (!line.empty() && line[0] == '$') break;
        if (line.empty() || line[0] != code || line.size() <= 4) continue;
        std::string_view label = line.substr(4);
        label = label.substr(0, label.find('('));
        while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
        while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
        if (!label.empty()) return std::string(label);
    }
    return std::string(1, code);
}

}  // namespace tvr::step_a_inputs
