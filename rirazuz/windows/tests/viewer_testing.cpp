/*
 * Reads the list grid for the viewer tests and rewrites the corpus folder's "Tvr_sceaux" after a
 * test has changed result files. Both sealing methods parse the table, alter entries in memory and
 * write the whole table back. One hashes a file afresh; the other copies seals between treatments.
 */
#include "viewer_testing.h"

#include <QTableWidget>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "stages/common/seal.h"
#include "tests/support/temp_folder.h"

std::vector<std::string> Visionneuse::colonne(int c) const {
    std::vector<std::string> v;
    auto* grille = findControl<QTableWidget>(liste(), "Grille");
    for (int r = 0; r < grille->rowCount(); ++r) v.push_back(grille->item(r, c)->text().toStdString());
    return v;
}

void Visionneuse::resceller(const std::string& nom) const {
    std::string texte;
    {
        // The inner block closes this stream before the same file is truncated and rewritten
        // below.
        std::ifstream in(corpus + "Tvr_sceaux", std::ios::binary);
        texte = tvr::testing::readAll(in);
    }
    std::optional<io::seal::Table> table = io::seal::parse_table(texte);
    ASSERT_TRUE(table);
    bool trouve = false;
    for (io::seal::Entry& e : table->entries)
        if (e.name == nom) {
            ASSERT_TRUE(io::seal::hash_file(corpus + nom, e.size, e.hash));
            trouve = true;
        }
    // An unknown name fails here, before the write, so the table on disk stays as it was.
    ASSERT_TRUE(trouve) << nom;
    std::ofstream(corpus + "Tvr_sceaux", std::ios::binary | std::ios::trunc) << io::seal::table_text(*table);
}

void Visionneuse::scellerCommeRelance(const std::string& depuis, const std::string& vers) const {
    std::string texte;
    {
        std::ifstream in(corpus + "Tvr_sceaux", std::ios::binary);
        texte = tvr::testing::readAll(in);
    }
    std::optional<io::seal::Table> table = io::seal::parse_table(texte);
    if (!table) return;
    // Each file of `vers` takes the seal of its `depuis` namesake, whose
    // bytes the test copied over it, as the run that writes it records it.
    for (io::seal::Entry& e : table->entries) {
        if (e.name.size() <= vers.size() || !e.name.ends_with("." + vers)) continue;
        // The dot stays in the prefix: with `vers` "112" and `depuis` "111", "C3_AFC.112" looks up
        // "C3_AFC.111".
        const io::seal::Entry* source = table->find(e.name.substr(0, e.name.size() - vers.size()) + depuis);
        if (source == nullptr) continue;
        // Saved first, since the assignment also overwrites the name with the source's.
        const std::string nom = e.name;
        e = *source;
        e.name = nom;
    }
    std::ofstream(corpus + "Tvr_sceaux", std::ios::binary | std::ios::trunc) << io::seal::table_text(*table);
}
