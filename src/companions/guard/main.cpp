// The guard program: started by the pet (no arguments) from binDir, it keeps the pet running until the
// pet ends on purpose. One guard per user; a second one leaves at once.

#include "companions/companionnames.h"
#include "companions/guard/guardloop.h"
#include "platform/userdirs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main()
{
    const std::string lock = UserDirs::runtimeDir() + "/" + CompanionNames::Guard + "-" +
                             std::to_string(::getuid()) + ".lock";
    // Held for the guard's whole life; the system lets go of it however the guard ends.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return 0;

    const std::string self = UserDirs::executablePath();
    const std::string guardDir = self.substr(0, self.find_last_of('/'));
    const auto target = FindGuardTarget(guardDir, UserDirs::appDataDir());
    if (!target)
        return 0;
    return RunGuard(*target);
}
