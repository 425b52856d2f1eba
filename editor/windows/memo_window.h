// The memo window TForm7 "Aide Mémoire": three lists of snippets (starred
// phrases, starred words, other texts), each kept in its file, to insert
// into the corpus.
#pragma once

#include "editor/core/memo_store.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QListWidget;
class QTabWidget;

class TForm7 : public QDialog {
    Q_OBJECT

public:
    enum Liste { Phrases = 0, Mots = 1, Autres = 2 };

    // `dossier`: the folder of the memo files.
    TForm7(const QString& dossier, QWidget* parent = nullptr);

    // Opens the three files (created when missing) the first time; a file
    // that cannot be opened is reported once and its list stays inert.
    void OuvrirMemo();
    void ChargerMemo(Liste liste);
    // The starred-words list takes these lines, each added to its file
    // when it is not there yet.
    void MemoriserMotsEtoiles(const QStringList& lignes);

    // The handlers of a list's buttons.
    void Nouveau(Liste liste);
    void Valider(Liste liste);
    void Supprimer(Liste liste);
    void Inserer(Liste liste);

signals:
    // "&Insérer": the text to put at the caret, in blue.
    void inserer(const QString& texte);
    void fermee();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Onglet {
        QListWidget* liste = nullptr;
        QLineEdit* edit = nullptr;
        int indexEdite = -1;
        std::unique_ptr<redigel::MemoStore> fichier;
    };
    void ReecrireMemo(Liste liste, const std::vector<std::string>& entrees);
    void ListeClick(Liste liste);

    QString dossier_;
    bool ouvert_ = false;
    QTabWidget* PageControl1 = nullptr;
    std::array<Onglet, 3> onglets_;
};
