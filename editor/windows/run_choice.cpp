/*
 * Shows a list of titles in a modal-style dialog and keeps the row confirmed by the OK button or a
 * double click. The caller fills it with remplir before each showing, then reads analyseChoisie
 * once the dialog has closed.
 */
#include "run_choice.h"

#include "widgets/window_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm31::TForm31(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(u8("Choix de l'analyse"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(450, 210);

    auto* label = new QLabel(u8("Choisissez l'Analyse que vous voulez visualiser"), this);
    QFont times(QStringLiteral("Times New Roman"));
    times.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                       QStringLiteral("DejaVu Serif")});
    // 19 pixels, smaller where the fonts at hand are wider than the
    // classic one, so that the question stays whole on its line.
    for (int taille = 19; taille >= 12; --taille) {
        // The text has 450 - 30 = 420 pixels; the first size that fits is kept, and 12 stays in
        // force even if the text is still wider.
        times.setPixelSize(taille);
        if (QFontMetrics(times).horizontalAdvance(label->text()) <= 450 - 30) break;
    }
    label->setFont(times);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm31::Button1Click);

    auto* ok = new QPushButton(u8("&OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* annuler = new QPushButton(u8("&Annuler"), this);
    annuler->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {ok, annuler}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    connect(ok, &QPushButton::clicked, this, &TForm31::Button1Click);
    connect(annuler, &QPushButton::clicked, this, &TForm31::Button2Click);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    boutons->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(label);
    l->addWidget(ListBox1, 1);
    l->addLayout(boutons);
}

// The titles come oldest first and are listed in reverse, so a row counts from the newest: with
// three titles, row 0 is titres[2] and row 2 is titres[0]. The choice goes back to -1, or one from
// an earlier showing would remain.
void TForm31::remplir(const std::vector<std::string>& titres) {
    ListBox1->clear();
    for (auto t = titres.rbegin(); t != titres.rend(); ++t) ListBox1->addItem(QString::fromStdString(*t));
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
    analyseChoisie_ = -1;
}

void TForm31::Button1Click() {
    analyseChoisie_ = ListBox1->currentRow();
    accept();
}

// Leaves analyseChoisie_ as remplir set it.
void TForm31::Button2Click() { reject(); }
