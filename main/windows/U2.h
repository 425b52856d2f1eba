// The about box: a picture and a few credit lines; closed by its close box.
#pragma once

#include <QDialog>

class TF2 : public QDialog {
    Q_OBJECT

public:
    explicit TF2(QWidget* parent = nullptr);
};

extern TF2* F2;
