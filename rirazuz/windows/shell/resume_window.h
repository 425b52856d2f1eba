// The Résumé window TResume: the summary card of the open treatment (its
// identifier, kind, date and share of classified u.c.e.). Made anew at each
// opening. The class records and the number of classified u.c.e. that the
// views read belong to the open treatment (TraitementOuvert::classes).
#pragma once

#include "rirazuz/core/treatment.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TResume : public QDialog {
    Q_OBJECT

public:
    explicit TResume(std::shared_ptr<const TraitementOuvert> traitement, QWidget* parent = nullptr);

    const std::shared_ptr<const TraitementOuvert>& traitement() const { return traitement_; }

public slots:
    void Button1Click();

private:
    std::shared_ptr<const TraitementOuvert> traitement_;
    QLabel* Label1 = nullptr;
    QLineEdit* Desc = nullptr;
    QLineEdit* Type = nullptr;
    QLineEdit* Date = nullptr;
    QLineEdit* nbClasses = nullptr;
    QListWidget* Listeclasses = nullptr;
    QLabel* SupportImage = nullptr;
    QPushButton* Button1 = nullptr;
};
