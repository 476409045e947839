// The guard program: started by the pet from binDir with "--pet <its process id>", it keeps the pet
// running until the pet ends on purpose. One guard per binDir: a second one from there leaves at once,
// while a copy of the program in another folder has a guard of its own.

#include "companions/companionnames.h"
#include "companions/guard/guardloop.h"
#include "platform/userdirs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A short, stable name for a folder, for a lock file in the shared runtime folder (FNV-1a, 64 bits).
std::string folderTag(const std::string &folder)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : folder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The process id after "--pet", 0 when there is none or it is not a number.
ProcessId announcedPet(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], CompanionNames::GuardPetOption) != 0)
            continue;
        char *end = nullptr;
        const unsigned long id = std::strtoul(argv[i + 1], &end, 10);
        return end != argv[i + 1] && *end == '\0' && id <= 0x7fffffffUL ? static_cast<ProcessId>(id) : 0;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string self = UserDirs::executablePath();
    const std::string guardDir = self.substr(0, self.find_last_of('/'));
    const std::string lock = UserDirs::runtimeDir() + "/" + CompanionNames::Guard + "-" +
                             std::to_string(::getuid()) + "-" + folderTag(guardDir) + ".lock";
    // Held for the guard's whole life; the system lets go of it however the guard ends.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return 0;

    const auto target = FindGuardTarget(guardDir, UserDirs::appDataDir());
    if (!target)
        return 0;
    return RunGuard(*target, {}, announcedPet(argc, argv));
}
