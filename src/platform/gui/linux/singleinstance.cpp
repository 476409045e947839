#include "platform/gui/singleinstance.h"

#include "platform/userdirs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

struct SingleInstance::Private {
    QString name;
    int lockFd = -1;
    QLocalServer *server = nullptr;

    QString serverName() const { return name + QStringLiteral("-") + QString::number(::getuid()); }
};

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->name = name;
}

SingleInstance::~SingleInstance()
{
    if (d->lockFd >= 0)
        ::close(d->lockFd);
}

bool SingleInstance::acquire()
{
    const std::string lockPath = UserDirs::runtimeDir() + "/" + d->serverName().toStdString() + ".lock";
    d->lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (d->lockFd < 0 || ::flock(d->lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (d->lockFd >= 0)
            ::close(d->lockFd);
        d->lockFd = -1;
        return false;
    }
    // We own the lock, so any socket left under the name is from a copy that died.
    QLocalServer::removeServer(d->serverName());
    d->server = new QLocalServer(this);
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(d->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d->server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("ok");
            socket->flush();
            Q_EMIT raiseRequested();
        }
    });
    d->server->listen(d->serverName());
    return true;
}

bool SingleInstance::askRunningCopyToRaise(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(d->serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    bool answered = socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return answered;
}
