#pragma once

#include "core/pet.h"

struct AppContext;

// Creating, finding and switching the pets of AppContext::pets. Every routine takes the context; none
// is called with sceneLock, actionLock or eatQueueLock held.

// Appends a pet: a new scene object at the top edge at a random place (the main pet at
// reproducible.startX and startY when they are set), the flying picture, layer =
// its index, drawn at sizeSlider x 100 per mille, falling (busy). Pet 1 takes its satiety and mood
// from the stored "饱食" and "心情". Plays one of the three creation sounds. The pet joins the table
// only when complete. Window thread.
void CreatePet(AppContext &context);

// Moves every clone to where the main pet is (the draws of their places are made all the same).
void GatherAtMainPet(AppContext &context);

// Ends the punishment flight of every pet from index first on that is in one (pointer freed, marker
// hidden, upright, falling), before those pets are removed or the program ends.
void EndFlights(AppContext &context, int first);

// Index (from 1) of the first pet whose objectId is objectId, or -1. Takes sceneLock.
int FindPetByObject(AppContext &context, int objectId);

// The pet with that index (1 to count), fetched under sceneLock. The reference stays valid while the
// pet lives (clones die only in RemoveClones, between two ticks).
Pet &PetAt(AppContext &context, int index);

// Switches pet index to action code: busy = 1, action = code, the action's picture put
// on the pet's object; unless keepPlayback, played endlessly from frame 0; if applyFlip, flip mode
// flipMode (0 upright, 1 mirrored). Takes actionLock only; the scene never waits for the window
// thread, so the change is complete when this returns. Unknown codes change action and busy only.
void SetPetAction(AppContext &context, int index, ActionKind code, int flipMode, int applyFlip,
                  int keepPlayback);

// A random integer between a and b, both included, in either order; every draw of the pets' rules.
int RandomBetween(AppContext &context, int a, int b);
