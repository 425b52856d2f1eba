#include "file_modes.h"

#include "command_line.h"

namespace redigel {

std::optional<TextMode> modeForName(const std::string& path) {
    const std::string name = namePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string ext = name.substr(dot);
    if (ext.find(".TXT") != std::string::npos || ext.find(".txt") != std::string::npos)
        return TextMode::Plain;
    return TextMode::Rich;
}

TextMode applyExtensionRule(const std::string& path, TextMode current) {
    return modeForName(path).value_or(current);
}

std::string captionFor(const std::string& nomFichier, const std::string& title) {
    return namePart(nomFichier) + " - " + title;
}

std::string caretPanelText(int line, int column) {
    return "  " + std::to_string(line + 1) + " : " + std::to_string(column);
}

}  // namespace redigel
