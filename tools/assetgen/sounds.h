#pragma once

#include <QByteArray>

// The program's sounds, synthesised: soft bell and toy-squeak tones with smooth envelopes.
namespace sounds {

// One of the three sounds of a pet appearing (variant 1 to 3): short rising chimes, 0.5-0.7 s.
QByteArray create(int variant);

// One of the three sounds of a pet being pressed (variant 1 to 3): short squeaks, 0.25-0.4 s.
QByteArray press(int variant);

// The button click: a soft tap followed by a fading two-note chime; exactly 84,719 frames
// (338,876 bytes of sample data, about 1.92 s).
QByteArray click();

constexpr int clickFrames = 84719;

} // namespace sounds
