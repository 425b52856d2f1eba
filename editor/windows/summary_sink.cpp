#include "summary_sink.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextEdit>

CurseurStyles::CurseurStyles(QTextEdit* zone) : zone_(zone), curseur_(zone->document()) {
    format_ = curseur_.charFormat();
}

QColor CurseurStyles::couleurQt(redigel::Couleur c) {
    switch (c) {
        case redigel::Couleur::Noir:
            return QColor(0, 0, 0);
        case redigel::Couleur::Bleu:
            return QColor(0, 0, 255);
        case redigel::Couleur::Rouge:
            return QColor(255, 0, 0);
        case redigel::Couleur::Gris:
            return QColor(128, 128, 128);
        case redigel::Couleur::Vert:
            return QColor(0, 128, 0);
        case redigel::Couleur::EspaceTravail:
            // The work space colour of the classic desktop.
            return QColor(0xAB, 0xAB, 0xAB);
    }
    return QColor(0, 0, 0);
}

void CurseurStyles::vider() {
    zone_->clear();
    curseur_ = QTextCursor(zone_->document());
    curseur_.setBlockFormat(QTextBlockFormat());
}

void CurseurStyles::police(const std::string& nom) {
    // The summaries name the classic fonts; where they are not installed the
    // free fonts of the same metrics, then any of the same kind, stand in.
    QStringList familles{QString::fromStdString(nom)};
    if (nom == "Times New Roman")
        familles << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif") << QStringLiteral("serif");
    else if (nom == "Courier New")
        familles << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono")
                 << QStringLiteral("monospace");
    else if (nom == "Arial")
        familles << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans") << QStringLiteral("sans-serif");
    format_.setFontFamilies(familles);
}

void CurseurStyles::taille(double points) { format_.setFontPointSize(points); }

void CurseurStyles::couleur(redigel::Couleur c) { format_.setForeground(couleurQt(c)); }

void CurseurStyles::gras(bool actif) { format_.setFontWeight(actif ? QFont::Bold : QFont::Normal); }

void CurseurStyles::souligne(bool actif) { format_.setFontUnderline(actif); }

void CurseurStyles::alignement(redigel::Alignement a) {
    QTextBlockFormat f;
    f.setAlignment(a == redigel::Alignement::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
    curseur_.mergeBlockFormat(f);
}

void CurseurStyles::inserer(const std::string& utf8) {
    // One paragraph per line: the alignment of each new paragraph starts as
    // that of the one it was split from.
    const QString texte = QString::fromUtf8(utf8);
    qsizetype debut = 0;
    for (qsizetype i = 0; i <= texte.size(); ++i) {
        if (i < texte.size() && texte[i] != QLatin1Char('\n')) continue;
        if (i > debut) curseur_.insertText(texte.mid(debut, i - debut), format_);
        if (i < texte.size()) curseur_.insertBlock(curseur_.blockFormat(), format_);
        debut = i + 1;
    }
}

void CurseurStyles::debut() {
    curseur_.movePosition(QTextCursor::Start);
    zone_->setTextCursor(curseur_);
}
