/*
 * Lets one copy of the program per user and name run, and lets a later copy ask it to come
 * forward. A file lock decides who is the sole copy; a local socket only carries the request.
 * acquire takes the lock before it touches the socket, and a copy told AnotherRuns can reach the
 * holder through askRunningCopyToRaise.
 */
#include "platform/gui/singleinstance.h"

#include "platform/userdirs.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <QLocalServer>
#include <QLocalSocket>

struct SingleInstance::Private {
    QString name;
    // -1 while no lock file is open. The lock lasts as long as this descriptor, so closing it
    // gives up the claim.
    int lockFd = -1;
    QString lockError;
    QLocalServer *server = nullptr;

    // With name "app" and user id 1000 the files are "app-1000.lock" and "app-1000.socket".
    QString baseName() const { return name + QStringLiteral("-") + QString::number(::getuid()); }
    // Both files live in the user's own runtime folder: in the shared temporary folder another user
    // could create either name first.
    QString path(const char *suffix) const
    {
        return QString::fromStdString(UserDirs::runtimeDir()) + QLatin1Char('/') + baseName() + QLatin1String(suffix);
    }
    QString serverPath() const { return path(".socket"); }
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

QString SingleInstance::lockError() const
{
    return d->lockError;
}

SingleInstance::Claim SingleInstance::acquire()
{
    const QString lockPath = d->path(".lock");
    const auto fail = [this, &lockPath](const QString &why) {
        d->lockError = lockPath + QStringLiteral(": ") + why;
        if (d->lockFd >= 0)
            ::close(d->lockFd);
        d->lockFd = -1;
        return Claim::Unavailable;
    };
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
    // descriptor and keep the lock held after this copy has ended.
    d->lockFd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (d->lockFd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    // Asked of the open descriptor, not the path, so the file examined is the very one locked
    // below.
    if (::fstat(d->lockFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return fail(QStringLiteral("not a file of this user"));
    // LOCK_NB returns at once instead of waiting for the holder to quit; only EWOULDBLOCK means
    // that another copy holds the lock.
    if (::flock(d->lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(d->lockFd);
        d->lockFd = -1;
        return Claim::AnotherRuns;
    }
    // We own the lock, so any socket left under the name is from a copy that died.
    QLocalServer::removeServer(d->serverPath());
    d->server = new QLocalServer(this);
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(d->server, &QLocalServer::newConnection, this, [this] {
        // One signal may find several connections waiting, so the queue is emptied.
        while (QLocalSocket *socket = d->server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("ok");
            socket->flush();
            Q_EMIT raiseRequested();
        }
    });
    d->server->listen(d->serverPath());
    return Claim::Sole;
}

bool SingleInstance::askRunningCopyToRaise(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(d->serverPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Being connected is not enough, as the system can accept a connection while the other copy is
    // stuck; its "ok" shows that its event loop runs. Each wait has the full timeout: 500 ms may
    // take about 1000 in all.
    bool answered = socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return answered;
}
