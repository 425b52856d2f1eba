/*
 * Carries the text area's content two ways: whole documents to and from the RTF model, and plain
 * text in which characters that QTextDocument would take for its own marks survive. Each such
 * character is shown as a sign, and its code is stored in the kCaractereGarde property of the
 * sign's format. The functions that set or insert plain text write sign and property together;
 * those that read it back need both to restore the character. ZoneTexte passes kept characters
 * through the clipboard by the same means.
 */
#include "rich_text.h"

#include "platform/cp1252.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest twip, halves away from zero: 2.5 pixels give 37.5 and so 38, and a
// first-line indent of -2.5 gives -38.
int toTwips(qreal pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }
qreal toPixels(int twips) { return twips / kTwipsPerPixel; }

std::string utf8(const QString& s) { return s.toStdString(); }

rtf::Alignment alignmentOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return rtf::Alignment::Centre;
    if (a & Qt::AlignJustify) return rtf::Alignment::Justify;
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return rtf::Alignment::Right;
    return rtf::Alignment::Left;
}

Qt::Alignment qtAlignment(rtf::Alignment a) {
    switch (a) {
        case rtf::Alignment::Centre:
            return Qt::AlignHCenter;
        case rtf::Alignment::Right:
            return Qt::AlignRight;
        case rtf::Alignment::Justify:
            return Qt::AlignJustify;
        case rtf::Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

rtf::CharFormat charFormatOf(const QTextCharFormat& f, const QFont& byDefault) {
    rtf::CharFormat c;
    const QStringList families = f.fontFamilies().toStringList();
    c.font = utf8(families.isEmpty() ? byDefault.family() : families.first());
    c.size = f.fontPointSize() > 0 ? f.fontPointSize() : byDefault.pointSizeF();
    if (f.foreground().style() != Qt::NoBrush) {
        const QColor col = f.foreground().color();
        c.colour = rtf::Colour{static_cast<std::uint8_t>(col.red()), static_cast<std::uint8_t>(col.green()),
                               static_cast<std::uint8_t>(col.blue())};
    }
    // The model knows only bold or not: weights from DemiBold (600) up count as bold and come back
    // from qtCharFormat as Bold (700).
    c.bold = f.fontWeight() >= QFont::DemiBold;
    c.italic = f.fontItalic();
    c.underline = f.fontUnderline();
    return c;
}

QTextCharFormat qtCharFormat(const rtf::CharFormat& c) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QString::fromStdString(c.font)});
    f.setFontPointSize(c.size);
    if (c.colour) f.setForeground(QColor(c.colour->red, c.colour->green, c.colour->blue));
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    return f;
}

// Looks for the image as a document resource, held as a QImage or a QPixmap, then as a file of
// that name, and encodes it as PNG whatever its source. Gives nullopt when no image is found or
// the encoding fails.
std::optional<rtf::Picture> pictureOf(const QTextDocument& document, const QTextImageFormat& f) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image;
    if (resource.canConvert<QImage>()) image = resource.value<QImage>();
    if (image.isNull() && resource.canConvert<QPixmap>()) image = resource.value<QPixmap>().toImage();
    if (image.isNull()) image.load(f.name());
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    rtf::Picture p;
    p.kind = rtf::Picture::Kind::Png;
    p.data.assign(png.constData(), static_cast<std::size_t>(png.size()));
    p.width = image.width();
    p.height = image.height();
    // The size asked for in the text, in twips, as against the pixel size above: a width of 100
    // gives 1500. 0 means that none was set, and rtfToDocument then sets none either.
    p.goal_width = f.width() > 0 ? toTwips(f.width()) : 0;
    p.goal_height = f.height() > 0 ? toTwips(f.height()) : 0;
    return p;
}

}  // namespace

