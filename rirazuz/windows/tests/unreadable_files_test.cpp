// Result files that cannot be read (a FIFO, a folder, a link loop in their
// place) or whose lines are not those the stages write, each read by the
// view or command a user gives: the viewer names the file with its true
// cause, never as a step not run nor by another file's name, and does not
// end without a word.
#include "viewer_testing.h"

#include "platform/cp1252.h"

#include <QAction>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include "tests/support/temp_folder.h"

namespace {

using rirazuz::Commande;
namespace fs = std::filesystem;

std::string lire(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return tvr::testing::readAll(in);
}
void ecrire(const std::string& f, const std::string& t) { std::ofstream(f, std::ios::binary | std::ios::trunc) << t; }

// What stands in a file's place.
enum class Abime { Fifo, Dossier, Boucle, Utf8, Utf16, Moitie, Nul, NulDedans, Vide };

void abimer(const std::string& chemin, Abime a) {
    switch (a) {
        case Abime::Fifo:
            fs::remove(chemin);
            ASSERT_EQ(::mkfifo(chemin.c_str(), 0600), 0);
            break;
        case Abime::Dossier:
            fs::remove(chemin);
            fs::create_directory(chemin);
            break;
        case Abime::Boucle:
            fs::remove(chemin);
            fs::create_symlink(fs::path(chemin).filename(), chemin);
            break;
        case Abime::Utf8:
            ecrire(chemin, cp1252::to_utf8(lire(chemin)));
            break;
        case Abime::Utf16: {
            // Saved by an editor in UTF-16 with its mark, as some do.
            const QString texte = QString::fromStdString(cp1252::to_utf8(lire(chemin)));
            std::string octets = "\xFF\xFE";
            for (const QChar c : texte) {
                octets += static_cast<char>(c.unicode() & 0xFF);
                octets += static_cast<char>(c.unicode() >> 8);
            }
            ecrire(chemin, octets);
            break;
        }
        case Abime::NulDedans: {
            // Eight NUL bytes inside the third line, the rest as it was.
            std::string t = lire(chemin);
            std::size_t p = 0;
            for (int l = 0; l < 2 && p != std::string::npos; ++l) p = t.find('\n', p + 1);
            ASSERT_NE(p, std::string::npos);
            t.insert(p + 7, std::string(8, '\0'));
            ecrire(chemin, t);
            break;
        }
        case Abime::Moitie: {
            const std::string t = lire(chemin);
            ecrire(chemin, t.substr(0, t.size() / 2));
            break;
        }
        case Abime::Nul:
            ecrire(chemin, std::string(lire(chemin).size(), '\0'));
            break;
        case Abime::Vide:
            ecrire(chemin, "");
            break;
    }
}

const char* raison(Abime a) {
    switch (a) {
        case Abime::Fifo:
            return "(ce n'est pas un fichier ordinaire)";
        case Abime::Dossier:
            return "(c'est un dossier)";
        case Abime::Boucle:
            return "(boucle de liens symboliques)";
        case Abime::Utf8:
            return "(fichier endommagé, réenregistré en UTF-8)";
        case Abime::Utf16:
            return "(fichier endommagé, réenregistré en UTF-16)";
        case Abime::Nul:
        case Abime::NulDedans:
            return "(fichier endommagé, octets nuls)";
        case Abime::Vide:
            return "Le fichier est vide";
        case Abime::Moitie:
            break;
    }
    return "";
}

// In folders without seals, which would name each file changed as not the
// analysis's before its text is looked at.
class FichiersIllisibles : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        sansSceaux();
    }
};

