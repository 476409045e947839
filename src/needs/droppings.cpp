#include "needs/droppings.h"

#include "core/apppaths.h"
#include "needs/packfolder.h"
#include "platform/recyclebin.h"
#include "platform/userdirs.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path with single slashes, "." and ".." resolved, and no trailing slash but for the root.
std::string Normal(std::string path)
{
    path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }),
               path.end());
    std::string normal = fs::path(path).lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

bool IsRealFolder(const std::string &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

} // namespace

std::string DroppingPath(const std::string &bellyDir, std::string_view dateTimeText)
{
    std::string time(dateTimeText);
    time.erase(std::remove(time.begin(), time.end(), ' '), time.end());
    return bellyDir + "/便便_" + time + ".zip";
}

bool MakeDropping(const AppPaths &paths, std::string_view dateTimeText)
{
    std::error_code error;
    if (!IsRealFolder(paths.colonDir) || fs::is_empty(paths.colonDir, error) || error)
        return false;
    const std::string dropping = DroppingPath(paths.bellyDir, dateTimeText);
    // Emptying the large intestine is only safe once its content is in the archive. A trash that
    // refuses the archive leaves it in the belly, which keeps the content; the intestine is emptied all
    // the same, or every start would pack the same files into another archive.
    if (!PackFolder(paths.colonDir, dropping))
        return false;
    RecycleBin::RecycleFile(dropping);
    return ClearFolder(paths.colonDir, paths.runDir);
}

bool ClearFolder(const std::string &path, const std::string &runDir)
{
    if (!IsSafeFolderPath(path, runDir) || !IsRealFolder(path))
        return false;
    // remove_all deletes a link as a link and never descends through one.
    std::error_code error;
    fs::remove_all(path, error);
    fs::create_directories(path, error);
    return IsRealFolder(path) && fs::is_empty(path, error) && !error;
}

bool IsSafeFolderPath(const std::string &path, const std::string &runDir)
{
    if (path.empty() || path.front() != '/' || runDir.empty() || runDir.front() != '/')
        return false;
    const std::string folder = Normal(path), run = Normal(runDir);
    const std::string home = UserDirs::homeDir();
    if (folder == "/" || (!home.empty() && folder == Normal(home)))
        return false;
    return folder != run && LiesWithin(folder, run);
}
