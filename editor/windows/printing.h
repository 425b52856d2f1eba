// Printing of the text area's document: the whole text on the printer's
// pages, with a left margin of 150 and a top margin of 100 printer units
// and none on the right and at the bottom, under the document's name;
// long lines wrapped to the page.
#pragma once

class QPrinter;
class QString;
class QTextDocument;

void printDocument(const QTextDocument& document, QPrinter& printer, const QString& title);
