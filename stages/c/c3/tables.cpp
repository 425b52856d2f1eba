/*
 * Turns the key columns of a dictionary row into a plot code and builds the fixed-width labels of
 * rows and columns. The code from row_code, which falls back on category_group, is what row_label
 * shortens to one digit.
 */
#include "stages/c/c3/tables.h"

#include <algorithm>

#include "stages/common/stage.h"

namespace c3 {

int category_group(char key) {
    if (key < '0' || key > '9') return 0;
    static constexpr std::array<int, 10> kGroup{0, 1, 2, 2, 2, 2, 3, 4, 5, 6};
    return kGroup[static_cast<std::size_t>(key - '0')];
}

int row_code(char type, char class_code, int level, char category_key) {
    const bool analysed_type = type == ' ' || type == 'a';
    // Key level 9 gives 9 and level 0 gives 18, so keyed words stay above the codes 0 to 7 of the
    // others.
    if (analysed_type) return class_code != ' ' ? 18 - level : 0;
    const int group = category_group(category_key);
    if (type == 'r' && group == 0) return 7;
    return group;
}

std::string row_label(std::string_view word, char class_code, int code) {
    if (!word.empty() && word.front() == '*') return tvr::padded(word, kLabelLength);
    const char shown = class_code == ' ' ? 'Z' : class_code;
    int digit = std::min(code, 9);
    // Codes 10 to 18 already show as 9; an unkeyed word with code 0 also gets 9, hence "Z9_".
    if (shown == 'Z' && code == 0) digit = 9;
    std::string label;
    label += shown;
    label += static_cast<char>('0' + digit);
    label += '_';
    label += tvr::padded(word, 16);
    return tvr::padded(label, kLabelLength);
}

std::string column_label(int k) {
    std::string label = "#";
    label += static_cast<char>('0' + (k / 10) % 10);
    label += static_cast<char>('0' + k % 10);
    return tvr::padded(label, kLabelLength);
}

}  // namespace c3