rtf::Document documentToRtf(const QTextDocument& document) {
    rtf::Document out;
    const QFont byDefault = document.defaultFont();
    // Walks the blocks in document order whatever frame or table they lie in, so the text of a
    // table's cells comes out as ordinary paragraphs.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        rtf::Paragraph p;
        const QTextBlockFormat bf = block.blockFormat();
        p.format.alignment = alignmentOf(bf.alignment());
        p.format.left = toTwips(bf.leftMargin());
        p.format.first = toTwips(bf.textIndent());
        p.format.right = toTwips(bf.rightMargin());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            const rtf::CharFormat format = charFormatOf(cf, byDefault);
            if (cf.isImageFormat()) {
                const auto picture = pictureOf(document, cf.toImageFormat());
                // Neighbouring pictures of equal format share one fragment, one character each: a
                // length of 3 gives three runs. Without a readable picture the fragment is
                // dropped.
                for (int k = 0; picture && k < fragment.length(); ++k)
                    p.runs.push_back({{}, format, picture});
                continue;
            }
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty()) continue;
            // Fragments may differ only in properties that the model does not carry; once their
            // reduced formats are equal they join into one run.
            if (!p.runs.empty() && !p.runs.back().picture && p.runs.back().format == format) {
                p.runs.back().text += utf8(text);
            } else {
                p.runs.push_back({utf8(text), format, std::nullopt});
            }
        }
        out.paragraphs.push_back(std::move(p));
    }
    return out;
}

void rtfToDocument(const rtf::Document& rtf, QTextDocument& document) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int images = 0;
    bool first = true;
    for (const rtf::Paragraph& p : rtf.paragraphs) {
        QTextBlockFormat bf;
        bf.setAlignment(qtAlignment(p.format.alignment));
        bf.setLeftMargin(toPixels(p.format.left));
        bf.setTextIndent(toPixels(p.format.first));
        bf.setRightMargin(toPixels(p.format.right));
        // clear() leaves one empty block, which the first paragraph takes over; inserting a block
        // for it too would leave an empty line at the top.
        if (first) {
            cursor.setBlockFormat(bf);
            if (!p.runs.empty()) cursor.setBlockCharFormat(qtCharFormat(p.runs.front().format));
        } else {
            cursor.insertBlock(bf, p.runs.empty() ? QTextCharFormat() : qtCharFormat(p.runs.front().format));
        }
        first = false;
        for (const rtf::Run& run : p.runs) {
            const QTextCharFormat cf = qtCharFormat(run.format);
            if (run.picture) {
                QImage image;
                image.loadFromData(reinterpret_cast<const uchar*>(run.picture->data.data()),
                                   static_cast<int>(run.picture->data.size()));
                if (image.isNull()) continue;
                const QString name = QStringLiteral("rtf-image-%1").arg(++images);
                document.addResource(QTextDocument::ImageResource, QUrl(name), image);
                QTextImageFormat img;
                img.merge(cf);
                img.setName(name);
                if (run.picture->goal_width > 0) img.setWidth(toPixels(run.picture->goal_width));
                if (run.picture->goal_height > 0) img.setHeight(toPixels(run.picture->goal_height));
                cursor.insertImage(img);
                continue;
            }
            QString text = QString::fromStdString(run.text);
            // insertText starts a new block at a line feed; a LineSeparator breaks the line within
            // the paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, cf);
        }
    }
    cursor.endEditBlock();
}

namespace {

// The property of a sign that stands for a character kept as read: the
// character's code.
constexpr int kCaractereGarde = QTextFormat::UserProperty + 1;

// The sign shown for a character that the document cannot hold as it is;
// 0 for any other.
char16_t signeDe(char16_t c) {
    // Three characters share the last sign, so the sign alone does not tell which one was kept;
    // the code in kCaractereGarde does.
    switch (c) {
        case u'\r':
            return u'\u2190';  // LEFTWARDS ARROW (the carriage goes back)
        case 0x2028:
            return u'\u21B5';  // DOWNWARDS ARROW WITH CORNER LEFTWARDS
        case 0x2029:
            return u'\u00B6';  // PILCROW SIGN
        case 0xFDD0:
        case 0xFDD1:
        case 0xFFFC:
            return u'\u25AF';  // WHITE VERTICAL RECTANGLE
        default:
            return 0;
    }
}

// Has to list every sign that signeDe gives: documentPlainText and createMimeDataFromSelection
// look for kept characters only where one of these occurs.
bool estUnSigne(char16_t c) { return c == u'\u2190' || c == u'\u21B5' || c == u'\u00B6' || c == u'\u25AF'; }

}  // namespace

