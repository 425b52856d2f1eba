// The dialog TForm36 "Concordancier": the progress of a concordance search
// over the loaded corpus (u.c.e. tested out of the total, u.c.e. found).
#pragma once

#include <QDialog>

#include <functional>

class QLabel;

class TForm36 : public QDialog {
    Q_OBJECT

public:
    explicit TForm36(QWidget* parent = nullptr);

    // Shows the dialog without waiting: found 0, tested 0 out of `total`.
    void commencer(const QString& total);
    // New counters, repainted at once.
    void mettreAJour(int testees, int trouvees);
    // The callback that the search calls with its counters.
    std::function<void(int, int)> suivi();

    QString texteTestees() const;
    QString texteTotal() const;
    QString texteTrouvees() const;

private:
    QLabel* nbucetest = nullptr;
    QLabel* nbucetot = nullptr;
    QLabel* nbucetrouv = nullptr;
};
