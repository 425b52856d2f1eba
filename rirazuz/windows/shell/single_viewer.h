// One viewer per user and installation: a viewer started while another one
// of the same program folder runs hands its start over to it (which reads
// "Init.txt" again and offers the treatment just computed) and ends, so
// that runs do not stack viewers. The viewers meet through a local socket
// in the user's own runtime folder, which no other user can reach.
//
// Which viewer is the one is settled by a lock, not by the socket: the
// viewer holds an exclusive lock on a file beside the socket for its whole
// life, and only the holder listens (it alone may remove a socket left by
// a viewer that ended badly). A later start that cannot take the lock hands
// its start over to the holder and waits for its answer as long as the
// holder lives, however long it is stopped or busy; the system releases the
// lock of a viewer that ends, however it ends, and the start then takes it.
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

    // `init`: the bytes of "init.txt" that this start was given (handed
    // over with it); empty when it reads the file.
    explicit VisionneuseUnique(QString chemin, QObject* parent = nullptr, QByteArray init = QByteArray());
    ~VisionneuseUnique() override;
    VisionneuseUnique(const VisionneuseUnique&) = delete;
    VisionneuseUnique& operator=(const VisionneuseUnique&) = delete;

    // The start of a viewer: true when it was handed over to the viewer
    // that runs (this one then has nothing to do); false when this one is
    // the viewer, holding the lock (or when the viewers cannot meet: no
    // runtime folder, no lock file, and it works on its own). Waits while
    // another viewer holds the lock without answering yet.
    bool confierOuPrendre();

    // One try at handing the start over to the viewer that listens there,
    // waiting at most `attenteMs` for its answer; true when it took it.
    bool confier(int attenteMs = 2000) const;

    // Listens for the starts of later viewers, taking the lock first when
    // this one does not hold it yet; false when it cannot (another viewer
    // holds the lock, or the socket cannot be made: the lock is then given
    // back, so that later starts do not wait for a viewer that never
    // answers, and this one simply works on its own).
    bool ecouter();

signals:
    // A later viewer handed its start over, with the bytes of "init.txt" it
    // was given (empty: the file).
    void demarrageConfie(const QByteArray& init);

private:
    // The outcome of one hand-over.
    enum class Remise { Prise, Refusee, Absente };
    Remise remettre(int attenteMs) const;
    bool prendreVerrou();
    void rendreVerrou();

    QString chemin_;
    QByteArray init_;
    int verrou_ = -1;  // the lock file, held while open here
    QLocalServer* serveur_ = nullptr;
};
