#include "platform/gui/desktopservices.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace DesktopServices {

namespace {

// Starts commands.front(); when it cannot be started or ends with a failure, the next one; failed when
// none is left. The process object goes away when its process ends; a browser that stays runs on.
void startFirst(QStringList commands, const QString &url, QPointer<QObject> context, std::function<void()> failed)
{
    while (!commands.isEmpty()) {
        QStringList words = QProcess::splitCommand(commands.takeFirst());
        if (words.isEmpty())
            continue;
        bool placed = false;
        for (QString &word : words) {
            if (word.contains(QLatin1String("%s"))) {
                word.replace(QLatin1String("%s"), url);
                placed = true;
            }
        }
        if (!placed)
            words << url;
        auto *process = new QProcess;
        process->setProgram(words.takeFirst());
        process->setArguments(words);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Either signal may come first, or both: the next command is tried once.
        auto done = std::make_shared<bool>(false);
        auto next = [=](bool shown) {
            if (*done)
                return;
            *done = true;
            process->deleteLater();
            if (!shown && context)
                startFirst(commands, url, context, failed);
        };
        QObject::connect(process, &QProcess::finished, process, [next](int code, QProcess::ExitStatus status) {
            next(status == QProcess::NormalExit && code == 0);
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [next](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                next(false);
        });
        process->start();
        return;
    }
    if (context)
        failed();
}

} // namespace

void openLocalPage(const QString &path, QObject *context, std::function<void()> failed)
{
    const QUrl url = QUrl::fromLocalFile(path);
    QStringList commands;
    const QString browser = qEnvironmentVariable("BROWSER");
    if (!browser.isEmpty())
        commands = browser.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    else if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        commands << QStringLiteral("xdg-open"); // which ends with a failure when nothing can show a page
    if (commands.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            QMetaObject::invokeMethod(context, std::move(failed), Qt::QueuedConnection);
        return;
    }
    // Called back from the event loop in every case, as the caller may not be ready for it earlier.
    QMetaObject::invokeMethod(context, [commands, url = url.toString(), context = QPointer<QObject>(context),
                                        failed = std::move(failed)] { startFirst(commands, url, context, failed); },
                              Qt::QueuedConnection);
}

bool openInBrowser(const std::string &url)
{
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // Only web pages: a file or program URL must never be handed to the desktop's opener.
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(parsed);
}

void setAlwaysOnTop(QWindow *window, bool onTop)
{
    if (!window)
        return;
    // On X11 the flag is passed to the window manager as _NET_WM_STATE_ABOVE, also for a shown window.
    window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (onTop)
        window->raise();
}

} // namespace DesktopServices
