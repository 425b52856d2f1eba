// The notice Tform_export "Export": the picture of a view was put on the
// clipboard. Shown modally by the view that did it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Tform_export : public QDialog {
    Q_OBJECT

public:
    explicit Tform_export(QWidget* parent = nullptr);

public slots:
    void Button1Click();

private:
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};
