// The two modes of the text area, which decide how files are read and
// written, and the rule that takes the mode from a file name; the caption
// and the caret texts of the main window.
#pragma once

#include <optional>
#include <string>

namespace redigel {

enum class TextMode { Plain, Rich };

// The mode for a file name: taken from its last "."; a name without "."
// keeps the mode in force (nullopt); a part from the last "." that holds
// ".TXT" or ".txt" (exactly these) gives plain text, any other rich text.
// Only the name part of a path counts, not its folders.
std::optional<TextMode> modeForName(const std::string& path);

// The mode after the rule: the rule's, or `current` for a name without ".".
TextMode applyExtensionRule(const std::string& path, TextMode current);

// The form a file is read in: rich text when its bytes are RTF and its
// name does not say plain text (the extension rule gives plain); plain
// text otherwise, whatever the name.
TextMode modeForOpening(const std::string& path, bool bytesAreRtf);

// The form a document is saved in under a name: rich text under ".rtf",
// plain text under a ".txt" (either ignoring case); under any other name
// `current` (the filter chosen in the dialog, else the document's own), so
// that a corpus opened as plain text is never turned into RTF by its
// extension.
TextMode modeForSaving(const std::string& path, TextMode current);

// The window caption: the name part of the document's name, " - ", the
// program's title.
std::string captionFor(const std::string& nomFichier, const std::string& title);

// Panel 1 of the status bar: two blanks, the line counted from 1, " : ",
// the column counted from 0.
std::string caretPanelText(int line, int column);

// Whether `path` names a plan of Tavelor: a ".pl" file (ignoring case)
// that is no plan's trace ("TVR_t_" + the plan's name), which the stages
// write and nothing else keeps in the list of plans.
bool isPlanFile(const std::string& path);

// The question of a save over the plan `path` deleted since the editor read
// or wrote it: by "Supprimer" of the list of plans, in another window or
// program, which took it out of that list. Written again, it would come back
// unlisted.
std::string deletedPlanQuestion(const std::string& path);

}  // namespace redigel
