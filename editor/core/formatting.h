// The formatting rules of the main window: the font size typed into the
// size box, and the arithmetic of the ruler and its three indent marks.
#pragma once

#include <string_view>

namespace redigel {

inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 1638;

// The whole number at the start of a text ("12pt" is 12, "-3" is -3); a
// text that does not begin with a number reads 0.
int leadingNumber(std::string_view text);

// What a size typed into the size box does.
struct FontSizeChoice {
    enum Kind { Nothing, Apply, OutOfRange } kind = Nothing;
    // Apply: the size in points; OutOfRange: the value put back into the box
    // (1 or 1638), which is then applied in its turn.
    int size = 0;
};
FontSizeChoice FontSizeChange(std::string_view boxText);

// Paragraph indents as the ruler knows them, in points: `first` for the
// first line, `left` for the other lines relative to `first`, `right` from
// the right edge.
struct ParagraphIndents {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const ParagraphIndents&) const = default;
};

// One indent point is 4/3 of a ruler pixel, as the single-precision value
// nearest 4/3; every conversion truncates toward zero. The gutter is 6 px.
inline constexpr float kRulerFactor = 1.3333334f;
inline constexpr int kRulerGutter = 6;

// Where the marks stand for the indents of the caret's paragraph.
struct RulerMarks {
    int firstInd = 0;  // left edge of FirstInd
    int leftInd = 0;   // left edge of LeftInd
    int rightInd = 0;  // left edge of RightInd
    bool operator==(const RulerMarks&) const = default;
};
RulerMarks rulerMarks(const ParagraphIndents& indents, int rulerClientWidth);

// The indents when a mark is dropped with its left edge at `markLeft`;
// `halfWidth` is half the mark's width. Dropping FirstInd sets the first
// indent and then the left one as dropping LeftInd does.
int firstIndentFromDrop(int markLeft, int halfWidth);
int leftIndentFromDrop(int leftIndLeft, int halfWidth, int firstIndent);
int rightIndentFromDrop(int rulerClientWidth, int halfWidth, int markLeft);

}  // namespace redigel
