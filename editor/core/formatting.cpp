/*
 * Turns the text of the size box into a bounded font size, and converts paragraph indents to ruler
 * mark positions and back. The functions are pure arithmetic, and both conversions truncate.
 */
#include "formatting.h"

#include <cctype>
#include <climits>

namespace redigel {

int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long n = 0;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Digits stop accumulating once n reaches INT_MAX, so a long run of them cannot overflow
        // the long long; the clamp follows below.
        if (n < INT_MAX) n = n * 10 + (text[i] - '0');
        digits = true;
        ++i;
    }
    if (!digits) return 0;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(negative ? -n : n);
}

FontSizeChoice FontSizeChange(std::string_view boxText) {
    const int n = leadingNumber(boxText);
    // Text without a number and a typed 0 both end here and change nothing.
    if (n == 0) return {};
    if (n < 0) return {FontSizeChoice::OutOfRange, kMinFontSize};
    if (n > kMaxFontSize) return {FontSizeChoice::OutOfRange, kMaxFontSize};
    return {FontSizeChoice::Apply, n};
}

namespace {

int toPixels(int units) { return static_cast<int>(static_cast<float>(units) * kRulerFactor); }
int toUnits(int pixels) { return static_cast<int>(static_cast<float>(pixels) / kRulerFactor); }

}  // namespace

RulerMarks rulerMarks(const ParagraphIndents& p, int width) {
    // For a first indent of 10, 13.33 truncates to 13 and the mark stands at 15.
    return {toPixels(p.first) + 2, toPixels(p.left + p.first) + 2,
            width - 18 - toPixels(p.right + kRulerGutter)};
}

int firstIndentFromDrop(int markLeft, int halfWidth) { return toUnits(markLeft + halfWidth - kRulerGutter); }

int leftIndentFromDrop(int leftIndLeft, int halfWidth, int firstIndent) {
    // The left indent is relative to the first, so firstIndent must already be the updated value.
    return toUnits(leftIndLeft + halfWidth - kRulerGutter) - firstIndent;
}

int rightIndentFromDrop(int width, int halfWidth, int markLeft) {
    return toUnits(width + halfWidth - markLeft - 14) - 12;
}

}  // namespace redigel
