#pragma once

#include "core/pet.h"

struct AppContext;

// Movement of one pet for one 50 ms tick, in whole pixels, no acceleration. Each step sets the pet's
// x and y, then moves its scene object there under sceneLock. Behaviour thread, except
// FlyToRandomTarget (left-press worker).

// x -= speed / x += speed.
void WalkLeftStep(AppContext &context, Pet &pet);
void WalkRightStep(AppContext &context, Pet &pet);
// y -= speed, hanging on the right edge (x = its right - the object's drawn width) / the left edge of the
// monitor at the wall the climb set out for (pet.targetX; on the primary screen x = screen width - drawn
// width / x = 0).
void ClimbRightStep(AppContext &context, Pet &pet);
void ClimbLeftStep(AppContext &context, Pet &pet);
// Towards the ground line under the pet (horizonY on the primary screen) by speed (up when at or below
// it). Returns whether the pet now stands: its bottom edge within 2 pixels of the line. It is not
// snapped onto the line. A pet partly where no monitor is first moves to the nearest place one shows.
bool FallingStep(AppContext &context, Pet &pet);
// Fly up: y -= 2.
void RisingStep(AppContext &context, Pet &pet);
// One pixel towards (targetX, targetY) on each axis, pointer held on the pet's centre while the pet
// is still in its flight (an action changed meanwhile never grabs the pointer again).
void FlightStep(AppContext &context, Pet &pet);
// Upright again, action = fall, pointer freed, flight marker hidden.
void EndFlight(AppContext &context, Pet &pet);

// Sets pet's action to code. Leaving a punishment flight, for whatever new action and by whoever
// (eating, a drag, removal, exit), ends it as EndFlight does: a flight's own end then never runs, and
// the 1 x 1 pointer hold would stay with nothing left to free it. Takes actionLock.
void ChangeAction(AppContext &context, Pet &pet, ActionKind code);
// The same with actionLock already held by the caller.
void ChangeActionLocked(AppContext &context, Pet &pet, ActionKind code);

// Starts a punishment flight of pet index towards a random point near it (drawn between x - 300 and
// x + 200, y - 300 and y + 200, bounds before its monitor's left or top edge counting as that edge (0 on
// the primary screen), then pulled back onto the monitor),
// shows the flight marker there and turns the pet towards it.
void FlyToRandomTarget(AppContext &context, int index);

// Heading from (fromX, fromY) to (toX, toY) in whole degrees clockwise from straight up, by the
// program's integer formula: (100,100)->(130,80) is 56; straight below, above or to a side is 0.
int HeadingAngle(int fromX, int fromY, int toX, int toY);

// Holds the pointer in the rectangle (left, top) to (left + width, top + height); width 0 means a right
// edge of screenWidth - left, height 0 a bottom edge of screenHeight - top. A rectangle covering the
// whole screen frees the pointer. Does nothing without context.cursor.
void ConfineCursor(AppContext &context, int left, int top, int width, int height);
