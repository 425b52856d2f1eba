// One viewer per user and installation: a viewer started while another one
// of the same program folder runs hands its start over to it (which reads
// "Init.txt" again and offers the treatment just computed) and ends, so
// that runs do not stack viewers. The viewers meet through a local socket
// in the user's own runtime folder, which no other user can reach.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class VisionneuseUnique : public QObject {
    Q_OBJECT
public:
    // The socket of the viewers of the program folder `dossierProgrammes`,
    // in the runtime folder `dossierPrive` (the user's, mode 0700).
    static QString cheminSocket(const QString& dossierPrive, const QString& dossierProgrammes);
    // The same in the user's runtime folder; empty when there is none.
    static QString cheminSocket(const QString& dossierProgrammes);

    explicit VisionneuseUnique(QString chemin, QObject* parent = nullptr);

    // Hands the start over to the viewer that listens there; true when it
    // took it (this viewer then has nothing to do).
    bool confier() const;
    // Listens for the starts of later viewers; false when it cannot (the
    // viewer then simply works on its own).
    bool ecouter();

signals:
    // A later viewer handed its start over.
    void demarrageConfie();

private:
    QString chemin_;
    QLocalServer* serveur_ = nullptr;
};
