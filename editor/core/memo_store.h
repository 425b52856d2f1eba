// A memo list of the editor: a text file of entries, one per line, in the
// folder where the editor started ("memo_phraseetoil", "memo_motetoil",
// "memo_autres"). Entries are Windows-1252 bytes; an entry is added with a
// line feed after it, a list rewritten after a deletion gets CR LF ends;
// a reader takes CR, LF or both as a line end.
#pragma once

#include <string>
#include <vector>

namespace redigel {

class MemoStore {
public:
    explicit MemoStore(std::string chemin) : chemin_(std::move(chemin)) {}

    const std::string& chemin() const { return chemin_; }
    // Creates the file when it is missing. False (the list is then inert:
    // nothing is read or written) when it can be neither created nor read.
    bool ouvrir();
    bool inerte() const { return !ouvert_; }

    // The entries of the file, in its order.
    std::vector<std::string> charger() const;
    // Whether an entry stands in the file as a whole line.
    bool contient(const std::string& entree) const;
    // Appends the entry and a line feed unless it stands there already;
    // true when it was appended.
    bool ajouter(const std::string& entree);
    // Rewrites the file with these entries, each followed by CR LF. False
    // when it cannot be written (the file is then as it was).
    bool reecrire(const std::vector<std::string>& entrees);

private:
    std::string chemin_;
    bool ouvert_ = false;
};

}  // namespace redigel
