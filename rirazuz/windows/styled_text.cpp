#include "styled_text.h"

#include "widgets/window_text.h"

#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>

QColor couleurConcordance(rirazuz::Couleur c) {
    switch (c) {
        case rirazuz::Couleur::Bleu:
            return QColor(0, 0, 255);
        case rirazuz::Couleur::Rouge:
            return QColor(255, 0, 0);
        case rirazuz::Couleur::Vert:
            return QColor(80, 191, 64);
        case rirazuz::Couleur::Noir:
            break;
    }
    return QColor(0, 0, 0);
}

void insererTexteStyle(QTextCursor& curseur, const rirazuz::TexteStyle& texte, double taillePolice) {
    QTextCharFormat base = curseur.charFormat();
    if (taillePolice > 0) base.setFontPointSize(taillePolice);
    // A fixed-pitch face named whole, so that a copy of the text keeps it
    // where "Courier New" is not installed.
    base.setFontFamilies(QStringList{QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                                     QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    // One format per style, made once.
    QTextCharFormat formats[4][2][2];
    for (int c = 0; c < 4; ++c)
        for (int g = 0; g < 2; ++g)
            for (int u = 0; u < 2; ++u) {
                QTextCharFormat& f = formats[c][g][u];
                f = base;
                f.setForeground(couleurConcordance(static_cast<rirazuz::Couleur>(c)));
                f.setFontWeight(g ? QFont::Bold : QFont::Normal);
                f.setFontUnderline(u != 0);
            }
    curseur.beginEditBlock();
    for (const rirazuz::Segment& s : texte.segments)
        curseur.insertText(fromCp1252(s.texte),
                           formats[static_cast<int>(s.couleur)][s.gras ? 1 : 0][s.souligne ? 1 : 0]);
    curseur.endEditBlock();
}

void ecrireTexteStyle(QTextEdit* pane, const rirazuz::TexteStyle& texte, double taillePolice) {
    const QSignalBlocker silence(pane);
    // The text is built in a document that no layout watches yet, then
    // given to the pane, which lays it out once: inserting into the pane's
    // own document would lay out every run as it comes.
    auto* doc = new QTextDocument(pane);
    doc->setUndoRedoEnabled(false);  // a read-only pane
    doc->setDefaultFont(pane->font());
    QTextCursor c(doc);
    insererTexteStyle(c, texte, taillePolice);
    // The pane deletes its previous document when it is one of its children.
    pane->setDocument(doc);
    pane->setTextCursor(QTextCursor(doc));
}
