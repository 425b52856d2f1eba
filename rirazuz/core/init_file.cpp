#include "init_file.h"

#include "text_lines.h"

namespace rirazuz {

std::optional<InitTxt> LireInit(const std::string& path) {
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines = splitLines(*bytes);
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    InitTxt init;
    init.dossierAnalyse = line(0);
    init.identifiant = line(1);
    if (lines.size() > 2 && !lines[2].empty()) init.codeTraitement = lines[2][0];
    init.fichierCorpus = line(3);
    init.fichierPlan = line(4);
    return init;
}

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace rirazuz
