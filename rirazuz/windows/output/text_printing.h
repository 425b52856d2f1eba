// The printing of a view's whole rich text (the characteristic units): the
// text as the pane shows it, over as many pages as it needs, the print job
// named by the view's title.
#pragma once

#include <QString>

class QTextDocument;
class QWidget;

// With a printer: the print dialog; without one: the file dialog of a PDF
// file (in `dossier`). Nothing for a cancelled dialog; a failure is
// reported.
void ImprimerTexteVue(QWidget* parent, const QString& titre, const QTextDocument& texte, const QString& dossier);
