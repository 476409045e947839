#pragma once

struct AppContext;
class Floors;

// After the screen changed size (context.screen already holds the new one): pets that stood on the old
// ground line, oldHorizonY, stand on the new one; every other pet outside the area from (0, 0) to
// (screenWidth, horizonY) is brought back just inside it. Takes sceneLock.
void BringPetsOntoScreen(AppContext &context, int oldHorizonY);

// After the monitors changed (before: old; CurrentFloors holds the new ones): a pet that stood on its
// monitor's old ground stands on that monitor's new one; a pet whose monitor went comes onto the one
// showing its centre, or else onto the primary one; every pet is brought back just inside its monitor, above its ground.
// With one monitor before and after, the same as BringPetsOntoScreen. Takes sceneLock.
void BringPetsOntoFloors(AppContext &context, const Floors &old);
