#include "app/exitprogram.h"

#include "core/appcontext.h"
#include "core/soundplayer.h"

#include <QCoreApplication>

#include <cstdlib>

void ExitProgramFromPanel(AppContext &context)
{
    if (context.sounds)
        context.sounds->play(PetSound::Click);
    std::_Exit(0);
}

void ExitProgramFromWindow(AppContext &)
{
    QCoreApplication::exit(0);
}
