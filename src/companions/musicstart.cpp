#include "companions/musicstart.h"

#include "core/appcontext.h"
#include "core/translatable.h"
#include "companions/companionfiles.h"
#include "platform/processes.h"

MusicStartResult StartMusicPlayer(const AppContext &context, const std::string &executableDir)
{
    // Ours is the player in this run directory; another copy of the program may run one of its own.
    if (!FindProcessesByExecutable(MusicPlayerExecutable(context.paths)).empty())
        return {MusicStartResult::Outcome::AlreadyRunning, {}};
    WriteMusicPlayerIfMissing(context.paths, executableDir, context.problems);
    if (context.config)
        context.config->flush(); // the player finds the music folder through the file's "主目录"
    if (StartDetached(MusicPlayerExecutable(context.paths), {}) == 0)
        return {MusicStartResult::Outcome::Failed, QT_TRANSLATE_NOOP("CompanionWiring", "音乐插件出错了!")};
    return {MusicStartResult::Outcome::Started, {}};
}
