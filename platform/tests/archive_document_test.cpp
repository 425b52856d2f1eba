// The archive documents: entries appended at the end of an RTF document.
#include "platform/archive_document.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <iterator>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return tvr::testing::readAll(in);
}

// One use of an archive: open, one heading and a picture, save.
bool appendEntry(const std::string& path, const std::string& heading) {
    archive::Document doc(path);
    if (!doc.open()) return false;
    doc.append_text("\n" + heading + "\n");
    doc.append_picture(std::string("\x89PNG\r\n\x1a\n", 8), 4, 3);
    doc.append_text("\n\n\n\n");
    return doc.save();
}

TEST(ArchiveDocument, EachUseAppendsItsEntryAtTheEnd) {
    tvr::testing::TempFolder tmp;
    const std::string path = tmp.path("corpus/Archive/Archive graphique.doc");
    ASSERT_TRUE(appendEntry(path, "Dendrogramme 1"));
    ASSERT_TRUE(appendEntry(path, "Dendrogramme 2"));
    ASSERT_TRUE(rtf::looks_like_rtf(contents(path)));

    archive::Document doc(path);
    ASSERT_TRUE(doc.open());
    const std::string text = rtf::plain_text(rtf::Document{doc.paragraphs()});
    EXPECT_LT(text.find("Dendrogramme 1"), text.find("Dendrogramme 2"));
    int pictures = 0;
    for (const auto& p : doc.paragraphs())
        for (const auto& r : p.runs) pictures += r.picture.has_value();
    EXPECT_EQ(pictures, 2);
    // The first entry opens with an empty paragraph and each ends with four
    // paragraph ends; the second begins where the first ended.
    EXPECT_EQ(text, "\nDendrogramme 1\n\n\n\n\n\nDendrogramme 2\n\n\n\n\n");
}

// An archive that the researcher edited in a word processor: a page header,
// title and author, a table, a page break, a link, the paper size, fonts and
// colours of its own, and bytes after its closing brace.
const std::string kArchiveDuTraitementDeTexte =
    std::string("{\\rtf1\\ansi\\deff0\\adeflang1025\r\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f3\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
    "{\\stylesheet{\\s0\\snext0\\f0\\fs24 Normal;}}\r\n"
    "{\\info{\\title Mes analyses}{\\author Claire Martin}{\\creatim\\yr2026\\mo3\\dy2}}\r\n"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n"
    "{\\header\\pard\\plain\\f1\\fs18 En-t\\'eate : corpus des entretiens\\par}\r\n"
    "\\pard\\plain\\f0\\fs24 Notes sur les classes\\par\r\n"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Classe 1\\cell 35 %\\cell\\row\r\n"
    "\\pard\\plain\\f0\\fs24 Voir {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}"
    "{\\fldrslt {\\ul\\cf3 le site}}}\\par\r\n"
    "\\page\\pard Suite apr\\'e8s le saut de page\\par\r\n"
                "}\r\n") +
    std::string(1, '\0');

// One entry of the concordance archive: a bold heading, runs in colours, a
// line feed, a picture.
void ajouterEntree(archive::Document& doc) {
    rtf::CharFormat gras;
    gras.bold = true;
    doc.append_text("\nForme cherchée\n", gras);
    rtf::CharFormat rouge;
    rouge.colour = rtf::Colour{255, 0, 0};
    rtf::CharFormat vert;
    vert.colour = rtf::Colour{80, 191, 64};
    doc.append_text("uci n°1 ", vert);
    doc.append_text("mot", rouge);
    doc.append_text("\n");
    doc.append_picture(std::string("\x89PNG\r\n\x1a\n", 8), 4, 3);
    doc.append_text("\n\n\n\n");
}

// The entry goes before the closing brace: every byte before it stays as it
// was, the text after it too; read back, the document holds what it held and
// the entry after it, in the fonts and colours of its tables.
TEST(ArchiveDocument, AnEntryKeepsWhatAWordProcessorPutInTheArchive) {
    tvr::testing::TempFolder tmp;
    const std::string path = tmp.path("Archive/Archive graphique.doc");
    tmp.write("Archive/Archive graphique.doc", kArchiveDuTraitementDeTexte);
    const auto avant = rtf::read(kArchiveDuTraitementDeTexte);
    ASSERT_TRUE(avant);

    archive::Document doc(path);
    ASSERT_TRUE(doc.open());
    ajouterEntree(doc);
    ASSERT_TRUE(doc.save());

    const std::string apres = contents(path);
    const std::size_t fin = kArchiveDuTraitementDeTexte.rfind('}');
    ASSERT_GT(apres.size(), kArchiveDuTraitementDeTexte.size());
    EXPECT_EQ(apres.substr(0, fin), kArchiveDuTraitementDeTexte.substr(0, fin));
    EXPECT_EQ(apres.substr(apres.size() - 4), std::string("}\r\n\0", 4));

    const auto lu = rtf::read(apres);
    ASSERT_TRUE(lu);
    ASSERT_EQ(lu->paragraphs.size(), avant->paragraphs.size() + 7);
    for (std::size_t k = 0; k < avant->paragraphs.size(); ++k) EXPECT_EQ(lu->paragraphs[k], avant->paragraphs[k]);
    const auto& titre = lu->paragraphs[avant->paragraphs.size()];
    ASSERT_EQ(titre.runs.size(), 1u);
    EXPECT_EQ(titre.runs[0].text, "Forme cherchée");
    EXPECT_TRUE(titre.runs[0].format.bold);
    EXPECT_EQ(titre.runs[0].format.font, "Courier New");
    const auto& ligne = lu->paragraphs[avant->paragraphs.size() + 1];
    ASSERT_EQ(ligne.runs.size(), 2u);
    // Green is not in the document's table: the automatic colour.
    EXPECT_EQ(ligne.runs[0].text, "uci n°1 ");
    EXPECT_FALSE(ligne.runs[0].format.colour);
    EXPECT_EQ(ligne.runs[1].format.colour, (rtf::Colour{255, 0, 0}));
    ASSERT_EQ(lu->paragraphs[avant->paragraphs.size() + 2].runs.size(), 1u);
    EXPECT_TRUE(lu->paragraphs[avant->paragraphs.size() + 2].runs[0].picture);

    // A second use keeps the first one's bytes in turn.
    archive::Document encore(path);
    ASSERT_TRUE(encore.open());
    ajouterEntree(encore);
    ASSERT_TRUE(encore.save());
    EXPECT_EQ(contents(path).substr(0, apres.rfind('}')), apres.substr(0, apres.rfind('}')));
}

