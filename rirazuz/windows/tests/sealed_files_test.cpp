// Result files that are not this analysis's, in a copy of a real analysis
// whose corpus folder holds its seals: a file of another treatment or of an
// earlier analysis put in its place, one that no step wrote, one cut at a
// line end where the viewer's own checks cannot see it. The opening or the
// view that reads it names it with the stages' own words (the file, the
// step to run the analysis again from) and shows nothing of it. A folder
// without seals is read as before, and a count of classified u.c.e. above
// the corpus's is never shown.
#include "viewer_testing.h"

#include "platform/files.h"
#include "rirazuz/core/text_lines.h"
#include "stages/common/seal.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <optional>
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string lire(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return tvr::testing::readAll(in);
}
void ecrire(const std::string& f, const std::string& t) { std::ofstream(f, std::ios::binary | std::ios::trunc) << t; }

// A digit of the second half of a file changed into another.
void changerUnChiffre(const std::string& chemin) {
    std::string t = lire(chemin);
    const std::size_t p = t.find_first_of("123456789", t.size() / 2);
    ASSERT_NE(p, std::string::npos);
    t[p] = t[p] == '9' ? '8' : static_cast<char>(t[p] + 1);
    ecrire(chemin, t);
}

// What is wrong with the file, by the seals.
enum class Faute {
    AutreTraitement,    // the same file of treatment 111 (a byte changed for a file of the analysis)
    AnalyseAnterieure,  // recorded for an earlier analysis of the corpus
    Etranger,           // recorded by no step
    CoupeALaLigne,      // its last lines gone, cut at a line end
    TableChangee,       // "Tvr_sceaux" itself: a byte of one of its lines changed
};

const char* mots(Faute f) {
    switch (f) {
        case Faute::AutreTraitement:
        case Faute::CoupeALaLigne:
            return "Fichier endommagé ou d'une autre analyse : ";
        case Faute::AnalyseAnterieure:
            return "Fichier d'une autre analyse : ";
        case Faute::Etranger:
            return "Fichier étranger à l'analyse : ";
        case Faute::TableChangee:
            return "Fichier endommagé : ";
    }
    return "";
}

class FichiersScelles : public Visionneuse {
protected:
    // The lines of "Tvr_sceaux" of the current analysis for `nom` (under
    // the corpus folder) changed: the file made from another step A than
    // the one in the folder, or the line removed.
    void changerSceau(const std::string& nom, bool retirer) {
        const std::string sceaux = corpus + "Tvr_sceaux";
        std::optional<io::seal::Table> table = io::seal::parse_table(lire(sceaux));
        ASSERT_TRUE(table);
        int changees = 0;
        std::vector<io::seal::Entry> gardees;
        for (io::seal::Entry& e : table->entries) {
            if (!fsx::same_name_ignoring_case(e.name, nom)) {
                gardees.push_back(e);
                continue;
            }
            ++changees;
            if (!retirer) {
                // Made from a corpus that step A read otherwise.
                e.analysis = "0123456789abcdef";
                e.basis = "0123456789abcdef";
                const io::seal::Entry* lu = table->find("A1_STC");
                ASSERT_NE(lu, nullptr);
                table->groups[e.basis] = {{lu->size, lu->hash ^ 1, lu->writer, lu->name}};
                gardees.push_back(e);
            }
        }
        ASSERT_EQ(changees, 1) << nom;
        table->entries = std::move(gardees);
        // The table written again as a stage writes it, its closing hash
        // with it: only the one line tells of the fault.
        ecrire(sceaux, io::seal::table_text(*table));
    }

