#include "printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

void printDocument(const QTextDocument& document, QPrinter& printer, const QString& title) {
    printer.setDocName(title);
    printer.setFullPage(true);
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    // The window may show a plain text one line of the file to a line of
    // the screen; on paper every line is wrapped to the page, so that no
    // word is lost past the right edge.
    QTextOption option = copy->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy->setDefaultTextOption(option);
    // The page rectangle in printer units: from (150, 100) to the page's
    // own width and height.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    copy->setPageSize(page.size());
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setLeftMargin(150);
    frame.setTopMargin(100);
    copy->rootFrame()->setFrameFormat(frame);
    copy->print(&printer);
}
