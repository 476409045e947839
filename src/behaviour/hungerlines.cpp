// What a hungry main pet says, and the balloon that says it.
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "core/translatable.h"

// The lines stay Chinese here; the balloon shows them in the language of the windows.
const char *HungerLine(int satiety)
{
    switch (satiety) {
    case 1: return QT_TRANSLATE_NOOP("PetLines", "我要睡觉了,吃饭喊我");
    case 10: return QT_TRANSLATE_NOOP("PetLines", "好饿,我已经饿昏了\r\n假的我装的....");
    case 20: return QT_TRANSLATE_NOOP("PetLines", "我要饿死啦,有没有人呐");
    case 30: return QT_TRANSLATE_NOOP("PetLines", "我需要找点吃的");
    case 40: return QT_TRANSLATE_NOOP("PetLines", "好想吃点什么");
    default: return nullptr;
    }
}

void BalloonDismissed(AppContext &context)
{
    context.settings.balloonShown = 0;
    context.behaviourWake.notify();
}
