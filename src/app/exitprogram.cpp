#include "app/exitprogram.h"

#include "companions/guardcontrol.h"
#include "core/appcontext.h"
#include "core/soundplayer.h"

#include <QCoreApplication>

#include <cstdlib>

void ExitProgramFromPanel(AppContext &context)
{
    if (context.sounds)
        context.sounds->play(PetSound::Click);
    StopGuardForExit(context.paths); // an intended end: the guard goes too and brings nothing back
    if (context.config)
        context.config->flush(); // no clean-up follows: settings still on their way must be written now
    std::_Exit(0);
}

void ExitProgramFromWindow(AppContext &context)
{
    StopGuardForExit(context.paths);
    QCoreApplication::exit(0);
}
