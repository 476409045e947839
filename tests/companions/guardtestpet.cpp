// Stands in for the pet under the guard's watch. Each start appends its process id to "starts.log" beside
// the program. With "crash" in the file "mode" beside it, it crashes at once; otherwise it runs until a
// file "quit" appears, then records an intended end as the pet does, and ends with exit code 0.

#include "companions/guardcontrol.h"
#include "companionpaths.h"
#include "platform/filebytes.h"
#include "platform/userdirs.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

int main()
{
    const std::string self = UserDirs::executablePath();
    const std::string dir = self.substr(0, self.find_last_of('/'));
    std::ofstream(dir + "/starts.log", std::ios::app) << ::getpid() << "\n";
    if (FileBytes::read(dir + "/mode").value_or("") == "crash")
        std::abort();

    const AppPaths paths = CompanionTestPaths(dir);
    for (int i = 0; i < 1200; ++i) {
        if (std::filesystem::remove(dir + "/quit"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    RecordIntendedEnd(paths);
    return 0;
}
