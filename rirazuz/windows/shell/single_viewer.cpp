#include "single_viewer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The demand: this line alone, or, for a start that was given the bytes of
// "init.txt", the line with a blank and those bytes in hexadecimal.
const QByteArray kDemande = QByteArrayLiteral("Init.txt\n");
const QByteArray kDemandeAvecInit = QByteArrayLiteral("Init.txt ");
const QByteArray kReponse = QByteArrayLiteral("ok\n");
// A later start looks again this often for a viewer that does not listen
// yet, or for the lock of one that ended.
constexpr unsigned long kReprisesMs = 50;
// While it waits for the answer, it checks this often that the viewer
// still holds the connection.
constexpr int kVeilleMs = 500;

}  // namespace

QString VisionneuseUnique::cheminSocket(const QString& dossierPrive, const QString& dossierProgrammes) {
    const QString dossier = QDir(dossierProgrammes).canonicalPath().isEmpty()
                                ? QDir::cleanPath(dossierProgrammes)
                                : QDir(dossierProgrammes).canonicalPath();
    const QByteArray empreinte = QCryptographicHash::hash(dossier.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(dossierPrive).filePath(QStringLiteral("rirazuz-") + QString::fromLatin1(empreinte.left(16)));
}

QString VisionneuseUnique::cheminSocket(const QString& dossierProgrammes) {
    // Qt makes sure that this folder is the user's alone (0700).
    const QString prive = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return prive.isEmpty() ? QString() : cheminSocket(prive, dossierProgrammes);
}

VisionneuseUnique::VisionneuseUnique(QString chemin, QObject* parent, QByteArray init)
    : QObject(parent), chemin_(std::move(chemin)), init_(std::move(init)) {}

VisionneuseUnique::~VisionneuseUnique() {
    // The socket goes before the lock: a start that takes the lock next
    // finds no viewer to wait for.
    delete serveur_;
    serveur_ = nullptr;
    rendreVerrou();
}

bool VisionneuseUnique::prendreVerrou() {
    if (chemin_.isEmpty()) return false;
    if (verrou_ < 0) {
        // Never removed: a lock file removed and made again would let two
        // viewers each hold a lock of their own. Not inherited by the
        // programs the viewer starts (the editor), which would keep it.
        const QByteArray fichier = QFile::encodeName(chemin_ + QStringLiteral(".verrou"));
        verrou_ = ::open(fichier.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (verrou_ < 0) return false;
    }
    int r;
    do r = ::flock(verrou_, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

void VisionneuseUnique::rendreVerrou() {
    if (verrou_ < 0) return;
    ::close(verrou_);  // releases the lock
    verrou_ = -1;
}

VisionneuseUnique::Remise VisionneuseUnique::remettre(int attenteMs) const {
    if (chemin_.isEmpty()) return Remise::Absente;
    QLocalSocket s;
    s.connectToServer(chemin_);
    if (!s.waitForConnected(attenteMs < 0 ? kVeilleMs : attenteMs)) return Remise::Absente;
    s.write(init_.isEmpty() ? kDemande : kDemandeAvecInit + init_.toHex() + '\n');
    // Written into the connection, the demand waits there for a viewer
    // stopped or busy: it reads it as it resumes.
    if (!s.waitForBytesWritten(attenteMs < 0 ? kVeilleMs : attenteMs)) return Remise::Refusee;
    int attendu = 0;
    while (s.bytesAvailable() < kReponse.size()) {
        if (s.waitForReadyRead(attenteMs < 0 ? kVeilleMs : std::min(kVeilleMs, attenteMs))) continue;
        // The viewer ended (its end closes the connection): nothing was
        // taken.
        if (s.state() != QLocalSocket::ConnectedState) return Remise::Refusee;
        attendu += kVeilleMs;
        if (attenteMs >= 0 && attendu >= attenteMs) return Remise::Refusee;
    }
    return s.readAll().startsWith(kReponse) ? Remise::Prise : Remise::Refusee;
}

bool VisionneuseUnique::confier(int attenteMs) const { return remettre(attenteMs) == Remise::Prise; }

bool VisionneuseUnique::confierOuPrendre() {
    if (chemin_.isEmpty()) return false;
    for (;;) {
        if (prendreVerrou()) return false;
        // No lock to be had at all (a runtime folder that refuses the
        // file, or locks): this viewer works on its own.
        if (verrou_ < 0 || errno != EWOULDBLOCK) {
            rendreVerrou();
            return false;
        }
        // Another viewer holds it: it takes the start, or is not listening
        // yet, or has just ended. Waits for its answer as long as it keeps
        // the connection, then looks again.
        if (remettre(-1) == Remise::Prise) return true;
        QThread::msleep(kReprisesMs);
    }
}

bool VisionneuseUnique::ecouter() {
    if (chemin_.isEmpty() || !prendreVerrou()) return false;
    // Holding the lock, this viewer is the only one: a socket there was
    // left by one that ended without removing it.
    QLocalServer::removeServer(chemin_);
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_->listen(chemin_)) {
        delete serveur_;
        serveur_ = nullptr;
        rendreVerrou();
        return false;
    }
    // A viewer on its way out takes no start: the socket closes as its
    // loop ends, and the lock goes with the process, for a start to take.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            delete serveur_;
            serveur_ = nullptr;
        });
    connect(serveur_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = serveur_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->canReadLine()) return;
                const QByteArray demande = s->readLine();
                QByteArray init;
                if (demande.startsWith(kDemandeAvecInit) && demande.endsWith('\n'))
                    init = QByteArray::fromHex(demande.mid(kDemandeAvecInit.size()).chopped(1));
                if (demande != kDemande && init.isEmpty()) {
                    s->disconnectFromServer();
                    return;
                }
                s->write(kReponse);
                s->flush();
                s->disconnectFromServer();
                emit demarrageConfie(init);
            });
        }
    });
    return true;
}
