/*
 * Finds the help page for a language, either as a resource URL or as a file on disk: the installed
 * page first, then a cached copy of the built-in one.
 */
#include "app/helppage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString pageName(bool chinese)
{
    return chinese ? QStringLiteral("help.zh.html") : QStringLiteral("help.en.html");
}

} // namespace

QUrl HelpPageResource(bool chinese)
{
    return QUrl(QStringLiteral("qrc:/help/") + pageName(chinese));
}

QString HelpPageFile(bool chinese)
{
    // Relative to the program's folder: from /usr/bin this gives
    // /usr/share/doc/deskpet/help/help.en.html for English.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/doc/deskpet/help/") + pageName(chinese));
    if (QFileInfo(installed).isFile())
        return QDir::cleanPath(installed);

    // A program run from its build folder, or copied somewhere on its own, carries the page within.
    QFile builtIn(QStringLiteral(":/help/") + pageName(chinese));
    if (!builtIn.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = builtIn.readAll();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/deskpet/help");
    const QString path = folder + QLatin1Char('/') + pageName(chinese);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == page)
        return path;
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier copy
    // whole.
    QSaveFile file(path);
    // The order matters: the folder must exist before the file opens, and a short write stops
    // before the commit.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit())
        return {};
    return path;
}
