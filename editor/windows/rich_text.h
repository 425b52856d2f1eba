// The text area's document to and from the RTF layer's model, and its text
// as a plain file holds it.
#pragma once

#include "platform/rtf.h"
#include "editor/core/text_files.h"

#include <QString>
#include <QTextEdit>

#include <vector>

class QMimeData;
class QTextCursor;
class QTextDocument;

// One document unit (a screen pixel) is 15 twips: 96 of them to the inch.
inline constexpr double kTwipsPerPixel = 15.0;

rtf::Document documentToRtf(const QTextDocument& document);

// Replaces the whole content of `document` by `rtf` (one undo step).
void rtfToDocument(const rtf::Document& rtf, QTextDocument& document);

// A plain text into the text area, as QTextEdit::setPlainText puts it (its
// undo history starts afresh). The characters that the document would take
// for its own marks (a carriage return alone, U+2028 and U+2029, which it
// would make line ends, U+FDD0 and U+FDD1 of its frames, U+FFFC of its
// pictures) are shown each as a sign that stands for it, and written back
// as they were.
void setPlainTextKeepingCharacters(QTextEdit& area, const QString& text);

// The text for a plain file: paragraphs and line breaks as "\n", no-break
// spaces kept, the characters kept as read (see above) as they were,
// pictures and the marks of frames and tables left out. With `sautes`, the
// text keeps one character per position of the document, and the positions
// that the file leaves out are put in `sautes` instead.
QString documentPlainText(const QTextDocument& document, std::vector<std::size_t>* sautes = nullptr);

// The text of the document from `debut` to `fin` as a plain file holds it
// (the characters kept as read, not their signs).
QString plainTextBetween(const QTextDocument& document, int debut, int fin);

// Puts a plain text at the cursor, the characters that the document would
// take for its own marks shown as their signs and kept, as
// setPlainTextKeepingCharacters does for the whole text.
void insertPlainTextKeepingCharacters(QTextCursor& cursor, const QString& text);

// The editor's text area: a selection that holds kept characters is cut,
// copied or dragged as those characters, and comes back as them when
// pasted here; the clipboard of other programs gets them too, not their
// signs.
class ZoneTexte : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