// Exchanges the characters one for one before the text goes in, so that the noted positions hold,
// then marks each sign. For a, a carriage return and b, the area shows the left arrow in the
// middle, gardes holds position 1 with code 0x0D, and the tool tip reads U+000D.
void setPlainTextKeepingCharacters(QTextEdit& area, const QString& text) {
    QString shown = text;
    std::vector<std::pair<int, char16_t>> gardes;
    char16_t* p = reinterpret_cast<char16_t*>(shown.data());
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const char16_t signe = p[k] < 0x2028 && p[k] != u'\r' ? 0 : signeDe(p[k]);
        if (signe == 0) continue;
        gardes.emplace_back(static_cast<int>(k), p[k]);
        p[k] = signe;
    }
    area.setPlainText(shown);
    if (gardes.empty()) return;
    QTextDocument& document = *area.document();
    // The plain text holds no paragraph end but its line feeds, so that a
    // position of the text is one of the document.
    document.setUndoRedoEnabled(false);
    QTextCursor c(&document);
    for (const auto& [position, caractere] : gardes) {
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setProperty(kCaractereGarde, static_cast<int>(caractere));
        f.setToolTip(
            QStringLiteral("U+%1").arg(static_cast<int>(caractere), 4, 16, QLatin1Char('0')).toUpper());
        c.mergeCharFormat(f);
    }
    // Turning undo off emptied the history and kept the marking out of it, so that no undo can
    // strip the properties while the signs stay.
    document.setUndoRedoEnabled(true);
}

// Works on toRawText, which has one character per document position, so that fragment positions
// index it directly. Kept characters are put back first and noted in garde: a kept U+2029 then
// stays, while one that ends a paragraph becomes a line feed.
QString documentPlainText(const QTextDocument& document, std::vector<std::size_t>* sautes) {
    QString text = document.toRawText();
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    // The signs that stand for a kept character become it again; the kept
    // characters are told from the document's own marks by their place.
    std::vector<bool> garde;
    if (std::any_of(p, p + text.size(), estUnSigne)) {
        garde.assign(static_cast<std::size_t>(text.size()), false);
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QVariant code = f.charFormat().property(kCaractereGarde);
                if (!code.isValid()) continue;
                const auto caractere = static_cast<char16_t>(code.toInt());
                for (int k = f.position(); k < f.position() + f.length() && k < text.size(); ++k) {
                    // Text typed beside a sign can take over its format, property included. Only a
                    // character that is still the sign for this code is changed back.
                    if (p[k] != signeDe(caractere)) continue;
                    p[k] = caractere;
                    garde[static_cast<std::size_t>(k)] = true;
                }
            }
        }
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (!garde.empty() && garde[static_cast<std::size_t>(k)]) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                out += QLatin1Char('\n');
                break;
            case QChar::ObjectReplacementCharacter:
            case 0xFDD0:  // the marks of frames and tables
            case 0xFDD1:
                // For a, a picture and b the result is ab; with sautes it is three characters long
                // and sautes receives 1, added to what it already holds.
                if (sautes) {
                    sautes->push_back(static_cast<std::size_t>(k));
                    out += c;
                }
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// The clipboard's form of a text holding kept characters, for this editor.
constexpr const char* kTexteGarde = "application/x-redigel-texte-garde";

}  // namespace

