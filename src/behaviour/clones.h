#pragma once

struct AppContext;

// Plays the click sound; with clones present, deletes the clones' objects in index order, keeps pet 1
// as it is and redraws the whole screen. Waits for a running left-press worker first. Window thread,
// which runs the ticks too: it falls between two of them.
void RemoveClones(AppContext &context);
