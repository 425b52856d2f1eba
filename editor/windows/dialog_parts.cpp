#include "dialog_parts.h"

#include "widgets/window_text.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QFont courierFont() {
    QFont f(QStringLiteral("Courier New"));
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
    entete(page, colonne);
    auto* liste = new QListWidget(page);
    liste->setObjectName(QString::fromLatin1(nomListe));
    liste->setFont(courierFont());
    colonne->addWidget(liste, 1);
    onglets->addTab(page, onglet);
    return liste;
}
