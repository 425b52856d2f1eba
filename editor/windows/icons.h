// The pictures of the editor's tool buttons, drawn at start so that no
// picture file has to be shipped.
#pragma once

#include <QIcon>

namespace redigel::icons {

enum class Picture {
    New,
    Open,
    Save,
    Print,
    Merge,
    Undo,
    Cut,
    Copy,
    Paste,
    Font,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Check,
    NextError,
    PreviousStar,
    NextStar,
    Memo,
    StarredWords,
    Cross,
    FindReplace,
    Report,
    Back,
};

QIcon icon(Picture picture);

}  // namespace redigel::icons
