#pragma once

struct AppContext;

// After the screen changed size (context.screen already holds the new one): pets that stood on the old
// ground line, oldHorizonY, stand on the new one; every other pet outside the area from (0, 0) to
// (screenWidth, horizonY) is brought back just inside it. Takes sceneLock.
void BringPetsOntoScreen(AppContext &context, int oldHorizonY);
