// Stands in for the pet that restarts itself. It holds the same kind of single-instance lock as the pet;
// a copy that finds it taken writes "busy" to "log" beside the program and ends. Otherwise it appends its
// process id; the first copy then calls RestartProgram (with "gone" in the file "mode" it deletes its own
// executable first, with "moved" it names a run directory that is no more, so the helper cannot start
// there; it writes "kept" when the call returns), later copies run until a file "quit" appears.

#include "companionpaths.h"
#include "companions/restart.h"
#include "platform/filebytes.h"
#include "platform/gui/singleinstance.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    const std::string log = dir + "/log";
    SingleInstance instance(QStringLiteral("deskpet-restart-test"));
    if (instance.acquire() != SingleInstance::Claim::Sole) {
        std::ofstream(log, std::ios::app) << "busy\n";
        return 3;
    }
    const bool first = !std::filesystem::exists(log);
    std::ofstream(log, std::ios::app) << ::getpid() << "\n";
    if (first) {
        AppPaths paths = CompanionTestPaths(dir);
        const std::string mode = FileBytes::read(dir + "/mode").value_or("");
        if (mode == "gone")
            std::filesystem::remove(QCoreApplication::applicationFilePath().toStdString());
        if (mode == "moved")
            paths.runDir = dir + "/已移走";
        RestartProgram(paths, 1);
        std::ofstream(log, std::ios::app) << "kept\n";
        return 0;
    }
    for (int i = 0; i < 400 && !std::filesystem::remove(dir + "/quit"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
