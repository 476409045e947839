#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetcheck {

// Compares the assets a fresh run of the generator made (generated) with the committed ones (committed),
// under character/, ui/, sounds/ and icons/: the same files; sounds byte for byte; pictures frame by frame
// with the same sizes, frame counts and delays, and pixels that differ in at most a sliver of each frame.
// The sliver allows for the last bit of floating-point maths, which the C library computes differently on
// different processors (a point of an anti-aliased edge changes shade), while any change of the drawing
// itself moves far more pixels. One line per difference; empty means the generator reproduces the assets.
std::vector<std::string> compareRegenerated(const std::filesystem::path &committed,
                                            const std::filesystem::path &generated);

} // namespace assetcheck
