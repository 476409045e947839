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
    std::_Exit(0);
}

void ExitProgramFromWindow(AppContext &context)
{
    StopGuardForExit(context.paths);
    QCoreApplication::exit(0);
}
