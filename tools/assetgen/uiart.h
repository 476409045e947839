#pragma once

#include "actions.h"

#include <QImage>
#include <QString>
#include <vector>

// The pictures around the character: bowl, flight marker, diary, panel icons, clock.
namespace uiart {

struct Picture {
    QString fileName; // under assets/ui/
    QImage image;
};

// Every still picture, at its fixed size.
std::vector<Picture> pictures();

// The bowl on little legs walking (96 x 70).
actions::Sequence walkingBowl();

} // namespace uiart
