#pragma once

struct AppContext;

// Punishment mode: a pet in a bad mood may refuse to be picked up and punish the user.

// Whether a left press on pet number pet is accepted. Always with punishment mode off. With it on:
// refused when the pet is already fleeing (no draw); otherwise refused when pet 1's mood is below a
// draw of 1-100, after a reaction drawn 1-2: 1 starts a screen shake on a worker of its own, 2 starts
// a punishment flight of the pressed pet. Left-press worker.
bool PunishPress(AppContext &context, int pet);

// Covers the screen with a screenshot, shakes it two passes of eight moves with 10 ms pauses, puts it
// back and hides it. Runs to its end on the calling thread.
void ScreenShake(AppContext &context);

