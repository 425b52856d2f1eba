// The small windows of the factor-map view: the legend window TFLeg, a tool
// window that the "&Légende" item shows and hides, holding the entries of
// the classes; and the picture window TForm33, made with the view and kept
// hidden.
#pragma once

#include <QWidget>

class QLabel;
class QPixmap;

class TFLeg : public QWidget {
    Q_OBJECT
public:
    explicit TFLeg(QWidget* vue);
    // The entries of the classes, in a window `hauteur` high.
    void afficher(const QPixmap& entrees, int hauteur);
    QLabel* legende() const { return Legende; }

signals:
    // The user closed the window (its close box); the view's own hiding
    // says nothing.
    void fermee();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Legende = nullptr;
};

class TForm33 : public QWidget {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent);
    QLabel* image() const { return Image1; }

private:
    QLabel* Image1 = nullptr;
};
