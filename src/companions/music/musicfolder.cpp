/*
 * Finds the music folder from the configuration beside the player, then lists the audio files in
 * it by name.
 */
#include "companions/music/musicfolder.h"

#include "config/configstore.h"
#include "config/settingkeys.h"

#include <QDir>

QString MusicFolder(const QString &playerDir)
{
    const ConfigStore config((playerDir + QStringLiteral("/配置.ini")).toStdString());
    const QString home = QString::fromStdString(config.ReadSetting(SettingKeys::HomeDir));
    // Only a home starting with '/' is used; an empty or relative one falls back to playerDir.
    return (home.startsWith(QLatin1Char('/')) ? home : playerDir) + QStringLiteral("/音乐");
}

QStringList AudioFiles(const QString &folder)
{
    const QStringList patterns{"*.wav", "*.mp3", "*.ogg", "*.oga", "*.opus", "*.flac", "*.m4a", "*.aac", "*.wma"};
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}
