#pragma once

#include <QString>
#include <QStringList>

// The folder the music player plays from: "主目录" of the configuration file beside the player, followed
// by "/音乐"; without that key, the "音乐" folder beside the player.
QString MusicFolder(const QString &playerDir);
// Names of the audio files directly in folder, sorted; other files and folders are left out.
QStringList AudioFiles(const QString &folder);
