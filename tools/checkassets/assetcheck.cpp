/*
 * Checks an assets folder against fixed tables of names and properties and collects the problems
 * as text lines instead of stopping at the first. The folder check loads each listed file whole
 * into memory and hands the bytes to the checker for its kind: GIFs go to the block parser and
 * then through Qt, PNGs have only their header read, and WAVs are walked chunk by chunk. Loading
 * also records the name as expected. The final sweep over the folders relies on that set being
 * complete, so it must come after the tables have been worked through.
 */
#include "assetcheck.h"

#include "gifcheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

namespace assetcheck {
namespace {

// One expected animation; the name is relative to the assets folder, with forward slashes, and is
// compared in that form with the files found on disk.
struct GifFile {
    const char *name;
    // Filled in the order width, height, frames, delay in hundredths of a second: {90, 90, 20, 10}
    // asks for 20 frames of 100 ms each. The zeros of the walking bowl accept two or more frames
    // and leave the delay open.
    GifExpectation expected;
};

// The character's eleven animations and the walking bowl.
const GifFile gifFiles[] = {
    {"character/坐.gif", {90, 90, 20, 10}},     {"character/空闲.gif", {90, 90, 16, 10}},
    {"character/跳舞.gif", {90, 90, 24, 10}},   {"character/左走.gif", {90, 90, 24, 10}},
    {"character/右走.gif", {90, 90, 13, 10}},   {"character/睡觉.gif", {90, 90, 27, 10}},
    {"character/吃饭.gif", {90, 90, 27, 20}},   {"character/被拖动.gif", {90, 90, 10, 10}},
    {"character/飞天.gif", {90, 90, 10, 10}},   {"character/挖矿.gif", {90, 90, 14, 10}},
    {"character/爬墙右.gif", {71, 90, 16, 10}}, {"ui/bowl_walking.gif", {96, 70, 0, 0}},
};

// Width and height are in pixels and must match exactly.
struct PngFile {
    const char *name;
    int width, height;
};

const PngFile pngFiles[] = {
    {"ui/bowl.png", 100, 65},        {"ui/bowl_full.png", 100, 65},        {"ui/marker.png", 88, 89},
    {"ui/diary.png", 167, 166},      {"ui/diary_new.png", 99, 99},         {"ui/diary_end.png", 64, 64},
    {"ui/page_prev.png", 32, 24},    {"ui/page_next.png", 32, 24},         {"ui/diary_background.png", 504, 320},
    {"ui/portrait.png", 80, 80},     {"ui/icon_satiety.png", 17, 24},      {"ui/icon_mood.png", 17, 24},
    {"ui/icon_speed.png", 20, 24},   {"ui/music.png", 617, 429},           {"ui/separator.png", 272, 3},
    {"ui/clock.png", 116, 152},
    // The program's icon in the sizes the desktop's icon theme asks for.
    {"icons/deskpet-16.png", 16, 16},    {"icons/deskpet-24.png", 24, 24},     {"icons/deskpet-32.png", 32, 32},
    {"icons/deskpet-48.png", 48, 48},    {"icons/deskpet-64.png", 64, 64},     {"icons/deskpet-128.png", 128, 128},
    {"icons/deskpet-256.png", 256, 256},
};

const char *const shortSounds[] = {"sounds/create1.wav", "sounds/create2.wav", "sounds/create3.wav",
                                   "sounds/press1.wav",  "sounds/press2.wav",  "sounds/press3.wav"};
// At 4 bytes a frame this is 84719 frames, about 1.92 seconds at 44,100 Hz.
constexpr long clickDataBytes = 338876;

// PNG stores its numbers high byte first. The caller must make sure that four bytes exist at `at`.
// The cast to uint8_t stops a byte of 0x80 or more from being sign-extended into the higher bits.
uint32_t be32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8
           | uint32_t(uint8_t(b[at + 3]));
}

// The low-byte-first counterpart for WAV fields, with the same precondition on `at`.
uint32_t le32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
           | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t le16(const std::string &b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Binary mode keeps the bytes as they are on disk, which the size checks depend on. `out` is left
// untouched when the file can't be opened.
bool readFile(const std::filesystem::path &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Qt is the decoder the program uses: every frame must decode at the canvas size.
std::vector<std::string> decodeWithQt(const std::string &bytes, int width, int height, int frames)
{
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    // The buffer reads from `data` through a pointer, so `data` has to outlive it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    int decoded = 0;
    QImage frame;
    // read() returns false at the end and also on a frame it can't decode, so damage shows up only
    // as a frame count that is too low, which the comparison after the loop catches.
    while (reader.read(&frame)) {
        if (frame.size() != QSize(width, height))
            return {"Qt decodes frame " + std::to_string(decoded) + " at another size"};
        ++decoded;
    }
    if (decoded != frames)
        return {"Qt decodes " + std::to_string(decoded) + " frames of " + std::to_string(frames)};
    return {};
}

} // namespace

std::vector<std::string> checkPng(const std::string &bytes, int width, int height)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for length, 4 for type, 13 of
    // data and 4 of checksum. This also makes the reads at 16 and 20 stay in range.
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {"not a PNG file"};
    const uint32_t w = be32(bytes, 16);
    const uint32_t h = be32(bytes, 20);
    if (w != uint32_t(width) || h != uint32_t(height))
        return {"size " + std::to_string(w) + "x" + std::to_string(h) + ", expected " + std::to_string(width) + "x"
                + std::to_string(height)};
    return {};
}

std::vector<std::string> checkWav(const std::string &bytes, long exactDataBytes, double minSeconds,
                                  double maxSeconds)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return {"not a RIFF WAVE file"};
    std::vector<std::string> errors;
    // The size field counts what follows it, so the 8 bytes of "RIFF" and the field itself are
    // taken off.
    if (le32(bytes, 4) != bytes.size() - 8)
        errors.push_back("RIFF size does not match the file");
    bool format = false;
    // -1 means that no data chunk has been seen, because 0 is a possible size for an empty one.
    long data = -1;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = le32(bytes, at + 4);
        // The fields end 24 bytes after the chunk's start: 8 of id and size, then 16 of format. A
        // shorter chunk is not read and ends up reported as a missing fmt chunk.
        if (id == "fmt " && size >= 16 && at + 24 <= bytes.size()) {
            format = true;
            if (le16(bytes, at + 8) != 1 || le16(bytes, at + 10) != 2 || le32(bytes, at + 12) != 44100
                || le32(bytes, at + 16) != 44100 * 4 || le16(bytes, at + 20) != 4 || le16(bytes, at + 22) != 16)
                errors.push_back("format is not 16-bit stereo PCM at 44100 Hz");
        } else if (id == "data") {
            data = long(size);
            if (at + 8 + size > bytes.size())
                errors.push_back("data chunk runs past the end of the file");
        }
        at += 8 + size + (size & 1);
    }
    if (!format)
        errors.push_back("no fmt chunk");
    // Without a data chunk there is no length to judge, so the remaining checks are left out.
    if (data < 0) {
        errors.push_back("no data chunk");
        return errors;
    }
    if (exactDataBytes > 0 && data != exactDataBytes)
        errors.push_back("data chunk holds " + std::to_string(data) + " bytes, expected "
                         + std::to_string(exactDataBytes));
    // One second takes 176400 bytes, so the 0.2 to 0.8 seconds allowed for the short sounds are
    // 35280 to 141120 bytes.
    const double seconds = double(data) / (44100.0 * 4);
    if (exactDataBytes <= 0 && (seconds < minSeconds || seconds > maxSeconds))
        errors.push_back("lasts " + std::to_string(seconds) + " s, outside " + std::to_string(minSeconds) + "-"
                         + std::to_string(maxSeconds) + " s");
    return errors;
}

