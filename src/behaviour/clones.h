#pragma once

struct AppContext;

// Plays the click sound; with clones present, stops the behaviour thread (if it runs) at the end of a
// tick, deletes the clones' objects in index order, keeps pet 1 as it is, restarts the thread and
// redraws the whole screen. Waits for a running left-press worker first. Window thread.
void RemoveClones(AppContext &context);
