#include "companions/restart.h"

#include "companions/guardcontrol.h"
#include "core/apppaths.h"
#include "platform/userdirs.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// $1 executable, $2 process id to wait for, $3 limit in tenths of a second. A process that ended but was
// not reaped yet ("Z") has already let go of its files and locks.
constexpr const char *HelperScript = R"sh(i=0
while [ "$i" -lt "$3" ] && s=$(cat "/proc/$2/stat" 2>/dev/null); do
    s=${s##*) }
    [ "${s%% *}" = Z ] && break
    sleep 0.1
    i=$((i + 1))
done
exec "$1"
)sh";

} // namespace

bool StartRestartHelper(const std::string &executable, const std::string &workingDir, ProcessId oldProcess,
                        int count)
{
    const int n = count >= 1 ? count : 2;
    const int limitTenths = std::max(n - 1, 5) * 10;
    return StartDetached("/bin/sh",
                         {"-c", HelperScript, "deskpet-restart", executable, std::to_string(oldProcess),
                          std::to_string(limitTenths)},
                         workingDir) != 0;
}

bool RestartProgram(const AppPaths &paths, int count)
{
    std::string executable = UserDirs::executablePath();
    // A file replaced while we ran (an update) shows as "... (deleted)"; the new file is the one to start.
    constexpr std::string_view deleted = " (deleted)";
    if (executable.ends_with(deleted))
        executable.erase(executable.size() - deleted.size());
    std::error_code ec;
    if (executable.empty() || !std::filesystem::is_regular_file(executable, ec))
        return false;
    // The helper waits for this process to end, so the record still comes before the end the guard sees;
    // written only once the helper runs, since a pet that stays must not leave a record that would make the
    // guard take a later crash for an intended end.
    if (!StartRestartHelper(executable, paths.runDir, static_cast<ProcessId>(::getpid()), count))
        return false;
    RecordIntendedEnd(paths);
    TerminateProcessById(0, true);
    return false; // not reached
}
