/*
 * Turns the bytes of a "D1_UCE." file into a corpus in one pass. Headers open a u.c.i. and the
 * units after them are attached to it, each with a copy of the heading built from that header. The
 * list by score is made once the last record is in.
 */
#include "corpus_loader.h"

#include "platform/file_read.h"
#include "stages/common/uce_records.h"

#include <sstream>

namespace {

// "uci n°" in the file's code page.
const std::string kEnteteUci = "uci n\xB0";

}  // namespace

ChargementCorpus ChargerCorpus(const std::string& chemin, const std::function<void(int)>& progression) {
    ChargementCorpus r;
    // Read whole first, so that a read error anywhere is said, not taken
    // for the end of the units.
    fsx::FileRead fichier = fsx::read_file(chemin);
    if (!fichier.ok()) {
        if (fichier.unreadable()) r.illisible = fsx::read_fault_reason(fichier);
        return r;
    }
    // Taken before the bytes are moved into the stream, which leaves the buffer's size
    // unspecified.
    const std::int64_t taille = static_cast<std::int64_t>(fichier.bytes.size());
    std::istringstream in(std::move(fichier.bytes));

    auto corpus = std::make_shared<TCorpusUce>();
    tvr::UceRecordReader lecteur(in, tvr::UceLayout::Corpus);
    tvr::UceRecord rec;
    std::string entete;
    TUci* uci = nullptr;
    std::int64_t lu = 0;
    int dernierPourcent = -1;
    while (lecteur.next(rec)) {
        lu += static_cast<std::int64_t>(rec.line.size());
        if (progression && taille > 0) {
            const int p = static_cast<int>(lu * 100 / taille);
            if (p != dernierPourcent) progression(dernierPourcent = p);
        }
        // An empty record counts towards progress but not as unreadable.
        if (rec.line.empty()) continue;
        if (rec.is_header()) {
            tvr::UciHeader h;
            if (!tvr::parse_uci_header(rec.line, h)) {
                ++r.enregistrementsIllisibles;
                continue;
            }
            // Appending to a deque moves no element, so the address kept in uci holds while later
            // headers are added.
            TUci& u = corpus->listeUci.emplace_back();
            u.numero = h.number;
            u.premierMotEtoile = "*" + std::string(h.key) + " ";
            for (std::string_view w : h.starred) u.motsEtoiles.emplace_back(w);
            if (h.class_mark != 0) {
                std::string mark = tvr::class_mark_text(h.class_mark);
                u.motsEtoiles.push_back(mark.substr(1));  // without its leading blank
            }
            u.valeurK = h.class_mark;
            // The reader's offset counts from 0 and debut from 1: a header at the file's start
            // gets 1.
            u.debut = rec.offset + 1;
            u.fin = rec.end;
            // premierMotEtoile already ends in a blank, hence two blanks after it: "3 *7  *sexe_1
            // ".
            entete = kEnteteUci + std::to_string(u.numero) + " " + u.premierMotEtoile + " ";
            for (const std::string& w : u.motsEtoiles) entete += w + " ";
            uci = &u;
            continue;
        }
        tvr::UceLine l;
        if (!tvr::parse_uce_line(rec.line, tvr::UceLayout::Corpus, l)) {
            ++r.enregistrementsIllisibles;
            continue;
        }
        if (!uci) {
            // A unit before any u.c.i. header: it is kept under an unnamed u.c.i.
            uci = &corpus->listeUci.emplace_back();
            // Number 0 and an empty first word, with the same two blanks.
            entete = kEnteteUci + "0  ";
        }
        TUce& e = corpus->nouvelleUce();
        e.numero = l.uce;
        e.classe = l.cls;
        e.khi2 = l.score;
        e.debut = rec.offset + 1;
        e.fin = rec.end;
        // substr throws when its start lies past the end, so a shorter record gets an empty text.
        e.texte = rec.line.size() > 12 ? rec.line.substr(12) : std::string();
        e.entete = entete;
        uci->listeUce.push_back(&e);
    }
    corpus->trierParKhi2();
    // Sent here when the loop stopped short of 100, as with an empty file.
    if (progression && dernierPourcent != 100) progression(100);
    r.corpus = std::move(corpus);
    return r;
}