TEST_F(FichiersIllisibles, EachReadingNamesTheFileWithItsCause) {
    // How the file is reached: the opening of the treatment, or a view of
    // the main window once it is open.
    struct Case {
        const char* fichier;  // in the results folder; "Tvr_cle" and the dictionaries in the corpus folder
        Abime abime;
        const char* vue;  // the main window's item, after the opening; null: the opening itself
    };
    const Case cases[] = {
        {"C2_PROFp.121", Abime::Fifo, nullptr},
        {"C2_PROFp.121", Abime::Boucle, nullptr},
        {"C2_PROFp.121", Abime::Dossier, nullptr},
        {"C2_PROFp.121", Abime::Utf8, nullptr},
        {"Tvr_cle", Abime::Fifo, "PrsencesSignificatives1"},
        {"Tvr_cle", Abime::Dossier, "AbsencesSignificatives1"},
        {"Tvr_cle", Abime::Boucle, "PrsencesSignificatives1"},
        {"D1_UCE.121", Abime::Fifo, "FormesComplte1"},
        {"D1_UCE.121", Abime::Boucle, "FormesComplte1"},
        // Written again in UTF-8 by an editor: never shown as results.
        {"D1_UCE.121", Abime::Utf8, "UceCaractristiques1"},
        {"D1_UCE.121", Abime::Utf8, "FormesComplte1"},
        {"Tvr_cle", Abime::Utf8, "Clscatgorielles1"},
        {"Tvr_cle", Abime::Utf8, "FormesComplte1"},
        {"Tvr_cle", Abime::Fifo, "FormesComplte1"},
        {"C2_DICB.121", Abime::Utf8, "Secteurs1"},
        {"D2_SR.121", Abime::Utf8, "segmentsRpts1"},
        {"A2_DICO", Abime::Utf8, "FormesComplte1"},
        {"C2_CATG.121", Abime::Utf8, "Clscatgorielles1"},
        {"C2_ANTIP.121", Abime::Utf8, "AbsencesSignificatives1"},
        {"C3_AFC.121", Abime::Utf8, "AFC1"},
        {"D3_CAHa.121", Abime::Utf8, "CAH1"},
        // NUL bytes inside a line, and a file saved in UTF-16: named, never
        // shown as boxes among the letters nor taken for a file cut short.
        {"Tvr_cle", Abime::NulDedans, "Clscatgorielles1"},
        {"C2_PROFp.121", Abime::NulDedans, nullptr},
        {"C2_DICB.121", Abime::NulDedans, "Secteurs1"},
        {"D2_SR.121", Abime::NulDedans, "segmentsRpts1"},
        {"C2_CATG.121", Abime::NulDedans, "Clscatgorielles1"},
        {"C2_ANTIP.121", Abime::NulDedans, "AbsencesSignificatives1"},
        {"C3_AFC.121", Abime::NulDedans, "AFC1"},
        {"D3_CAHa.121", Abime::NulDedans, "CAH1"},
        {"A2_DICO", Abime::NulDedans, "FormesComplte1"},
        {"C2_PROFp.121", Abime::Utf16, nullptr},
        {"Tvr_cle", Abime::Utf16, "Clscatgorielles1"},
        {"D2_SR.121", Abime::Utf16, "segmentsRpts1"},
        {"C3_AFC.121", Abime::Utf16, "AFC1"},
        {"A2_DICO", Abime::Utf16, "FormesComplte1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fichier) + " " + raison(c.abime) + (c.vue ? c.vue : ""));
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, "copie " + std::to_string(&c - cases));
        sansSceaux();
        const bool cle = std::string(c.fichier) == "Tvr_cle" || std::string(c.fichier).rfind("A", 0) == 0;
        abimer(corpus + (cle ? "" : "&&_0/") + c.fichier, c.abime);
        init("121", "d");
        demarrer();
        // The treatment is offered: its file is there.
        ASSERT_NE(liste(), nullptr);
        EXPECT_FALSE(fenetre->aucunTraitement());
        for (const QString& m : dialogues.messages())
            EXPECT_FALSE(m.contains(u8("Aucun traitement"))) << m.toStdString();
        ouvrir();
        if (c.vue) {
            ASSERT_TRUE(session->ouvert);
            dialogues.effacer();
            findControl<QAction>(fenetre.get(), c.vue)->trigger();
            QApplication::processEvents();
        } else {
            // The list stays up for another choice; the viewer goes on.
            EXPECT_FALSE(session->ouvert);
            EXPECT_TRUE(liste()->isVisible());
        }
        QStringList dits;
        // Named by its bare name with its own spelling, as every box does.
        for (const QString& m : dialogues.messages())
            if (m.endsWith(u8("\nFichier : ") + u8(c.fichier))) dits << m;
        ASSERT_EQ(dits.size(), 1) << dialogues.messages().join(" | ").toStdString();
        EXPECT_TRUE(dits[0].contains(u8(raison(c.abime)))) << dits[0].toStdString();
        for (const QString& m : dialogues.messages())
            for (const char* faux : {"il faut que l'étape", "Impossible d'exécuter l'ouverture du dossier Tvr_cle",
                                     "Aucun traitement"})
                EXPECT_FALSE(m.contains(u8(faux))) << m.toStdString();
    }
}

// "Init.txt" there but unreadable, damaged or empty: said, naming it, before
// the viewer ends; absent, the viewer ends without a word, as the main
// program's hand-over is then simply not there.
TEST_F(FichiersIllisibles, AnUnreadableInitFileIsSaid) {
    for (const Abime a :
         {Abime::Fifo, Abime::Dossier, Abime::Boucle, Abime::Nul, Abime::Utf16, Abime::Vide}) {
        SCOPED_TRACE(raison(a));
        TearDown();
        dialogues.effacer();
        init("121", "d");
        abimer(prog + "/Init.txt", a);
        demarrer();
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join(" | ").toStdString();
        EXPECT_EQ(dialogues.appels[0].titre, u8("Problème fichier"));
        EXPECT_TRUE(dialogues.appels[0].texte.contains(u8(raison(a)))) << dialogues.appels[0].texte.toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.endsWith(u8("Fichier : Init.txt")))
            << dialogues.appels[0].texte.toStdString();
        QApplication::processEvents();
        EXPECT_FALSE(fenetre->isVisible());
        fs::remove_all(prog + "/Init.txt");
    }
    TearDown();
    dialogues.effacer();
    demarrer();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join(" | ").toStdString();
}

// The units file cut at half (said at the opening): the charts read the
// initial units' list, whole, and do not call it damaged.
TEST_F(FichiersIllisibles, ChartsDoNotBlameTheWholeListForACutUnitsFile) {
    abimer(corpus + "&&_0/D1_UCE.121", Abime::Moitie);
    openTreatment121();
    ASSERT_TRUE(session->ouvert);
    bool ditALOuverture = false;
    for (const QString& m : dialogues.messages()) ditALOuverture |= m.endsWith(u8("Fichier : D1_UCE.121"));
    EXPECT_TRUE(ditALOuverture) << dialogues.messages().join(" | ").toStdString();
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "Secteurs1")->trigger();
    QApplication::processEvents();
    for (const QString& m : dialogues.messages()) EXPECT_FALSE(m.contains(u8("D1_let"))) << m.toStdString();
    TVue* v = fenetre->vue(Commande::Secteurs);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
}

}  // namespace
