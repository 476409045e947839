/*
 * Folds switch and full-screen state into one hidden flag; a change is reported only when that
 * flag flips, otherwise None.
 */
#include "behaviour/stepaside.h"

StepAside::Change StepAside::setFullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
    return settle();
}

StepAside::Change StepAside::setSwitch(bool on)
{
    m_switchOn = on;
    return settle();
}

StepAside::Change StepAside::settle()
{
    const bool hide = m_switchOn && m_fullScreen;
    if (hide == m_hidden)
        return Change::None;
    m_hidden = hide;
    return hide ? Change::Hide : Change::Show;
}
