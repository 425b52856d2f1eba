#include "styled_text.h"

#include "window_text.h"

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
    curseur.beginEditBlock();
    for (const rirazuz::Segment& s : texte.segments) {
        QTextCharFormat f = base;
        f.setForeground(couleurConcordance(s.couleur));
        f.setFontWeight(s.gras ? QFont::Bold : QFont::Normal);
        f.setFontUnderline(s.souligne);
        curseur.insertText(fromCp1252(s.texte), f);
    }
    curseur.endEditBlock();
}

void ecrireTexteStyle(QTextEdit* pane, const rirazuz::TexteStyle& texte, double taillePolice) {
    const QSignalBlocker silence(pane);
    pane->clear();
    QTextCursor c(pane->document());
    insererTexteStyle(c, texte, taillePolice);
    QTextCursor debut(pane->document());
    pane->setTextCursor(debut);
}
