#pragma once

#include <string>
#include <vector>

// Byte-level checks of one animated GIF against the layout the program's pictures share.
namespace assetcheck {

struct GifExpectation {
    int width = 0;
    int height = 0;
    int frames = 0;  // 0: any number of at least two
    int delayCs = 0; // 0: any delay, but the same on every frame
};

// What a parse of the bytes found; filled as far as the file could be read.
struct GifFacts {
    int width = 0;
    int height = 0;
    int frames = 0;
    std::vector<std::string> errors;
};

// Parses `bytes` block by block: GIF89a header, a 256-entry global colour table, a NETSCAPE2.0
// loop count of 0 before the first frame, a graphic control extension before every frame with
// disposal 2, the transparent flag and the expected delay, the first frame covering the canvas,
// later frames inside it, no local colour tables, and the trailer. Every violation is one line
// in `errors`.
GifFacts checkGif(const std::string &bytes, const GifExpectation &expected);

} // namespace assetcheck
