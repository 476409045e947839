#pragma once

#include "actions.h"

#include <QImage>
#include <QString>
#include <vector>

// The pictures around the character: bowl, flight marker, diary, panel icons, clock.
namespace uiart {

struct Picture {
    QString fileName; // under assets/ui/ (icons: assets/icons/)
    QImage image;
};

// Every still picture, at its fixed size.
std::vector<Picture> pictures();

// The program's icon for the desktop's menus (Tavi's portrait), one square picture per size, named
// "deskpet-<size>.png", under assets/icons/.
inline constexpr int AppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
std::vector<Picture> appIcons();

// The bowl on little legs walking (96 x 70).
actions::Sequence walkingBowl();

} // namespace uiart
