#include "verification_window.h"

#include "dialog_parts.h"
#include "widgets/window_text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(u8("Vérification des données"));
    // Wide enough for the longest message, the stage's own wording of a
    // starred line too long, after its line number.
    resize(820, 400);

    auto* titre = new QLabel(u8("MESSAGES D'ERREURS"), this);
    titre->setObjectName(QStringLiteral("Label1"));
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(courierFont());
    ListBox1->setUniformItemSizes(true);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm3::AtteindreClick);

    auto* nombre = new QLabel(u8("Nombre d'erreurs :"), this);
    nombre->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMaximumWidth(80);
    QPalette rouge = Edit1->palette();
    rouge.setColor(QPalette::Text, Qt::red);
    Edit1->setPalette(rouge);

    auto* fermer = new QPushButton(u8("Fermer"), this);
    fermer->setObjectName(QStringLiteral("OK"));
    connect(fermer, &QPushButton::clicked, this, &TForm3::OKClick);
    auto* atteindre = nonDefaultButton(this, "Atteindre", "Atteindre...");
    connect(atteindre, &QPushButton::clicked, this, &TForm3::AtteindreClick);

    zoneAvertissements_ = avertissementsDefilants(this, "Label3", avertissements_);

    auto* bas = new QHBoxLayout;
    bas->addWidget(nombre);
    bas->addWidget(Edit1);
    bas->addStretch(1);
    bas->addWidget(atteindre);
    bas->addWidget(fermer);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(titre);
    colonne->addWidget(ListBox1, 1);
    colonne->addWidget(zoneAvertissements_);
    colonne->addLayout(bas);
}

void TForm3::montrerErreurs(const QStringList& lignes, const QString& avertissements) {
    ListBox1->clear();
    // The tab stops of the list: the messages line up in one column of
    // the fixed-pitch font.
    constexpr int kTab = 12;
    QStringList items;
    items.reserve(lignes.size());
    for (const QString& l : lignes) {
        const int t = l.indexOf(QLatin1Char('\t'));
        if (t < 0) {
            items << l;
            continue;
        }
        const int blancs = t < kTab ? kTab - t : kTab - t % kTab;
        items << l.left(t) + QString(blancs, QLatin1Char(' ')) + l.mid(t + 1);
    }
    ListBox1->addItems(items);
    // Rows high enough for the accent of a capital ("Ôtez"), which the
    // font's own line height would cut; the window as wide as the longest
    // reason, up to the screen.
    const QFontMetrics mesure(ListBox1->font());
    int large = 0;
    for (const QString& item : items) large = std::max(large, mesure.horizontalAdvance(item));
    // A reason longer than the list is wide is cut on screen: whole in the
    // tip of its line.
    for (int i = 0; i < ListBox1->count(); ++i) {
        ListBox1->item(i)->setToolTip(items[i]);
        ListBox1->item(i)->setSizeHint(QSize(mesure.horizontalAdvance(items[i]) + 8, mesure.height() + 6));
    }
    // The warnings take at most a third of the screen, the list the rest of
    // a window that stays on it.
    const QRect ecran = (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
    ajusterAvertissements(zoneAvertissements_, avertissements_, avertissements, ecran.width() - 80,
                          ecran.height() / 3);
    layout()->activate();
    const QSize voulue =
        sizeHint().expandedTo(QSize(std::max(820, large + 60), 400)).boundedTo(ecran.size() - QSize(40, 60));
    resize(voulue);
    Edit1->setText(QString::number(ListBox1->count()));
    // The list opens on the first error, which "Atteindre..." reaches.
    ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    dite_ = false;
    exec();
    // Closed by Escape or the title bar: as by "Fermer", the errors are
    // marked.
    if (!dite_) {
        dite_ = true;
        emit fermee();
    }
}

void TForm3::OKClick() {
    dite_ = true;
    close();
    emit fermee();
}

void TForm3::AtteindreClick() {
    const int index = ListBox1->currentRow();
    if (index < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) return;
    dite_ = true;
    close();
    emit atteindre(index);
}
