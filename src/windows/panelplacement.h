#pragma once

// Where the settings panel opens beside a pet, in primary-screen pixels (the overlay's, not the desktop's).
struct PanelPlace {
    int left = 0;
    int top = 0;
};

// The panel (panelWidth x panelHeight) goes above the pet whose top-left corner is (petX, petY) and
// whose width is petWidth; when that would cross the top edge it goes at the top edge to the right of
// the pet; when it would cross the right edge of a screen screenWidth wide it moves left so that its
// right edge is petWidth pixels inside the screen's (the place of the right-hand pet menu users know).
// On a screen too narrow for that rule (left <= 500) the panel is kept wholly on the screen instead.
PanelPlace PlaceSettingsPanel(int petX, int petY, int petWidth, int panelWidth, int panelHeight, int screenWidth);
