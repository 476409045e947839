#include "companions/guardcontrol.h"

#include "companions/companionfiles.h"
#include "companions/companionnames.h"
#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "platform/filebytes.h"
#include "platform/processes.h"

#include <unistd.h>

void StartGuard(AppContext &context)
{
    context.settings.guardEnabled = 1;
    if (context.config)
        context.config->WriteSetting(SettingKeys::GuardEnabled, "1");
    if (ProcessExists(CompanionNames::Guard))
        return;
    if (context.config)
        context.config->flush(); // the guard finds the pet through the file's keys
    StartDetached(GuardExecutable(context.paths), {}, context.paths.binDir);
}

void StopGuard(AppContext &context)
{
    context.settings.guardEnabled = 0;
    if (context.config)
        context.config->WriteSetting(SettingKeys::GuardEnabled, "0");
    if (const ProcessId guard = FindProcessByName(CompanionNames::Guard))
        TerminateProcessById(guard, false);
}

void StopGuardForExit(const AppPaths &paths)
{
    // Recorded first: should the guard see the pet go before it is ended itself, it must not bring it back.
    RecordIntendedEnd(paths);
    if (const ProcessId guard = FindProcessByName(CompanionNames::Guard))
        TerminateProcessById(guard, false);
}

void RecordIntendedEnd(const AppPaths &paths)
{
    FileBytes::writeAtomic(paths.binDir + "/" + CompanionNames::IntendedEndFile, std::to_string(::getpid()));
}
