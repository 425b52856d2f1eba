// The find dialog and the replace dialog of the editor (FindDialog1,
// ReplaceDialog1): modeless, beside the text. They hold the texts and the
// options and tell the main window what was asked by signals.
#pragma once

#include "editor/core/find_replace.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Find, Replace };
    explicit FindReplaceDialog(Kind kind, QWidget* parent = nullptr);

    QString findText() const;
    QString replaceText() const;
    redigel::SearchOptions options() const;

signals:
    void findNext();
    void replaceOne();
    void replaceAll();
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();

    Kind kind_;
    QLineEdit* FindText = nullptr;
    QLineEdit* ReplaceText = nullptr;
    QCheckBox* WholeWord = nullptr;
    QCheckBox* MatchCase = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
};
