/*
 * Parses a GIF in one forward pass and records its size, its frame count and each departure from
 * the expected layout. A small cursor class does the reading, and the main loop picks a branch by
 * the first byte of each block. Most violations are noted and parsing goes on; it stops early only
 * where the position of the next block can no longer be known or the header is unusable. Checks
 * that need the whole file, such as the trailer, looping and frame count, come after the loop.
 */
#include "gifcheck.h"

#include <cstdint>

namespace assetcheck {
namespace {

// A forward-only cursor over the bytes. Past the end, byte() gives 0 and text() gives an empty
// string without moving, so callers can read fixed fields without testing each one. It keeps a
// reference, so the string must outlive it.
class Reader {
public:
    explicit Reader(const std::string &bytes) : m_bytes(bytes) {}
    bool has(size_t n) const { return m_pos + n <= m_bytes.size(); }
    uint8_t byte() { return has(1) ? uint8_t(m_bytes[m_pos++]) : 0; }
    int le16()
    {
        // The low byte is read in a statement of its own because C++ doesn't fix the order in
        // which the two operands of | are evaluated.
        const int lo = byte();
        return lo | (byte() << 8);
    }
    std::string text(size_t n)
    {
        if (!has(n))
            return {};
        std::string s = m_bytes.substr(m_pos, n);
        m_pos += n;
        return s;
    }
    // Does no bounds check; has() is false for any later read once the position lies past the end.
    void skip(size_t n) { m_pos += n; }
    // Skips data sub-blocks up to and including the zero-length terminator.
    bool skipSubBlocks()
    {
        while (has(1)) {
            const uint8_t n = byte();
            if (n == 0)
                return true;
            if (!has(n))
                return false;
            skip(n);
        }
        return false;
    }
    size_t pos() const { return m_pos; }

private:
    const std::string &m_bytes;
    size_t m_pos = 0;
};

} // namespace

GifFacts checkGif(const std::string &bytes, const GifExpectation &expected)
{
    GifFacts facts;
    auto fail = [&](const std::string &what) { facts.errors.push_back(what); };
    Reader r(bytes);
    if (r.text(6) != "GIF89a") {
        fail("header is not GIF89a");
        return facts;
    }
    facts.width = r.le16();
    facts.height = r.le16();
    const uint8_t screen = r.byte();
    r.skip(2); // background index, aspect ratio
    if (expected.width && (facts.width != expected.width || facts.height != expected.height))
        fail("canvas is " + std::to_string(facts.width) + "x" + std::to_string(facts.height) + ", expected "
             + std::to_string(expected.width) + "x" + std::to_string(expected.height));
    // The top bit says that a global table is present, and the low three bits hold its size as a
    // power of two less one: 7 means 2^8 = 256 colours. At 3 bytes each, that is the 768 bytes
    // skipped below.
    if (!(screen & 0x80) || (screen & 0x07) != 7) {
        fail("no 256-colour global colour table");
        return facts;
    }
    if (!r.has(768)) {
        fail("file ends inside the global colour table");
        return facts;
    }
    r.skip(768);

    bool loop = false;
    // True between a graphic control extension and the image it belongs to. The image clears it,
    // so each frame needs its own.
    bool control = false;
    bool trailer = false;
    while (!trailer && r.has(1)) {
        const uint8_t introducer = r.byte();
        if (introducer == 0x3B) {
            trailer = true;
        } else if (introducer == 0x21) {
            const uint8_t label = r.byte();
            if (label == 0xF9) {
                const uint8_t size = r.byte();
                const uint8_t packed = r.byte();
                const int delay = r.le16();
                r.skip(1); // transparent index
                const uint8_t end = r.byte();
                // The extension comes before its image, so the count of finished frames is the
                // zero-based number of the frame it describes.
                const std::string which = "frame " + std::to_string(facts.frames) + ": ";
                if (size != 4 || end != 0)
                    fail(which + "malformed graphic control extension");
                // Bits 2 to 4 hold the disposal method, where 2 clears the frame's area before the
                // next one, and bit 0 is the transparency flag. A packed byte of 0x09 passes both
                // tests: 0x09 >> 2 is 2, and the lowest bit is set.
                if (((packed >> 2) & 7) != 2)
                    fail(which + "disposal method is " + std::to_string((packed >> 2) & 7) + ", expected 2");
                if (!(packed & 1))
                    fail(which + "no transparent colour index");
                if (expected.delayCs && delay != expected.delayCs)
                    fail(which + "delay " + std::to_string(delay * 10) + " ms, expected "
                         + std::to_string(expected.delayCs * 10) + " ms");
                if (control)
                    fail(which + "two graphic control extensions in a row");
                control = true;
            } else if (label == 0xFF) {
                const uint8_t size = r.byte();
                const std::string app = r.text(size);
                if (app == "NETSCAPE2.0") {
                    // Reads the 3-byte sub-block by hand: its length, an id of 1 and the loop
                    // count. The zero terminator is left for skipSubBlocks() below.
                    const uint8_t n = r.byte();
                    const uint8_t id = r.byte();
                    const int count = r.le16();
                    if (n != 3 || id != 1)
                        fail("malformed looping extension");
                    else if (count != 0)
                        fail("loop count " + std::to_string(count) + ", expected 0 (forever)");
                    if (facts.frames > 0)
                        fail("looping extension after the first frame");
                    loop = true;
                }
                if (!r.skipSubBlocks())
                    fail("file ends inside an application extension");
            } else if (!r.skipSubBlocks()) {
                fail("file ends inside an extension");
            }
        } else if (introducer == 0x2C) {
            const int left = r.le16();
            const int top = r.le16();
            const int w = r.le16();
            const int h = r.le16();
            const uint8_t packed = r.byte();
            const std::string which = "frame " + std::to_string(facts.frames) + ": ";
            if (!control)
                fail(which + "no graphic control extension");
            control = false;
            if (packed & 0x80)
                fail(which + "has a local colour table");
            // Only the first frame must fill the canvas; later ones may be smaller rectangles as
            // long as they stay inside it.
            if (facts.frames == 0 && (left != 0 || top != 0 || w != facts.width || h != facts.height))
                fail(which + "does not cover the canvas");
            if (w <= 0 || h <= 0 || left + w > facts.width || top + h > facts.height)
                fail(which + "rectangle lies outside the canvas");
            r.skip(1); // LZW minimum code size
            if (!r.skipSubBlocks()) {
                fail(which + "image data cut short");
                // Returning before the increment means that `frames` counts only images whose data
                // is complete.
                return facts;
            }
            ++facts.frames;
        } else {
            fail("unexpected block 0x" + std::to_string(introducer) + " at byte " + std::to_string(r.pos() - 1));
            // An unknown block gives no length to skip by, so parsing can't continue.
            return facts;
        }
    }
    // The loop also ends when the bytes run out, and this tells that case from a proper end.
    if (!trailer)
        fail("no trailer");
    if (!loop)
        fail("no NETSCAPE2.0 looping extension");
    if (expected.frames && facts.frames != expected.frames)
        fail(std::to_string(facts.frames) + " frames, expected " + std::to_string(expected.frames));
    if (!expected.frames && facts.frames < 2)
        fail("not animated");
    return facts;
}

} // namespace assetcheck
