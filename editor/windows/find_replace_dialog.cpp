/*
 * Builds one dialog for two uses and reports the user's requests by signals, without searching
 * itself. The kind given to the constructor decides whether the replace field and its two buttons
 * exist; in a find dialog their pointers stay null, which replaceText() and updateButtons() test.
 * Each change of the search text runs updateButtons(), and the listener reads the texts and
 * options back through the getters when a signal comes.
 */
#include "find_replace_dialog.h"

#include "widgets/window_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? u8("Remplacer") : u8("Rechercher"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMinimumWidth(260);
    auto* fields = new QFormLayout;
    fields->addRow(u8("Rec&hercher :"), FindText);
    if (replace) {
        ReplaceText = new QLineEdit(this);
        ReplaceText->setObjectName(QStringLiteral("ReplaceText"));
        fields->addRow(u8("Remplacer &par :"), ReplaceText);
    }
    WholeWord = new QCheckBox(u8("&Mot entier seulement"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    WholeWord->setChecked(true);
    MatchCase = new QCheckBox(u8("Respecter la &casse"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(WholeWord);
    left->addWidget(MatchCase);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    FindNextButton = new QPushButton(u8("&Suivant"), this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    // Enter in a text field presses this button, so it looks for the next occurrence and replaces
    // nothing.
    FindNextButton->setDefault(true);
    buttons->addWidget(FindNextButton);
    connect(FindNextButton, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    if (replace) {
        ReplaceButton = new QPushButton(u8("&Remplacer"), this);
        ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
        ReplaceAllButton = new QPushButton(u8("Remplacer &tout"), this);
        ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
        buttons->addWidget(ReplaceButton);
        buttons->addWidget(ReplaceAllButton);
        connect(ReplaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
        connect(ReplaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    }
    auto* close = new QPushButton(u8("Fermer"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The window follows the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindText, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    // The field starts empty and textChanged has not fired yet, so the first disabling needs a
    // direct call.
    updateButtons();
}

QString FindReplaceDialog::findText() const { return FindText->text(); }

QString FindReplaceDialog::replaceText() const { return ReplaceText ? ReplaceText->text() : QString(); }

redigel::SearchOptions FindReplaceDialog::options() const {
    // Filled by position, match case before whole word, so the order of the members of
    // SearchOptions matters here.
    return {MatchCase->isChecked(), WholeWord->isChecked()};
}

void FindReplaceDialog::updateButtons() {
    // Nothing to look for: the buttons wait for a text, as the system's own
    // dialogs do.
    const bool any = !FindText->text().isEmpty();
    FindNextButton->setEnabled(any);
    if (ReplaceButton) ReplaceButton->setEnabled(any);
    if (ReplaceAllButton) ReplaceAllButton->setEnabled(any);
}

void FindReplaceDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Fermer, the close box and Escape all end in hiding the dialog, so emitting here covers the
    // three. The main window listens to the replace dialog's signal to refresh its starred words.
    emit closed();
}
