// The about box of the editor, TForm2 "A propos de Redigel": the title, the
// memory figures of the system and the lines that present the editor.
#pragma once

#include <QDialog>

class QLabel;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLabel* PhysMem = nullptr;
    QLabel* FreeRes = nullptr;
};
