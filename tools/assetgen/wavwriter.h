#pragma once

#include <QByteArray>
#include <vector>

namespace wav {

// A RIFF WAVE file of 16-bit stereo PCM at 44,100 samples per second. Each sample of `left` and
// `right` (same length, range -1..1, clipped) becomes one frame; the data chunk is 4 bytes a frame.
QByteArray encodeStereo(const std::vector<double> &left, const std::vector<double> &right);

constexpr int sampleRate = 44100;

} // namespace wav
