// The text area's document through the RTF layer and back, and printing.
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/rtf.h"
#include "editor/windows/printing.h"
#include "editor/windows/rich_text.h"
#include "tests/support/temp_folder.h"

namespace {

// A document with what the editor's commands make: fonts, sizes, colours,
// styles, alignments, indents, a line break, a picture.
void fill(QTextDocument& doc) {
    // A new document already holds one empty block, so the title's format is set on that block.
    // Inserting a block here would leave an empty paragraph in front and break the count of four
    // that the round trip test expects.
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("DejaVu Serif")});
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    c.insertText(QStringLiteral("RÉSUMÉ"), title);

    QTextBlockFormat indented;
    indented.setLeftMargin(40);
    // The negative indent makes a hanging paragraph: its first line starts at 40 - 20 = 20, the
    // following lines at 40.
    indented.setTextIndent(-20);
    indented.setRightMargin(48);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Courier New")});
    plain.setFontPointSize(9);
    c.insertBlock(indented, plain);
    c.insertText(QStringLiteral("**** *sexe_f\tune ligne"), plain);
    QTextCharFormat italicRed = plain;
    italicRed.setFontItalic(true);
    italicRed.setFontUnderline(true);
    italicRed.setForeground(Qt::red);
    // The line separator breaks the line inside the paragraph, so "suite" stays in the second
    // block.
    c.insertText(QString::fromUtf8(" « rouge » ★") + QChar::LineSeparator + QStringLiteral("suite"),
                 italicRed);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right, plain);
    // The picture is 8 by 6 pixels but displayed at 16 by 12, so a mix-up of the two sizes would
    // show after the round trip.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The image format refers to the picture by name only, so the resource must be registered
    // under the same "img".
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("img")), image);
    QTextImageFormat img;
    img.setName(QStringLiteral("img"));
    img.setWidth(16);
    img.setHeight(12);
    c.insertText(QStringLiteral("image "), plain);
    c.insertImage(img);
    c.insertBlock(QTextBlockFormat(), plain);  // an empty last paragraph
}

TEST(RichText, ADocumentSavedAndReadBackKeepsItsFormats) {
    QTextDocument doc;
    fill(doc);
    const rtf::Document saved = documentToRtf(doc);
    QTextDocument back;
    rtfToDocument(*rtf::read(rtf::write(saved)), back);
    // This compares two results of the same conversion, so a format that documentToRtf drops on
    // both sides would go unnoticed; the checks below therefore look at the Qt document itself.
    EXPECT_EQ(documentToRtf(back), saved);
    ASSERT_EQ(back.blockCount(), 4);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const QTextBlock second = back.findBlockByNumber(1);
    EXPECT_EQ(second.blockFormat().leftMargin(), 40);
    EXPECT_EQ(second.blockFormat().textIndent(), -20);
    EXPECT_EQ(second.blockFormat().rightMargin(), 48);
    EXPECT_EQ(back.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(back.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The picture came back as a picture of its size.
    bool picture = false;
    // The picture has its own character format, hence a fragment apart from the text "image "
    // before it.
    for (auto it = back.findBlockByNumber(2).begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat()) continue;
        picture = true;
        EXPECT_EQ(f.toImageFormat().width(), 16);
        const QImage image =
            back.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
        EXPECT_EQ(image.size(), QSize(8, 6));
        EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::green));
    }
    EXPECT_TRUE(picture);
}

TEST(RichText, PlainTextKeepsNoBreakSpacesAndLeavesPicturesOut) {
    QTextDocument doc;
    fill(doc);
    // Three of the newlines separate the four blocks and the one before "suite" comes from the
    // line separator; nothing stands for the picture after "image ".
    EXPECT_EQ(documentPlainText(doc),
              QString::fromUtf8("RÉSUMÉ\n**** *sexe_f\tune ligne « rouge » ★\nsuite\nimage \n"));
}

TEST(RichText, PrintingWritesTheWholeTextToAPdf) {
    QTemporaryDir dir;
    QTextDocument doc;
    fill(doc);
    // Each new cursor starts at position 0, so the lines pile up in reverse order before the
    // title; only their number matters here.
    for (int k = 0; k < 200; ++k) QTextCursor(&doc).insertText(QStringLiteral("ligne %1\n").arg(k));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("texte.pdf"));
    printer.setOutputFileName(pdf);
    printDocument(doc, printer, QStringLiteral("corpus.txt"));
    std::ifstream in(pdf.toStdString(), std::ios::binary);
    const std::string bytes = tvr::testing::readAll(in);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    // Two hundred lines do not hold on one page.
    std::size_t pages = 0;
    // The newline in the pattern keeps "/Type /Pages", the page tree's node, out of the count.
    for (std::size_t p = bytes.find("/Type /Page\n"); p != std::string::npos;
         p = bytes.find("/Type /Page\n", p + 1))
        ++pages;
    // Only a lower bound is checked, since the exact number of pages depends on the fonts and the
    // page size.
    EXPECT_GE(pages, 2u);
    // The title, as the PDF writes it: UTF-16.
    const std::string title("/Title (\xfe\xff\0c\0o\0r\0p\0u\0s", 20);
    EXPECT_NE(bytes.find(title), std::string::npos);
}

}  // namespace
