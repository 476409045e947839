#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Checks that the built-in assets have the properties the program relies on.
namespace assetcheck {

// PNG signature and IHDR size; one line per violation.
std::vector<std::string> checkPng(const std::string &bytes, int width, int height);

// RIFF WAVE with one "fmt " chunk of 16-bit stereo PCM at 44,100 Hz and a "data" chunk whose size
// matches the file. With exactDataBytes > 0 the data chunk must have exactly that size; otherwise
// its length must lie between minSeconds and maxSeconds.
std::vector<std::string> checkWav(const std::string &bytes, long exactDataBytes, double minSeconds,
                                  double maxSeconds);

// Every file under <assets>/character, <assets>/ui, <assets>/sounds and <assets>/icons: each expected file present
// with its properties, no other file there, and every GIF decodable frame by frame by Qt.
// Each line of the result names the file and what is wrong; empty means all is well.
std::vector<std::string> checkAssetFolder(const std::filesystem::path &assets);

} // namespace assetcheck
