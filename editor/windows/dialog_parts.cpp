/*
 * Builds and sizes widgets for the small windows, keeping no state between calls. Ownership goes
 * to Qt through the given parent, the tab widget or the scroll area. The warning area works in two
 * steps: avertissementsDefilants() makes it hidden, then ajusterAvertissements() takes the same
 * area and label for each new text, to fill, size and show it.
 */
#include "dialog_parts.h"

#include "widgets/window_text.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

QFont courierFont() {
    QFont f(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint steers Qt to another typewriter face.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

QPushButton* nonDefaultButton(QWidget* parent, const char* nom, const char* texte) {
    auto* b = new QPushButton(u8(texte), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    return b;
}

QListWidget* addListTab(QTabWidget* onglets, const QString& onglet, const char* nomListe,
                         const std::function<void(QWidget* page, QVBoxLayout* colonne)>& entete) {
    auto* page = new QWidget;
    auto* colonne = new QVBoxLayout(page);
    // Runs before the list exists, so what it adds to the column stands above the list; it must
    // hold a callable, as calling an empty std::function throws.
    entete(page, colonne);
    auto* liste = new QListWidget(page);
    liste->setObjectName(QString::fromLatin1(nomListe));
    liste->setFont(courierFont());
    colonne->addWidget(liste, 1);
    onglets->addTab(page, onglet);
    return liste;
}

QScrollArea* avertissementsDefilants(QWidget* parent, const char* nomLabel, QLabel*& texte) {
    auto* zone = new QScrollArea(parent);
    zone->setObjectName(QString::fromLatin1(nomLabel) + QStringLiteral("Zone"));
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    texte = new QLabel(zone);
    texte->setObjectName(QString::fromLatin1(nomLabel));
    texte->setTextFormat(Qt::PlainText);
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    zone->setWidget(texte);
    zone->hide();
    return zone;
}

void ajusterAvertissements(QScrollArea* zone, QLabel* texte, const QString& avertissements, int largeurMax,
                           int hauteurMax) {
    texte->setText(avertissements);
    zone->setVisible(!avertissements.isEmpty());
    if (avertissements.isEmpty()) return;
    int large = 0;
    for (const QString& ligne : avertissements.split(QLatin1Char('\n')))
        large = std::max(large, texte->fontMetrics().horizontalAdvance(ligne) + 8);
    const int barre = zone->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, zone);
    // Keeps room for the bar: with largeurMax 600 and a bar of 16, a line of 700 is held to 584
    // and wraps. The floor of 100 wins over a very small largeurMax.
    large = std::min(large, std::max(100, largeurMax - barre));
    const int haut = texte->heightForWidth(large);
    const bool defile = haut > hauteurMax;
    zone->setVerticalScrollBarPolicy(defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The bar's width is added beside the text's, so the label keeps the width its height was
    // measured for.
    zone->setMinimumWidth(large + (defile ? barre : 0));
    zone->setFixedHeight(std::min(haut, hauteurMax));
    zone->verticalScrollBar()->setValue(0);
}
