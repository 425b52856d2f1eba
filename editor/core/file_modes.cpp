/*
 * Picks plain or rich text from a file's name and content, and builds the texts shown for a
 * document. The functions keep no state: the mode in force goes in as an argument and the result
 * comes back. Opening builds on modeForName, while saving applies a stricter rule of its own.
 */
#include "file_modes.h"

#include "command_line.h"

#include "platform/files.h"
#include "stages/common/protocol.h"

#include <cctype>

namespace redigel {

std::optional<TextMode> modeForName(const std::string& path) {
    const std::string name = namePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string ext = name.substr(dot);
    // A search, not an equality: ".txtold" is plain too, while ".Txt" falls through to rich.
    if (ext.find(".TXT") != std::string::npos || ext.find(".txt") != std::string::npos)
        return TextMode::Plain;
    return TextMode::Rich;
}

TextMode applyExtensionRule(const std::string& path, TextMode current) {
    return modeForName(path).value_or(current);
}

TextMode modeForOpening(const std::string& path, bool bytesAreRtf) {
    if (!bytesAreRtf) return TextMode::Plain;
    // An RTF file whose name has no dot gives nullopt, which differs from Plain, so it opens as
    // rich text.
    return modeForName(path) == TextMode::Plain ? TextMode::Plain : TextMode::Rich;
}

TextMode modeForSaving(const std::string& path, TextMode current) {
    const std::string name = namePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return current;
    std::string ext = name.substr(dot);
    // The cast matters: std::tolower is undefined for negative char values, which accented bytes
    // can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".rtf") return TextMode::Rich;
    if (ext == ".txt") return TextMode::Plain;
    return current;
}

std::string captionFor(const std::string& nomFichier, const std::string& title) {
    return namePart(nomFichier) + " - " + title;
}

std::string caretPanelText(int line, int column) {
    return "  " + std::to_string(line + 1) + " : " + std::to_string(column);
}

bool isPlanFile(const std::string& path) {
    const std::string name = namePart(path);
    const std::string_view trace = tvr::protocol::kTracePrefix;
    // A name that is only ".pl" is refused, since something must precede the extension.
    if (name.size() <= 3 || !fsx::same_name_ignoring_case(std::string_view(name).substr(name.size() - 3), ".pl"))
        return false;
    // The trace test also ignores case, and a name shorter than the prefix cannot be a trace.
    return !(name.size() >= trace.size() && fsx::same_name_ignoring_case(std::string_view(name).substr(0, trace.size()), trace));
}

std::string deletedPlanQuestion(const std::string& path) {
    return "Le plan d'analyse « " + namePart(path) +
           " » a été supprimé par une autre fenêtre ou un autre programme depuis son ouverture.\n\n"
           "L'enregistrer de nouveau, avec ce texte ?\n"
           "Non : il reste supprimé, et le texte reste dans l'éditeur sans être enregistré.";
}

}  // namespace redigel
