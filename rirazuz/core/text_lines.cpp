#include "text_lines.h"

#include "run_state.h"

#include "result_names.h"
#include "treatment.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/seal.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace rirazuz {

namespace {

constexpr std::string_view kRelancez = " ; relancez l'analyse depuis l'étape ";

// What tells a file from its next version: a writer replaces it (a new
// inode) or changes its size or date.
struct Empreinte {
    bool la = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::int64_t taille = 0;
    std::int64_t date = 0;  // ns
    bool operator==(const Empreinte&) const = default;
};

Empreinte empreinte(const std::string& chemin) {
    struct stat st {};
    Empreinte e;
    if (::stat(chemin.c_str(), &st) != 0) return e;
    e.la = true;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.taille = static_cast<std::int64_t>(st.st_size);
    e.date = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

// The seals' verdict on a file, kept while neither the file nor the table
// changes: the views read the units file again at each search, and the
// verdict costs a hash of the whole file.
std::optional<std::string> fauteScellee(const std::string& chemin) {
    struct Jugement {
        Empreinte fichier, table;
        std::optional<std::string> faute;
    };
    static std::mutex garde;
    static std::map<std::string, Jugement> jugements;
    const io::seal::Place lieu = io::seal::place_of(chemin);
    const Empreinte fichier = empreinte(chemin);
    const Empreinte table = empreinte(fsx::resolve(lieu.root + std::string(tvr::protocol::results::kSeals)));
    {
        const std::lock_guard<std::mutex> verrou(garde);
        const auto it = jugements.find(chemin);
        if (it != jugements.end() && it->second.fichier == fichier && it->second.table == table)
            return it->second.faute;
    }
    std::optional<std::string> faute = io::seal::fault_of(chemin);
    const std::lock_guard<std::mutex> verrou(garde);
    jugements[chemin] = Jugement{fichier, table, faute};
    return faute;
}

// The seals' judgement of a file read whole (`bytes`).
std::string refusLu(const std::string& path, std::string_view bytes) {
    // Their table lies by the corpus folder: the path is made whole, and
    // spelt as the folder spells the file.
    std::string chemin = fsx::resolve(path);
    if (chemin.empty() || chemin.front() != '/') chemin = fsx::join(fsx::current_directory(), chemin);
    const std::optional<std::string> faute = fauteScellee(chemin);
    if (!faute) return {};
    // A run of the corpus rewrites its results and their seals one after
    // the other: a file that the seals refuse meanwhile is on its way, not
    // another analysis's.
    if (analyseEnCours(io::seal::place_of(chemin).root)) return raisonAnalyseEnCours();
    // The default tree that the viewer itself writes for a cross-sort
    // without one: no stage wrote it, and it holds no result.
    if (fsx::file_name(chemin).rfind(noms::kDendrogramme, 0) == 0 && bytes == texteDendroParDefaut()) return {};
    std::string_view mots = *faute;
    if (mots.substr(0, 4) == "### ") mots.remove_prefix(4);
    // The French words are in the code page, the path in the file system's
    // UTF-8: each byte no part of a UTF-8 character is read in the code page.
    return cp1252::valid_utf8(mots);
}

}  // namespace

std::optional<std::string> readBytes(const std::string& path) {
    fsx::FileRead read = fsx::read_file(path);
    if (!read.ok() || !refusLu(path, read.bytes).empty() || !defautTexte(read.bytes).empty()) return std::nullopt;
    return std::move(read.bytes);
}

std::string refusSceau(const std::string& path) {
    // Read first: a FIFO or a folder in its place is refused by the read,
    // without waiting for a writer.
    const fsx::FileRead read = fsx::read_file(path);
    return read.ok() ? refusLu(path, read.bytes) : std::string();
}

bool estRefusSceau(std::string_view raison) {
    const std::size_t p = raison.rfind(kRelancez);
    return p != std::string_view::npos && p + kRelancez.size() + 1 == raison.size();
}

bool texteUtf16(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
    // Without its mark: a NUL byte beside nearly every character, all on
    // one side.
    std::size_t pairs = 0, impairs = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 ? impairs : pairs);
    const std::size_t moitie = bytes.size() / 2;
    return moitie > 0 && std::max(pairs, impairs) * 10 >= moitie * 9 &&
           std::min(pairs, impairs) * 10 <= moitie;
}

std::string defautTexte(std::string_view bytes) {
    // UTF-16 first: its line ends hold a NUL byte, which would pass for a
    // file cut short or for damage.
    if (texteUtf16(bytes)) return "fichier endommagé, réenregistré en UTF-16";
    if (bytes.find('\0') != std::string_view::npos) return "fichier endommagé, octets nuls";
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    // The stages write folder and file names as the file system's own bytes
    // (UTF-8): a line's part from its first "/" on is left out of the count.
    std::size_t caracteres = 0, autres = 0;
    for (std::size_t debut = 0; debut < bytes.size();) {
        std::size_t fin = bytes.find('\n', debut);
        if (fin == std::string_view::npos) fin = bytes.size();
        const std::string_view ligne = bytes.substr(debut, fin - debut);
        const cp1252::Utf8Census c = cp1252::census_utf8(ligne.substr(0, ligne.find('/')));
        caracteres += c.characters;
        autres += c.invalid;
        debut = fin + 1;
    }
    if (bom || (caracteres > 0 && cp1252::reads_as_utf8(caracteres, autres, bom)))
        return "fichier endommagé, réenregistré en UTF-8";
    return {};
}

std::string raisonIllisible(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (read.unreadable()) return fsx::read_fault_reason(read);
    if (!read.ok()) return {};
    if (std::string r = refusLu(path, read.bytes); !r.empty()) return r;
    return defautTexte(read.bytes);
}

std::string raisonLecture(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (!read.ok()) return fsx::read_fault_reason(read);
    if (std::string r = refusLu(path, read.bytes); !r.empty()) return r;
    return defautTexte(read.bytes);
}

std::string nomFichier(const std::string& path) { return fsx::file_name(fsx::resolve(path)); }

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first < 1 || first > line.size() || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

std::string_view columnsFrom(std::string_view line, std::size_t first) {
    if (first < 1 || first > line.size()) return {};
    return line.substr(first - 1);
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<long long> parseInteger(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(fsx::resolve(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

}  // namespace rirazuz
