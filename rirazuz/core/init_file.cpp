#include "init_file.h"

#include "text_lines.h"

#include "platform/file_read.h"

namespace rirazuz {

namespace {

std::string raisonLue(const fsx::FileRead& read) {
    if (read.unreadable()) return fsx::read_fault_reason(read);
    if (read.ok() && texteUtf16(read.bytes)) return "fichier endommagé, réenregistré en UTF-16";
    if (read.ok() && read.bytes.find('\0') != std::string::npos) return "fichier endommagé, octets nuls";
    return {};
}

// An editor may save the file again in UTF-8 with its byte-order mark: the
// lines are the same UTF-8 paths without it.
std::string_view sansMarque(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

}  // namespace

std::optional<InitTxt> LireInit(const std::string& path) {
    // Its folder and file names are the file system's bytes (UTF-8): only
    // NUL bytes tell a file the main program did not write.
    const fsx::FileRead read = fsx::read_file(path);
    if (!read.ok() || !raisonLue(read).empty()) return std::nullopt;
    return LireInitTexte(read.bytes);
}

std::optional<std::string> initDeHexadecimal(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto chiffre = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int fort = chiffre(hex[i]);
        const int faible = chiffre(hex[i + 1]);
        if (fort < 0 || faible < 0) return std::nullopt;
        bytes += static_cast<char>(fort * 16 + faible);
    }
    return bytes;
}

std::optional<InitTxt> LireInitTexte(std::string_view texte) {
    if (texteUtf16(texte) || texte.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string_view bytes = sansMarque(texte);
    const std::vector<std::string> lines = splitLines(bytes);
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    InitTxt init;
    init.vide = bytes.empty();
    init.dossierAnalyse = line(0);
    init.identifiant = line(1);
    if (lines.size() > 2 && !lines[2].empty()) init.codeTraitement = lines[2][0];
    init.fichierCorpus = line(3);
    init.fichierPlan = line(4);
    return init;
}

std::string raisonInit(const std::string& path) { return raisonLue(fsx::read_file(path)); }

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace rirazuz
