/*
 * Runs the asset checks over the committed pictures and sounds, which must pass, and over damaged
 * copies, which must draw the right complaint. For the GIF cases walk() finds block offsets in the
 * intact file, and each case then alters a fresh in-memory copy at those offsets; the WAV cases
 * patch fixed header offsets instead. Tests of whole folders work on copies under the test temp
 * directory, so the committed files are only read. Complaints are matched by fragment with
 * mentions(), and joined() prints the whole list when an expectation fails.
 */
#include "assetcheck.h"
#include "gifcheck.h"
#include "regenerated.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using assetcheck::GifExpectation;

const fs::path assets = PET_ASSETS_DIR;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an exception, so the check that receives it has to notice.
std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One damaged byte may cause several complaints, so it is enough that one of them contains the
// text.
bool mentions(const std::vector<std::string> &errors, const std::string &text)
{
    for (const std::string &e : errors)
        if (e.find(text) != std::string::npos)
            return true;
    return false;
}

std::string joined(const std::vector<std::string> &errors)
{
    std::string all;
    for (const std::string &e : errors)
        all += e + "\n";
    return all;
}

// Offsets of the blocks of a well-formed GIF, found by walking it the way a decoder does.
struct Layout {
    size_t loopCount = 0;              // first byte of the loop count
    // The delay's two bytes follow directly, and the extension itself starts three bytes earlier;
    // the cases below count from here both ways.
    std::vector<size_t> controls;      // the packed byte of each graphic control extension
    std::vector<size_t> descriptors;   // the 0x2C of each image descriptor
    size_t trailer = 0;
};

// Needs complete blocks and a 256-colour global table, because it reads lengths and offsets
// without validating them. That is why it runs on the intact file, before anything is damaged.
Layout walk(const std::string &b)
{
    Layout l;
    // Takes the offset of a length byte and returns the offset just past the closing zero. With a
    // block of 3 bytes at 20, it steps to 24, finds the zero there and returns 25.
    auto skipBlocks = [&](size_t at) {
        while (uint8_t(b[at]) != 0)
            at += uint8_t(b[at]) + 1;
        return at + 1;
    };
    // 6 bytes of header, 7 of screen descriptor and 256 colours of 3 bytes: the first block is at
    // 781.
    size_t at = 13 + 768;
    while (at < b.size()) {
        const uint8_t intro = uint8_t(b[at]);
        if (intro == 0x3B) {
            l.trailer = at;
            break;
        }
        if (intro == 0x21 && uint8_t(b[at + 1]) == 0xF9) {
            l.controls.push_back(at + 3);
            // A graphic control extension has a fixed length: introducer, label, size, four data
            // bytes and the closing zero.
            at += 8;
        } else if (intro == 0x21) {
            if (uint8_t(b[at + 1]) == 0xFF)
                l.loopCount = at + 2 + 12 + 2;
            at = skipBlocks(at + 2);
        } else {
            l.descriptors.push_back(at);
            // The descriptor takes 10 bytes and the LZW code size one more, so the picture's data
            // blocks start at 11. This holds only without a local colour table.
            at = skipBlocks(at + 11);
        }
    }
    return l;
}

