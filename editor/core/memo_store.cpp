/*
 * Keeps a list of text entries in a file that is read afresh for each lookup, with ouvert_, set by
 * ouvrir, deciding whether the other methods touch the file at all.
 */
#include "memo_store.h"

#include "text_files.h"

#include "platform/files.h"

#include <algorithm>

namespace redigel {

bool MemoStore::ouvrir() {
    if (!fsx::is_file(chemin_) && !fsx::replace_file(chemin_, {})) {
        ouvert_ = false;
        return false;
    }
    ouvert_ = readFileBytes(chemin_).has_value();
    return ouvert_;
}

std::vector<std::string> MemoStore::charger() const {
    std::vector<std::string> entrees;
    if (!ouvert_) return entrees;
    std::optional<std::string> octets = readFileBytes(chemin_);
    if (!octets || octets->empty()) return entrees;
    std::string& t = *octets;
    // The file ends with a line end, which closes the last entry.
    if (t.back() == '\n') t.pop_back();
    // One line end is dropped, not more: "a\r\n\r\n" still gives "a" and an empty entry.
    if (!t.empty() && t.back() == '\r') t.pop_back();
    std::string ligne;
    // i goes up to t.size() itself, so that the last entry, whose line end is gone, is pushed too.
    for (std::size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '\n' || t[i] == '\r') {
            entrees.push_back(ligne);
            ligne.clear();
            // The LF of a CR LF pair is stepped over, or it would add an empty entry.
            if (i < t.size() && t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            continue;
        }
        ligne += t[i];
    }
    return entrees;
}

bool MemoStore::contient(const std::string& entree) const {
    const std::vector<std::string> e = charger();
    return std::find(e.begin(), e.end(), entree) != e.end();
}

bool MemoStore::ajouter(const std::string& entree) {
    if (!ouvert_ || contient(entree)) return false;
    return fsx::append_file(chemin_, entree + "\n");
}

bool MemoStore::reecrire(const std::vector<std::string>& entrees) {
    if (!ouvert_) return false;
    std::string t;
    for (const std::string& e : entrees) t += e + "\r\n";
    return fsx::replace_file(chemin_, t);
}

}  // namespace redigel