std::vector<std::string> checkAssetFolder(const std::filesystem::path &assets)
{
    std::vector<std::string> errors;
    std::set<std::string> expected;
    auto report = [&](const std::string &name, const std::vector<std::string> &found) {
        for (const std::string &e : found)
            errors.push_back(name + ": " + e);
    };
    // The name is recorded before the read, so a file that exists but can't be opened is reported
    // once as missing and not again by the sweep as a stray.
    auto load = [&](const std::string &name, std::string &bytes) {
        expected.insert(name);
        if (!readFile(assets / std::filesystem::path(name), bytes)) {
            errors.push_back(name + ": missing");
            return false;
        }
        return true;
    };
    std::string bytes;
    for (const GifFile &gif : gifFiles) {
        if (!load(gif.name, bytes))
            continue;
        const GifFacts facts = checkGif(bytes, gif.expected);
        report(gif.name, facts.errors);
        // Qt decodes only files that passed the byte check, which keeps one fault from being
        // reported twice. The frame count comes from the parse, since the expectation may be 0, as
        // it is for the walking bowl.
        if (facts.errors.empty())
            report(gif.name, decodeWithQt(bytes, facts.width, facts.height, facts.frames));
    }
    for (const PngFile &png : pngFiles)
        if (load(png.name, bytes))
            report(png.name, checkPng(bytes, png.width, png.height));
    for (const char *name : shortSounds)
        if (load(name, bytes))
            report(name, checkWav(bytes, 0, 0.2, 0.8));
    // A positive exact size turns the duration check off, so the two zeros have no effect.
    if (load("sounds/click.wav", bytes))
        report("sounds/click.wav", checkWav(bytes, clickDataBytes, 0, 0));

    for (const char *folder : {"character", "ui", "sounds", "icons"}) {
        std::error_code ec;
        // With the error code, a folder that doesn't exist gives an empty loop instead of an
        // exception; its files were already reported as missing above.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(assets / folder, ec)) {
            // Made relative and with forward slashes, the path has the same form as the table
            // names, such as "ui/bowl.png". Files in deeper subfolders are found too and reported
            // as strays.
            const std::string name = entry.path().lexically_relative(assets).generic_string();
            if (entry.is_regular_file() && !expected.count(name))
                errors.push_back(name + ": not an asset the generator makes");
        }
    }
    return errors;
}

} // namespace assetcheck