// GIF and WAV both store numbers low byte first: 338 becomes 0x52, 0x01. The value must fit 16
// bits, and the string keeps its length.
void put16(std::string &b, size_t at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

TEST(AssetCheck, CommittedAssetsAreInOrder)
{
    const std::vector<std::string> errors = assetcheck::checkAssetFolder(assets);
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

TEST(AssetCheck, CommittedGifIsWalkedCompletely)
{
    const std::string sit = readAll(assets / "character/坐.gif");
    const Layout l = walk(sit);
    ASSERT_EQ(l.controls.size(), 20u);
    ASSERT_EQ(l.descriptors.size(), 20u);
    // The trailer being the very last byte shows that the walk neither stopped early nor lost step
    // with the blocks.
    EXPECT_EQ(l.trailer, sit.size() - 1);
    // Width, height, number of frames, and the delay in hundredths of a second, so 10 means 100
    // ms.
    const assetcheck::GifFacts facts = assetcheck::checkGif(sit, {90, 90, 20, 10});
    EXPECT_TRUE(facts.errors.empty()) << joined(facts.errors);
    EXPECT_EQ(facts.frames, 20);
}

// Each broken copy of the sitting animation must be rejected with the right complaint.
TEST(AssetCheck, BrokenGifsAreRejected)
{
    const std::string original = readAll(assets / "character/坐.gif");
    const Layout l = walk(original);
    struct Case {
        const char *what;
        std::function<void(std::string &)> breakIt;
        std::string complaint;
    };
    // The packed bytes are changed by mask so their other bits survive: a table size of 6 means
    // 2^(6+1) = 128 colours, disposal sits in bits 2 to 4, transparency in bit 0. A delay of 20 is
    // 200 ms. The last case cuts from the twentieth frame's control extension up to the trailer,
    // which stays, so only the frame count is wrong.
    const std::vector<Case> cases = {
        {"GIF87a header", [](std::string &b) { b[4] = '7'; }, "header is not GIF89a"},
        {"wider canvas", [](std::string &b) { put16(b, 6, 91); }, "canvas is 91x90"},
        {"128-colour table", [](std::string &b) { b[10] = char((b[10] & ~7) | 6); }, "no 256-colour global"},
        {"loop count 1", [&](std::string &b) { put16(b, l.loopCount, 1); }, "loop count 1,"},
        {"disposal 1 on frame 3",
         [&](std::string &b) { b[l.controls[3]] = char((b[l.controls[3]] & ~0x1c) | (1 << 2)); },
         "frame 3: disposal method is 1"},
        {"no transparency on frame 0", [&](std::string &b) { b[l.controls[0]] = char(b[l.controls[0]] & ~1); },
         "frame 0: no transparent colour index"},
        {"200 ms on frame 5", [&](std::string &b) { put16(b, l.controls[5] + 1, 20); },
         "frame 5: delay 200 ms, expected 100 ms"},
        {"first frame shifted", [&](std::string &b) { put16(b, l.descriptors[0] + 3, 1); },
         "frame 0: does not cover the canvas"},
        {"frame 1 past the edge", [&](std::string &b) { put16(b, l.descriptors[1] + 1, 85); },
         "frame 1: rectangle lies outside the canvas"},
        {"local colour table", [&](std::string &b) { b[l.descriptors[2] + 9] = char(0x80); },
         "frame 2: has a local colour table"},
        {"no trailer", [](std::string &b) { b.pop_back(); }, "no trailer"},
        {"a frame too few",
         [&](std::string &b) { b.erase(l.controls[19] - 3, l.trailer - (l.controls[19] - 3)); },
         "19 frames, expected 20"},
    };
    for (const Case &c : cases) {
        // The offsets in l belong to the intact file, so each case must start from it and not from
        // the previous case's result.
        std::string broken = original;
        c.breakIt(broken);
        const std::vector<std::string> errors = assetcheck::checkGif(broken, {90, 90, 20, 10}).errors;
        EXPECT_TRUE(mentions(errors, c.complaint)) << c.what << " gave:\n" << joined(errors);
    }
}

TEST(AssetCheck, BrokenSoundsAreRejected)
{
    const std::string click = readAll(assets / "sounds/click.wav");
    // With an exact byte count given, the bounds in seconds play no part; zeros here still pass.
    EXPECT_TRUE(assetcheck::checkWav(click, 338876, 0, 0).empty());
    struct Case {
        const char *what;
        std::string bytes;
        long exact;
        std::string complaint;
    };
    std::string mono = click;
    put16(mono, 22, 1);
    std::string shorter = click.substr(0, click.size() - 4);
    // The RIFF size is the file's length less 8. It is corrected in both halves so that the
    // shortened data is what gets reported, not a size mismatch as in the cut file.
    put16(shorter, 4, int((shorter.size() - 8) & 0xffff));
    put16(shorter, 6, int((shorter.size() - 8) >> 16));
    // The low half is enough: 338876 and 338872 are both 5 * 65536 plus a remainder, 11196 and
    // 11192.
    put16(shorter, 40, int((338876 - 4) & 0xffff));
    std::string slow = click;
    put16(slow, 24, 22050);
    // An exact count of 0 selects the bounds in seconds. The click lasts 338876 / (44100 * 4),
    // about 1.92 s, so it fails as a short sound.
    const std::vector<Case> cases = {
        {"mono", mono, 338876, "not 16-bit stereo PCM"},
        {"4 bytes short", shorter, 338876, "data chunk holds 338872 bytes"},
        {"22050 Hz", slow, 338876, "at 44100 Hz"},
        {"cut file", click.substr(0, 1000), 338876, "RIFF size does not match"},
        {"click as a short sound", click, 0, "outside 0.2"},
        {"not a WAV", std::string("OggS") + click, 338876, "not a RIFF WAVE"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> errors = assetcheck::checkWav(c.bytes, c.exact, 0.2, 0.8);
        EXPECT_TRUE(mentions(errors, c.complaint)) << c.what << " gave:\n" << joined(errors);
    }
}

TEST(AssetCheck, WrongPictureSizeIsRejected)
{
    const std::string bowl = readAll(assets / "ui/bowl.png");
    EXPECT_TRUE(assetcheck::checkPng(bowl, 100, 65).empty());
    EXPECT_TRUE(mentions(assetcheck::checkPng(bowl, 88, 89), "size 100x65, expected 88x89"));
    EXPECT_TRUE(mentions(assetcheck::checkPng(readAll(assets / "ui/bowl_walking.gif"), 96, 70), "not a PNG"));
}

TEST(AssetCheck, MissingAndStrayFilesAreReported)
{
    // The process id keeps test programs running side by side out of each other's folders; the
    // removal clears what an aborted run may have left.
    const fs::path copy = fs::path(testing::TempDir()) / ("assetcheck_copy_" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char *folder : {"character", "ui", "sounds", "icons"})
        fs::copy(assets / folder, copy / folder, fs::copy_options::recursive);
    fs::remove(copy / "character/挖矿.gif");
    std::ofstream(copy / "ui/extra.png") << "x";
    const std::vector<std::string> errors = assetcheck::checkAssetFolder(copy);
    EXPECT_TRUE(mentions(errors, "character/挖矿.gif: missing")) << joined(errors);
    EXPECT_TRUE(mentions(errors, "ui/extra.png: not an asset the generator makes")) << joined(errors);
    // Exactly two: each fault is reported once, and the untouched files add nothing.
    EXPECT_EQ(errors.size(), 2u) << joined(errors);
    fs::remove_all(copy);
}

} // namespace

namespace {

// A regenerated picture may differ from the committed one in a few shades of an edge (the C library's
// maths differ by processor), never in what is drawn; sounds and the list of files must be the same.
TEST(AssetCheck, RegeneratedAssetsMayDifferOnlyInASliverOfEachPicture)
{
    const fs::path root = fs::path(testing::TempDir()) / ("assetcheck_regen_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char *side : {"committed", "generated"}) {
        fs::create_directories(root / side / "ui");
        fs::create_directories(root / side / "sounds");
        fs::copy_file(assets / "ui/bowl.png", root / side / "ui/bowl.png");
        fs::copy_file(assets / "sounds/create1.wav", root / side / "sounds/create1.wav");
    }
    const fs::path generated = root / "generated";
    const auto compare = [&] { return assetcheck::compareRegenerated(root / "committed", generated); };
    EXPECT_TRUE(compare().empty()) << joined(compare());

    QImage bowl(QString::fromStdString((assets / "ui/bowl.png").string()));
    // A single changed pixel, however different its colour, must stay within the tolerance.
    bowl.setPixel(50, 30, qRgba(1, 2, 3, 255));
    ASSERT_TRUE(bowl.save(QString::fromStdString((generated / "ui/bowl.png").string())));
    EXPECT_TRUE(compare().empty()) << "one shade of one pixel: " << joined(compare());

    // 50 by 30 pixels are 1500 of the picture's 6500, nearly a quarter, which is far more than a
    // sliver.
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 60; ++x)
            bowl.setPixel(x, y, qRgba(255, 0, 0, 255));
    ASSERT_TRUE(bowl.save(QString::fromStdString((generated / "ui/bowl.png").string())));
    EXPECT_TRUE(mentions(compare(), "ui/bowl.png frame 0")) << "a drawing change: " << joined(compare());

    fs::copy_file(assets / "ui/bowl.png", generated / "ui/bowl.png", fs::copy_options::overwrite_existing);
    // One appended byte is enough, since sounds get no tolerance.
    std::ofstream(generated / "sounds/create1.wav", std::ios::app) << "x";
    std::ofstream(generated / "ui/extra.png") << "x";
    fs::remove(generated / "ui/bowl.png");
    const std::vector<std::string> errors = compare();
    EXPECT_TRUE(mentions(errors, "sounds/create1.wav: differs")) << joined(errors);
    EXPECT_TRUE(mentions(errors, "ui/extra.png: made but not committed")) << joined(errors);
    EXPECT_TRUE(mentions(errors, "ui/bowl.png: committed but no longer made")) << joined(errors);
    fs::remove_all(root);
}

} // namespace
