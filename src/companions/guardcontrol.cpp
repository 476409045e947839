#include "companions/guardcontrol.h"

#include "companions/companionfiles.h"
#include "companions/companionnames.h"
#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "platform/filebytes.h"
#include "platform/processes.h"

#include <unistd.h>

namespace {

// Ends the guards started from this run directory's binDir. Another copy of the program, in another
// folder, runs a guard of the same name that is none of ours.
void endOwnGuards(const AppPaths &paths)
{
    for (ProcessId guard : FindProcessesByExecutable(GuardExecutable(paths)))
        TerminateProcessById(guard, false);
}

} // namespace

void StartGuard(AppContext &context)
{
    context.settings.guardEnabled = 1;
    if (context.config)
        context.config->WriteSetting(SettingKeys::GuardEnabled, "1");
    const std::string guard = GuardExecutable(context.paths);
    if (!FindProcessesByExecutable(guard).empty())
        return;
    if (context.config)
        context.config->flush(); // the guard finds the pet through the file's keys
    // Told which process started it, the guard watches this very copy and not one of the same name.
    StartDetached(guard, {CompanionNames::GuardPetOption, std::to_string(::getpid())}, context.paths.binDir);
}

void StopGuard(AppContext &context)
{
    context.settings.guardEnabled = 0;
    if (context.config)
        context.config->WriteSetting(SettingKeys::GuardEnabled, "0");
    endOwnGuards(context.paths);
}

void StopGuardForExit(const AppPaths &paths)
{
    // Recorded first: should the guard see the pet go before it is ended itself, it must not bring it back.
    RecordIntendedEnd(paths);
    endOwnGuards(paths);
}

void RecordIntendedEnd(const AppPaths &paths)
{
    FileBytes::writeAtomic(paths.binDir + "/" + CompanionNames::IntendedEndFile, std::to_string(::getpid()));
}