QString plainTextBetween(const QTextDocument& document, int debut, int fin) {
    QString out;
    // A block's length counts its end mark: for abc at position 0 it is 4 and the mark lies at 3,
    // so a line feed is added for a fin of 4 but not of 3.
    for (QTextBlock b = document.findBlock(debut); b.isValid() && b.position() < fin; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int de = std::max(f.position(), debut);
            const int a = std::min(f.position() + f.length(), fin);
            if (de >= a) continue;
            QString morceau = f.text().mid(de - f.position(), a - de);
            const QVariant code = f.charFormat().property(kCaractereGarde);
            if (code.isValid()) {
                const auto caractere = static_cast<char16_t>(code.toInt());
                morceau.replace(QChar(signeDe(caractere)), QChar(caractere));
            } else {
                morceau.replace(QChar::LineSeparator, QLatin1Char('\n'));
                morceau.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            }
            out += morceau;
        }
        // The block's end, when the selection goes past it.
        if (b.position() + b.length() - 1 < fin && b.next().isValid()) out += QLatin1Char('\n');
    }
    return out;
}

// Writes the text in stretches: for ab, a carriage return and c, it inserts ab, then the sign with
// its property, then c. The edit block makes this one undo step.
void insertPlainTextKeepingCharacters(QTextCursor& cursor, const QString& text) {
    cursor.beginEditBlock();
    QTextCharFormat ordinaire = cursor.charFormat();
    // The cursor may stand right after a sign and have its format; with property and tool tip left
    // in, the inserted text would carry them too.
    ordinaire.clearProperty(kCaractereGarde);
    ordinaire.setToolTip(QString());
    qsizetype debut = 0;
    const auto ecrire = [&](qsizetype fin) {
        if (fin > debut) cursor.insertText(text.mid(debut, fin - debut), ordinaire);
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text.at(k).unicode();
        const char16_t signe = c < 0x2028 && c != u'\r' ? 0 : signeDe(c);
        if (signe == 0) continue;
        ecrire(k);
        QTextCharFormat f = ordinaire;
        f.setProperty(kCaractereGarde, static_cast<int>(c));
        f.setToolTip(QStringLiteral("U+%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')).toUpper());
        cursor.insertText(QString(QChar(signe)), f);
        debut = k + 1;
    }
    ecrire(text.size());
    // What is typed next takes the cursor's format, which after a final sign would still hold the
    // mark.
    cursor.setCharFormat(ordinaire);
    cursor.endEditBlock();
}

// Replaces Qt's clipboard data only when the selection's text changes once the kept characters are
// restored. The new data holds plain text and the editor's own format, without Qt's rich text. The
// caller owns the object returned, so the one not returned is deleted here.
QMimeData* ZoneTexte::createMimeDataFromSelection() const {
    QMimeData* donnees = QTextEdit::createMimeDataFromSelection();
    const QTextCursor c = textCursor();
    if (!donnees || !c.hasSelection()) return donnees;
    const QString vue = c.selection().toPlainText();
    if (!std::any_of(vue.begin(), vue.end(), [](QChar q) { return estUnSigne(q.unicode()); })) return donnees;
    const QString texte = plainTextBetween(*document(), c.selectionStart(), c.selectionEnd());
    if (texte == vue) return donnees;
    // The kept characters as themselves, for other programs and for this one.
    auto* gardes = new QMimeData;
    gardes->setText(texte);
    gardes->setData(QString::fromLatin1(kTexteGarde), texte.toUtf8());
    delete donnees;
    return gardes;
}

bool ZoneTexte::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(QString::fromLatin1(kTexteGarde)) || QTextEdit::canInsertFromMimeData(source);
}

void ZoneTexte::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasFormat(QString::fromLatin1(kTexteGarde))) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor c = textCursor();
    insertPlainTextKeepingCharacters(c, QString::fromUtf8(source->data(QString::fromLatin1(kTexteGarde))));
    // textCursor() gave a copy: without this call the area's own cursor would not take over its
    // position and format.
    setTextCursor(c);
    ensureCursorVisible();
}
