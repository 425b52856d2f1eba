// The help panel of the cross-sort TForm14, shown by the expert form's help request.
#pragma once

#include <QDialog>

class TForm14 : public QDialog {
    Q_OBJECT

public:
    explicit TForm14(QWidget* parent = nullptr);
};
