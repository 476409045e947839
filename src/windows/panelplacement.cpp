#include "windows/panelplacement.h"

#include <algorithm>

PanelPlace PlaceSettingsPanel(int petX, int petY, int petWidth, int panelWidth, int panelHeight, int screenWidth)
{
    PanelPlace place{petX, petY - panelHeight};
    if (place.top < 0) {
        place.top = 0;
        place.left = petX + petWidth;
    }
    if (place.left + panelWidth > screenWidth) {
        if (place.left > 500)
            place.left = screenWidth - panelWidth - petWidth;
        else
            // Narrow screens: the right edge on the screen's, but never past the left edge.
            place.left = std::max(0, screenWidth - panelWidth);
    }
    return place;
}