    void abimer(const std::string& nom, Faute f) {
        const std::string chemin = corpus + nom;
        ASSERT_TRUE(fs::is_regular_file(chemin)) << nom;
        switch (f) {
            case Faute::AutreTraitement: {
                const std::string autre = nom.substr(0, nom.size() - 3) + "111";
                if (nom.ends_with(".121") && fs::is_regular_file(corpus + autre)) {
                    ecrire(chemin, lire(corpus + autre));
                } else {
                    // A digit changed, as a copy from another corpus of the
                    // same length would be.
                    changerUnChiffre(chemin);
                }
                break;
            }
            case Faute::AnalyseAnterieure:
                changerSceau(nom, false);
                break;
            case Faute::Etranger:
                changerSceau(nom, true);
                break;
            case Faute::CoupeALaLigne: {
                const std::string t = lire(chemin);
                const std::size_t fin = t.find('\n', t.size() * 2 / 3);
                ASSERT_NE(fin, std::string::npos);
                ecrire(chemin, t.substr(0, fin + 1));
                break;
            }
            case Faute::TableChangee: {
                // A digit of a line's size, its closing hash left as it was.
                changerUnChiffre(chemin);
                break;
            }
        }
    }
};

TEST_F(FichiersScelles, EachFileNotOfThisAnalysisIsNamedWithTheStagesWords) {
    struct Case {
        const char* fichier;  // under the corpus folder
        Faute faute;
        const char* vue;  // the main window's item, after the opening; null: the opening itself
        char etape;       // the step to run again from; 0: any
    };
    const Case cases[] = {
        {"&&_0/C2_PROFp.121", Faute::AutreTraitement, nullptr, 'C'},
        {"&&_0/C2_PROFp.121", Faute::AnalyseAnterieure, nullptr, 'C'},
        {"&&_0/C2_PROFp.121", Faute::Etranger, nullptr, 'C'},
        // Cut after a class's block: its later classes would read as empty.
        {"&&_0/C2_PROFp.121", Faute::CoupeALaLigne, nullptr, 'C'},
        {"&&_0/C_Dendro.121", Faute::AutreTraitement, nullptr, 0},
        {"&&_0/C_Dendro.121", Faute::AnalyseAnterieure, nullptr, 0},
        {"&&_0/C2_TUCE.121", Faute::AutreTraitement, nullptr, 0},
        {"&&_0/C2_TUCE.121", Faute::Etranger, nullptr, 0},
        {"&&_0/D1_UCE.121", Faute::CoupeALaLigne, nullptr, 'D'},
        {"&&_0/D1_UCE.121", Faute::AnalyseAnterieure, "UceCaractristiques1", 0},
        {"&&_0/C2_ANTIP.121", Faute::CoupeALaLigne, "AbsencesSignificatives1", 0},
        {"&&_0/C2_CATG.121", Faute::AutreTraitement, "Clscatgorielles1", 0},
        {"&&_0/C3_AFC.121", Faute::AutreTraitement, "AFC1", 0},
        {"&&_0/D3_CAHa.121", Faute::CoupeALaLigne, "CAH1", 0},
        {"&&_0/D2_SR.121", Faute::Etranger, "segmentsRpts1", 0},
        {"&&_0/C2_DICB.121", Faute::AnalyseAnterieure, "Secteurs1", 0},
        {"&&_0/D1_let.121", Faute::AutreTraitement, "Secteurs1", 0},
        {"A2_DICO", Faute::AutreTraitement, "FormesComplte1", 'A'},
        {"A3_DICB", Faute::Etranger, "FormesRduites1", 'A'},
        // The table itself damaged: every file it seals is refused, the
        // profiles first, and the box names the table.
        {"Tvr_sceaux", Faute::TableChangee, nullptr, 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fichier) + " " + mots(c.faute) + (c.vue ? c.vue : ""));
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, "copie " + std::to_string(&c - cases));
        abimer(c.fichier, c.faute);
        init("121", "d");
        demarrer();
        ASSERT_NE(liste(), nullptr);
        ASSERT_TRUE(liste()->isVisible());
        ouvrir();
        if (c.vue) {
            ASSERT_TRUE(session->ouvert);
            dialogues.effacer();
            QAction* item = findControl<QAction>(fenetre.get(), c.vue);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            QApplication::processEvents();
        }
        const std::string chemin = corpus + c.fichier;
        QStringList dits;
        for (const QString& m : dialogues.messages())
            if (m.contains(u8(std::string(mots(c.faute)) + chemin))) dits << m;
        ASSERT_EQ(dits.size(), 1) << dialogues.messages().join(" | ").toStdString();
        const std::string etape = "relancez l'analyse depuis l'étape ";
        const qsizetype p = dits[0].indexOf(u8(etape));
        ASSERT_GE(p, 0) << dits[0].toStdString();
        const QChar lettre = dits[0].at(p + u8(etape).size());
        if (c.etape)
            EXPECT_EQ(lettre, QChar(c.etape)) << dits[0].toStdString();
        else
            EXPECT_TRUE(lettre >= QChar('A') && lettre <= QChar('D')) << dits[0].toStdString();
        // Said once, in the stages' words, never as a file missing, a step
        // not run or a text damaged.
        for (const QString& m : dialogues.messages())
            for (const char* faux : {"il faut que l'étape", "Aucun traitement", "ne peut pas être lu (",
                                     "réenregistré", "est incomplet", "est endommagé ("})
                EXPECT_FALSE(m.contains(u8(faux))) << m.toStdString();

        const std::string nom = fs::path(chemin).filename().string();
        // Its last line names the file by its bare name, as every box does;
        // the dictionaries' boxes end as the other views' do.
        EXPECT_TRUE(dits[0].endsWith(u8("\nFichier : " + nom))) << dits[0].toStdString();
        if (nom.starts_with("A")) {
            EXPECT_TRUE(dits[0].endsWith(u8("étape A.\nLa vue n'en montre rien.\nFichier : " + nom))) << dits[0].toStdString();
        }
        if (nom == "C2_PROFp.121" || nom == "Tvr_sceaux") {
            // The treatment is not shown; the list stays for another choice.
            // The stages' sentence ends, then the consequence follows.
            if (nom == "C2_PROFp.121") {
                EXPECT_TRUE(dits[0].contains(u8(".\nLe traitement ne peut pas être montré.\n")))
                    << dits[0].toStdString();
                EXPECT_FALSE(dits[0].contains(u8(". :"))) << dits[0].toStdString();
            }
            EXPECT_FALSE(session->ouvert);
            EXPECT_TRUE(liste()->isVisible());
        } else {
            ASSERT_TRUE(session->ouvert);
        }
        if (nom == "C2_TUCE.121") {
            // Neither the corpus's u.c.e. nor the share of those classified.
            EXPECT_TRUE(session->traitement->totalUce.empty());
            EXPECT_TRUE(findControl<QLabel>(fenetre.get(), "Label12")->text().endsWith(u8(" sur ")))
                << findControl<QLabel>(fenetre.get(), "Label12")->text().toStdString();
        }
    }
}

