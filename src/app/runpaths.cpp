/*
 * Chooses the folder the program's files live under and derives from it the paths, the folders on
 * disk and the launch record. RunDirectory comes first, RunDirectoryProblem may reject its result,
 * and FillAppPaths must run before EnsureAppDirectories, which reads the filled paths.
 */
#include "app/runpaths.h"

#include "core/appcontext.h"
#include "platform/textcodec.h"
#include "platform/userdirs.h"

std::string RunDirectory(const std::string &executablePath)
{
    // For an executable directly under the root, such as "/pet", this leaves an empty string, so
    // the data folder is used.
    std::string dir = executablePath.substr(0, executablePath.find_last_of('/'));
    if (dir.empty() || !UserDirs::isWritableDir(dir))
        dir = UserDirs::appDataDir() + "/deskpet";
    return dir;
}

std::string RunDirectoryProblem(const std::string &runDir)
{
    if (runDir.find_first_of("\r\n") == std::string::npos)
        return {};
    return "The folder \"" + runDir
           + "\" has a line break in its name, which the settings file cannot hold. Move the program to a "
             "folder without one.";
}

void FillAppPaths(AppPaths &paths, const std::string &runDir)
{
    paths.runDir = runDir;
    paths.binDir = runDir + "/bin";
    paths.configFile = runDir + "/bin/配置.ini";
    paths.customCharacterDir = runDir + "/bin/自定义角色";
    paths.musicDir = runDir + "/bin/音乐";
    paths.bellyDir = runDir + "/bin/肚子";
    paths.bellyDesktopDir = runDir + "/bin/肚子/桌面";
    paths.colonDir = runDir + "/bin/肚子/大肠";
}

void EnsureAppDirectories(const AppPaths &paths)
{
    // bellyDir stands before colonDir and bellyDesktopDir because both lie inside it.
    for (const std::string *dir : {&paths.binDir, &paths.customCharacterDir, &paths.bellyDir, &paths.musicDir,
                                   &paths.colonDir, &paths.bellyDesktopDir})
        UserDirs::ensureDirectory(*dir);
}

std::string LaunchRecord(const std::string &runDir, const std::string &executableName)
{
    return TextCodec::utf8ToGbk(runDir + "||" + executableName);
}
