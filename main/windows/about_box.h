// The about box TF2: a picture and the credit lines.
//
// It has no button: it is closed by its close box.
#pragma once

#include <QDialog>

class TF2 : public QDialog {
    Q_OBJECT

public:
    explicit TF2(QWidget* parent = nullptr);
};