// The list of treatments reads the profiles and the table of u.c.e. through
// the seals too: a profile file of another treatment gives no share. Put
// back while the list is up, the treatment opens with its own counts.
TEST_F(FichiersScelles, TheListShowsNoShareFromAFileOfAnotherAnalysis) {
    const std::string profils = corpus + "&&_0/C2_PROFp.121";
    const std::string original = lire(profils);
    abimer("&&_0/C2_PROFp.121", Faute::AutreTraitement);
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    EXPECT_EQ(colonne(0), std::vector<std::string>{"1.2.1"});
    ASSERT_EQ(colonne(1).size(), 1u);
    EXPECT_NE(colonne(1)[0].find("? classes"), std::string::npos) << colonne(1)[0];
    EXPECT_EQ(colonne(2), std::vector<std::string>{"?"});
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join(" | ").toStdString();

    ecrire(profils, original);
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join(" | ").toStdString();
    EXPECT_EQ(session->traitement->nombreClasses, 7);
    EXPECT_EQ(findControl<QLabel>(fenetre.get(), "Label12")->text(), u8("491 sur 712"));
}

// The default dendrogram that the viewer writes for a cross-sort without
// one is its own file: opened again, it is not taken for a foreign one.
TEST_F(FichiersScelles, TheViewersOwnDefaultTreeIsNotForeign) {
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        init("$doc_", "v");
        demarrer();
        ASSERT_TRUE(liste() && liste()->isVisible());
        ouvrir();
        EXPECT_TRUE(session->ouvert);
        for (const QString& m : dialogues.messages()) EXPECT_FALSE(m.contains(u8("relancez"))) << m.toStdString();
        TearDown();
    }
}

