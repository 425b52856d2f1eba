// The pieces that the editor's small windows build alike: the Courier of the
// text and of the lists, buttons that the Enter key does not press, and the
// tabs that hold a title over a list.
#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// "Courier New", 9 points.
QFont courierFont();

// A button named `nom` with the text `texte` (UTF-8), left alone by Enter.
QPushButton* nonDefaultButton(QWidget* parent, const char* nom, const char* texte);

// A new tab `onglet` of `onglets`: what `entete` lays out on the page, then a
// list named `nomListe` in courierFont() taking the rest of the page.
QListWidget* addListTab(QTabWidget* onglets, const QString& onglet, const char* nomListe,
                         const std::function<void(QWidget* page, QVBoxLayout* colonne)>& entete);

// The warnings of a check under a scroll bar: `texte` (a label of plain text
// named `nomLabel`) in a frameless area named `nomLabel` + "Zone". A long
// list scrolls, so that the buttons under it stay on the screen.
QScrollArea* avertissementsDefilants(QWidget* parent, const char* nomLabel, QLabel*& texte);
// Gives the area the room of its text: as wide as its longest line (up to
// `largeurMax`), as high as its text (up to `hauteurMax`); hidden when the
// text is empty.
void ajusterAvertissements(QScrollArea* zone, QLabel* texte, const QString& avertissements, int largeurMax,
                           int hauteurMax);
