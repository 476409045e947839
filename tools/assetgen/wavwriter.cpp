/*
 * Builds a WAV file in memory: a 44-byte header, then the left and right samples interleaved, with
 * the numbers written low byte first.
 */
#include "wavwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wav {
namespace {

void put16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray &out, uint32_t v)
{
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// Clamping before scaling keeps the result within -32767..32767: 0.5 gives 16384, and -1.5 gives
// -32767 instead of overflowing 16 bits.
int16_t toPcm(double v)
{
    return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

} // namespace

QByteArray encodeStereo(const std::vector<double> &left, const std::vector<double> &right)
{
    const size_t frames = std::min(left.size(), right.size());
    const uint32_t dataBytes = uint32_t(frames * 4);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    put32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 2); // channels
    put32(out, sampleRate);
    put32(out, sampleRate * 4); // bytes per second
    put16(out, 4);              // bytes per frame
    put16(out, 16);             // bits per sample
    out.append("data");
    put32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i) {
        put16(out, uint16_t(toPcm(left[i])));
        put16(out, uint16_t(toPcm(right[i])));
    }
    return out;
}

} // namespace wav
