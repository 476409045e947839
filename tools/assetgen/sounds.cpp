#include "sounds.h"

#include "wavwriter.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sounds {
namespace {

using Buffer = std::vector<double>;
constexpr double twoPi = 2.0 * std::numbers::pi;

size_t framesFor(double seconds)
{
    return size_t(std::lround(seconds * wav::sampleRate));
}

// A soft bell: a sine with a little octave and fifth above it, quick attack, exponential decay.
void addBell(Buffer &b, double start, double hz, double amplitude, double decay)
{
    const size_t first = framesFor(start);
    for (size_t i = first; i < b.size(); ++i) {
        const double t = double(i - first) / wav::sampleRate;
        const double attack = std::min(1.0, t / 0.006);
        const double env = attack * std::exp(-t / decay);
        if (env < 1e-5 && t > 0.01)
            break;
        const double s = std::sin(twoPi * hz * t) + 0.25 * std::sin(twoPi * 2 * hz * t) * std::exp(-t / (decay * 0.4))
                         + 0.08 * std::sin(twoPi * 3 * hz * t) * std::exp(-t / (decay * 0.25));
        b[i] += amplitude * env * s / 1.33;
    }
}

// A squeak: a sine whose pitch follows `pitch(t)` (t from 0 to 1), with a raised-cosine envelope.
template <typename Pitch>
void addSqueak(Buffer &b, double start, double length, double amplitude, Pitch pitch)
{
    const size_t first = framesFor(start);
    const size_t count = framesFor(length);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double u = double(i) / double(count);
        const double env = 0.5 - 0.5 * std::cos(twoPi * std::min(u * 1.6, 0.5)) ;
        const double tail = u > 0.5 ? std::pow(1.0 - (u - 0.5) * 2.0, 1.5) : 1.0;
        phase += twoPi * pitch(u) / wav::sampleRate;
        const double s = std::sin(phase) + 0.18 * std::sin(2 * phase);
        b[first + i] += amplitude * env * tail * s;
    }
}

// Equal-tempered frequency of a MIDI note.
double note(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Fades the last `seconds` out so no sound ends on a click.
void fadeOut(Buffer &b, double seconds)
{
    const size_t n = std::min(b.size(), framesFor(seconds));
    for (size_t i = 0; i < n; ++i) {
        const double g = double(i) / double(n);
        b[b.size() - 1 - i] *= g * g;
    }
}

// The same sound on both channels, the right one a few samples later for a little width.
QByteArray stereo(const Buffer &mono)
{
    Buffer right(mono.size(), 0.0);
    const size_t delay = 9;
    for (size_t i = delay; i < mono.size(); ++i)
        right[i] = mono[i - delay];
    return wav::encodeStereo(mono, right);
}

} // namespace

QByteArray create(int variant)
{
    Buffer b;
    switch (variant) {
    case 1: // three rising notes
        b.assign(framesFor(0.65), 0.0);
        addBell(b, 0.00, note(84), 0.30, 0.09);
        addBell(b, 0.08, note(88), 0.30, 0.09);
        addBell(b, 0.16, note(91), 0.32, 0.16);
        break;
    case 2: // an upward "bloop" and a sparkle
        b.assign(framesFor(0.55), 0.0);
        addSqueak(b, 0.0, 0.22, 0.32, [](double u) { return 380 + 900 * u * u; });
        addBell(b, 0.20, note(96), 0.18, 0.10);
        addBell(b, 0.26, note(100), 0.12, 0.10);
        break;
    default: // "ta-da"
        b.assign(framesFor(0.7), 0.0);
        addBell(b, 0.00, note(79), 0.28, 0.07);
        addBell(b, 0.11, note(84), 0.30, 0.20);
        addBell(b, 0.11, note(88), 0.14, 0.20);
        break;
    }
    fadeOut(b, 0.05);
    return stereo(b);
}

QByteArray press(int variant)
{
    Buffer b;
    switch (variant) {
    case 1: // a falling "boing"
        b.assign(framesFor(0.28), 0.0);
        addSqueak(b, 0.0, 0.26, 0.34, [](double u) {
            return (950 - 380 * u) * (1 + 0.04 * std::sin(twoPi * 7 * u));
        });
        break;
    case 2: // two quick pips
        b.assign(framesFor(0.30), 0.0);
        addSqueak(b, 0.00, 0.09, 0.30, [](double u) { return 1100 + 200 * u; });
        addSqueak(b, 0.12, 0.12, 0.30, [](double u) { return 1350 + 250 * u; });
        break;
    default: // a squeaky toy, up and down
        b.assign(framesFor(0.38), 0.0);
        addSqueak(b, 0.0, 0.36, 0.32, [](double u) { return 620 + 420 * std::sin(std::numbers::pi * u); });
        break;
    }
    fadeOut(b, 0.02);
    return stereo(b);
}

QByteArray click()
{
    Buffer b(size_t(clickFrames), 0.0);
    // The tap: a very short pitched pop with a pinch of filtered noise.
    uint32_t seed = 0x2545f491u;
    double low = 0;
    const size_t tap = framesFor(0.025);
    for (size_t i = 0; i < tap; ++i) {
        const double t = double(i) / wav::sampleRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1u << 24) * 2 - 1;
        low += 0.25 * (noise - low);
        const double env = std::exp(-t / 0.006);
        b[i] += env * (0.30 * std::sin(twoPi * 1500 * t) + 0.12 * low);
    }
    // The chime after it, fading well before the end.
    addBell(b, 0.03, note(88), 0.16, 0.30);
    addBell(b, 0.15, note(95), 0.12, 0.35);
    fadeOut(b, 0.3);
    return stereo(b);
}

} // namespace sounds
