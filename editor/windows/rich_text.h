// The text area's document to and from the RTF layer's model, and its text
// as a plain file holds it.
#pragma once

#include "platform/rtf.h"
#include "editor/core/text_files.h"

#include <QString>

class QTextDocument;

// One document unit (a screen pixel) is 15 twips: 96 of them to the inch.
inline constexpr double kTwipsPerPixel = 15.0;

rtf::Document documentToRtf(const QTextDocument& document);

// Replaces the whole content of `document` by `rtf` (one undo step).
void rtfToDocument(const rtf::Document& rtf, QTextDocument& document);

// The text of a plain file's bytes in their encoding, line ends (CR LF, LF
// or a lone CR) as "\n".
QString plainTextFromBytes(std::string_view bytes, const redigel::DetectedEncoding& encoding);

// The text for a plain file: paragraphs and line breaks as "\n", no-break
// spaces kept, pictures left out.
QString documentPlainText(const QTextDocument& document);
