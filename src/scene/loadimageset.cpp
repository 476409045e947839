#include "scene/loadimageset.h"

#include "core/appcontext.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"

#include <QFile>
#include <QResource>

const std::array<const char *, CharacterImageSet::Count> CharacterImageSet::FileNames = {
    "坐.gif", "空闲.gif", "跳舞.gif", "左走.gif", "右走.gif", "睡觉.gif",
    "吃饭.gif", "被拖动.gif", "飞天.gif", "挖矿.gif", "爬墙右.gif",
};

namespace {

QString builtInPath(CharacterImageSet::Entry entry)
{
    return QStringLiteral(":/character/") + QString::fromUtf8(CharacterImageSet::FileNames[static_cast<size_t>(entry)]);
}

// The bytes of a built-in picture where the program's resources hold them, when they are stored as
// they are (GIF files do not shrink, so the resource compiler leaves them so); empty otherwise.
std::string_view storedBuiltInImage(CharacterImageSet::Entry entry)
{
    const QResource resource(builtInPath(entry));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return {reinterpret_cast<const char *>(resource.data()), static_cast<size_t>(resource.size())};
}

} // namespace

std::string BuiltInImage(CharacterImageSet::Entry entry)
{
    QFile file(builtInPath(entry));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void LoadImageSet(CharacterImageSet &set, const AppPaths &paths, const SettingsStore &config)
{
    for (int i = 0; i < CharacterImageSet::Count; ++i)
        set.entries[static_cast<size_t>(i)].path = paths.customCharacterDir + "/" + CharacterImageSet::FileNames[static_cast<size_t>(i)];
    const bool custom = ConfigStore::isOn(config.ReadSetting(SettingKeys::UseCustomCharacter));
    for (int i = 0; i < CharacterImageSet::Count; ++i) {
        CharacterImage &entry = set.entries[static_cast<size_t>(i)];
        const auto which = static_cast<CharacterImageSet::Entry>(i);
        // A custom character is taken as it is: a missing or unreadable file leaves that entry empty,
        // and an action that shows it shows no picture, as the user's own set has none for it.
        // Read at start on the window thread: never a FIFO or a device, never a file no picture needs.
        constexpr std::size_t MaxPictureBytes = 64u << 20;
        entry.builtIn = custom ? std::string_view() : storedBuiltInImage(which);
        if (custom)
            entry.image = FileBytes::read(entry.path, MaxPictureBytes).value_or(std::string());
        else
            entry.image = entry.builtIn.empty() ? BuiltInImage(which) : std::string();
    }
}