// A folder without seals, analysed before they existed, is read as before;
// there the opening itself refuses class profiles cut inside their blocks,
// and those that count more classified u.c.e. than the corpus holds (the
// profile file of another corpus's analysis put there), and the list shows
// no share of them, nor a class count of the profiles it refuses.
TEST_F(FichiersScelles, WithoutSealsImpossibleCountsAndCutProfilesAreNotShown) {
    struct Case {
        const char* nom;
        std::function<std::string(const std::string&)> abimer;
        const char* refus;
        const char* part;  // the list's share
    };
    const Case cases[] = {
        {"untouched", [](const std::string& t) { return t; }, nullptr, nullptr},
        {"more classified than the corpus holds",
         [](const std::string& t) {
             // Line 5, "Statistique effectuée sur les ... u.c.e. classées": its
             // first number made 9999.
             std::size_t p = 0;
             for (int l = 0; l < 4; ++l) p = t.find('\n', p) + 1;
             const std::size_t d = t.find_first_of("0123456789", p);
             const std::size_t e = t.find_first_not_of("0123456789", d);
             return t.substr(0, d) + "9999" + t.substr(e);
         },
         "compte 9999 u.c.e. classées, plus que les", "?"},
        {"without its last 3 bytes", [](const std::string& t) { return t.substr(0, t.size() - 3); },
         "Le fichier des profils des classes est coupé avant sa fin : le traitement ne peut pas être montré.",
         "?"},
        {"cut inside a class's block, at a line end",
         [](const std::string& t) { return t.substr(0, t.find('\n', t.size() * 2 / 3) + 1); },
         "Le fichier des profils des classes est coupé avant sa fin : le traitement ne peut pas être montré.",
         "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, "sans sceaux " + std::to_string(&c - cases));
        rirazuz::resultats::sansSceaux(corpus);
        const std::string profils = corpus + "&&_0/C2_PROFp.121";
        ecrire(profils, c.abimer(lire(profils)));
        init("121", "d");
        demarrer();
        ASSERT_TRUE(liste() && liste()->isVisible());
        if (c.part) {
            EXPECT_EQ(colonne(2), std::vector<std::string>{c.part});
        }
        // The class count of refused profiles is no figure either.
        ASSERT_EQ(colonne(1).size(), 1u);
        if (c.refus && std::string(c.refus).starts_with("Le fichier des profils des classes est coupé")) {
            EXPECT_NE(colonne(1)[0].find("? classes"), std::string::npos) << colonne(1)[0];
        } else {
            EXPECT_NE(colonne(1)[0].find("7 classes"), std::string::npos) << colonne(1)[0];
        }
        QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
        QApplication::processEvents();
        if (!c.refus) {
            EXPECT_TRUE(session->ouvert);
            EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join(" | ").toStdString();
            continue;
        }
        EXPECT_FALSE(session->ouvert);
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join(" | ").toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.contains(u8(c.refus))) << dialogues.appels[0].texte.toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.endsWith(u8("Fichier : C2_PROFp.121")));
        EXPECT_TRUE(liste()->isVisible());
    }
}

}  // namespace
