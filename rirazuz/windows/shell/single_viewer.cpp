#include "single_viewer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray kDemande = QByteArrayLiteral("Init.txt\n");
const QByteArray kReponse = QByteArrayLiteral("ok\n");
constexpr int kAttenteMs = 2000;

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

VisionneuseUnique::VisionneuseUnique(QString chemin, QObject* parent) : QObject(parent), chemin_(std::move(chemin)) {}

bool VisionneuseUnique::confier() const {
    if (chemin_.isEmpty()) return false;
    QLocalSocket s;
    s.connectToServer(chemin_);
    if (!s.waitForConnected(kAttenteMs)) return false;
    s.write(kDemande);
    if (!s.waitForBytesWritten(kAttenteMs)) return false;
    // Taken only once the other viewer says so: one that hangs or ends
    // meanwhile leaves this one to show the results itself.
    while (s.bytesAvailable() < kReponse.size())
        if (!s.waitForReadyRead(kAttenteMs)) return false;
    return s.readAll().startsWith(kReponse);
}

bool VisionneuseUnique::ecouter() {
    if (chemin_.isEmpty()) return false;
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_->listen(chemin_)) {
        // A socket left by a viewer that did not end well: nobody answers
        // there any more (confier failed), so it goes.
        if (serveur_->serverError() != QAbstractSocket::AddressInUseError || confier()) return false;
        QLocalServer::removeServer(chemin_);
        if (!serveur_->listen(chemin_)) return false;
    }
    connect(serveur_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = serveur_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->canReadLine()) return;
                const QByteArray demande = s->readLine();
                if (demande != kDemande) {
                    s->disconnectFromServer();
                    return;
                }
                s->write(kReponse);
                s->flush();
                s->disconnectFromServer();
                emit demarrageConfie();
            });
        }
    });
    return true;
}
