// The archive documents: entries appended at the end of an RTF document.
#include "platform/archive_document.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
}

TEST(ArchiveDocument, LineFeedsMakeParagraphs) {
    tvr::testing::TempFolder tmp;
    archive::Document doc(tmp.path("a.doc"));
    ASSERT_TRUE(doc.open());
    doc.append_text("\nClasse 1\n  Forme\n");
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