// How an entry meets the end of the document: a last paragraph left open
// (no paragraph end after its text) is ended by the entry's first line
// feed; a document cut short keeps every byte, its groups closed.
TEST(ArchiveDocument, AnEntryMeetsTheEndOfTheDocumentAsItIs) {
    struct Case {
        const char* what;
        std::string archive;
        std::string texte;  // what is read back
    };
    const Case cases[] = {
        {"closed", "{\\rtf1 Bonjour\\par}", "Bonjour\nEntr\xc3\xa9" "e\n"},
        {"left open", "{\\rtf1 Bonjour}", "Bonjour\nEntr\xc3\xa9" "e\n"},
        {"cut short", "{\\rtf1 {\\b Bonjour", "Bonjour\nEntr\xc3\xa9" "e\n"},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        tmp.write("a.doc", c.archive);
        archive::Document doc(tmp.path("a.doc"));
        ASSERT_TRUE(doc.open()) << c.what;
        doc.append_text("\nEntrée\n");
        ASSERT_TRUE(doc.save()) << c.what;
        const std::string apres = contents(tmp.path("a.doc"));
        const std::size_t garde = c.archive.back() == '}' ? c.archive.size() - 1 : c.archive.size();
        EXPECT_EQ(apres.substr(0, garde), c.archive.substr(0, garde)) << c.what;
        const auto lu = rtf::read(apres);
        ASSERT_TRUE(lu) << c.what;
        EXPECT_EQ(rtf::plain_text(*lu), c.texte) << c.what;
    }
}

// A new archive lists the colours of its entries in its table, so that
// every later entry keeps them.
TEST(ArchiveDocument, ANewArchiveListsItsPalette) {
    tvr::testing::TempFolder tmp;
    const std::string path = tmp.path("Archive concordance.doc");
    const std::vector<rtf::Colour> palette = {{0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {80, 191, 64}};
    archive::Document premier(path, palette);
    ASSERT_TRUE(premier.open());
    premier.append_text("\nsans couleur\n");
    ASSERT_TRUE(premier.save());
    archive::Document second(path, palette);
    ASSERT_TRUE(second.open());
    ajouterEntree(second);
    ASSERT_TRUE(second.save());
    const auto lu = rtf::read(contents(path));
    ASSERT_TRUE(lu);
    bool vert = false;
    for (const auto& p : lu->paragraphs)
        for (const auto& r : p.runs) vert = vert || (r.format.colour == rtf::Colour{80, 191, 64});
    EXPECT_TRUE(vert);
}

TEST(ArchiveDocument, LineFeedsMakeParagraphs) {
    tvr::testing::TempFolder tmp;
    archive::Document ecrit(tmp.path("a.doc"));
    ASSERT_TRUE(ecrit.open());
    ecrit.append_text("\nClasse 1\n  Forme\n");
    ASSERT_TRUE(ecrit.save());
    archive::Document doc(tmp.path("a.doc"));
    ASSERT_TRUE(doc.open());
    ASSERT_EQ(doc.paragraphs().size(), 4u);
    EXPECT_TRUE(doc.paragraphs()[0].runs.empty());
    EXPECT_EQ(doc.paragraphs()[1].runs.at(0).text, "Classe 1");
    EXPECT_EQ(doc.paragraphs()[2].runs.at(0).text, "  Forme");
    EXPECT_TRUE(doc.paragraphs()[3].runs.empty());
}

TEST(ArchiveDocument, AnUnreadableArchiveIsNeverOverwritten) {
    tvr::testing::TempFolder tmp;
    tmp.write("notes.doc", "a letter of the user, not RTF");
    archive::Document doc(tmp.path("notes.doc"));
    EXPECT_FALSE(doc.open());
    doc.append_text("x");
    EXPECT_FALSE(doc.save());
    EXPECT_EQ(contents(tmp.path("notes.doc")), "a letter of the user, not RTF");
}

TEST(ArchiveDocument, AFailedSaveKeepsTheEarlierEntries) {
    tvr::testing::TempFolder tmp;
    const std::string path = tmp.path("Archive concordance.doc");
    ASSERT_TRUE(appendEntry(path, "first"));
    const std::string before = contents(path);
    fsx::testing::fail_nth_replace(1);
    EXPECT_FALSE(appendEntry(path, "second"));
    EXPECT_EQ(contents(path), before);
}

}  // namespace
