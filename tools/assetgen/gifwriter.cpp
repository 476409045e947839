/*
 * Turns equally sized frames into a GIF held in memory. encode counts the opaque colours of all
 * frames, has medianCut reduce them to at most 255, then sends header, loop extension and frames
 * through giflib, which hands its bytes to writeToArray. The canvas vector tracks what a decoder
 * holds between frames and gives each later frame its rectangle, so frames must be handled in
 * order. A failed step makes the result empty.
 */
#include "gifwriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include <gif_lib.h>

namespace gif {
namespace {

struct Entry {
    QRgb colour;
    int64_t count;
};

int channel(QRgb c, int axis)
{
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}

// Weighted median cut: split the box with the widest channel range until there are `limit` boxes.
std::vector<QRgb> medianCut(std::vector<Entry> entries, size_t limit)
{
    // Few enough colours are kept exactly. An empty list, which wholly transparent frames produce,
    // also leaves here, so the averaging below has at least one entry in each box.
    if (entries.size() <= limit) {
        std::vector<QRgb> palette;
        for (const Entry &e : entries)
            palette.push_back(e.colour);
        return palette;
    }
    struct Box {
        // Half-open range into entries. The boxes cover the vector without overlapping, so sorting
        // inside one leaves the others intact.
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, entries.size()}};
    auto range = [&](const Box &b, int axis) {
        int lo = 255, hi = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            lo = std::min(lo, channel(entries[i].colour, axis));
            hi = std::max(hi, channel(entries[i].colour, axis));
        }
        return hi - lo;
    };
    while (boxes.size() < limit) {
        int bestBox = -1, bestAxis = 0, bestRange = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            for (int axis = 0; axis < 3; ++axis) {
                const int r = range(boxes[b], axis);
                // The strict comparison lets the earliest box and axis win a tie, and a box whose
                // colours do not differ is not picked.
                if (r > bestRange) {
                    bestRange = r;
                    bestBox = int(b);
                    bestAxis = axis;
                }
            }
        }
        if (bestBox < 0)
            break;
        Box box = boxes[size_t(bestBox)];
        // Sorting along the chosen axis makes the cut a split by channel value. Stability fixes
        // the order of equal values, so the same input gives the same palette.
        std::stable_sort(entries.begin() + long(box.begin), entries.begin() + long(box.end),
                         [&](const Entry &a, const Entry &b) {
                             return channel(a.colour, bestAxis) < channel(b.colour, bestAxis);
                         });
        int64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        int64_t running = 0;
        size_t cut = box.begin + 1;
        // Finds the weighted median. cut starts after the first entry and the loop stops before
        // the last, so neither half is empty. With counts 5, 1, 1, 1 the total is 8, and the first
        // entry already gives 10 >= 8, so the cut falls right after it.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[size_t(bestBox)] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    std::vector<QRgb> palette;
    for (const Box &b : boxes) {
        int64_t r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            r += qRed(entries[i].colour) * entries[i].count;
            g += qGreen(entries[i].colour) * entries[i].count;
            bl += qBlue(entries[i].colour) * entries[i].count;
            n += entries[i].count;
        }
        // Adding n / 2 rounds the weighted mean to the nearest value: a sum of 11 over 4 pixels
        // gives 13 / 4 = 3, not 2.
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    return palette;
}

// Output callback for giflib. UserData is the pointer given to EGifOpen, and returning the full
// length tells giflib that the write succeeded.
int writeToArray(GifFileType *file, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

} // namespace

QByteArray encode(const Animation &animation)
{
    if (animation.frames.empty())
        return {};
    const int width = animation.frames.front().width();
    const int height = animation.frames.front().height();
    std::map<QRgb, int64_t> histogram;
    for (const QImage &frame : animation.frames) {
        if (frame.size() != QSize(width, height))
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb c = frame.pixel(x, y);
                // Any alpha other than 0 counts as opaque. Forcing it to 255 gives each colour one
                // key, and indexOf does the same.
                if (qAlpha(c) != 0)
                    ++histogram[c | 0xff000000u];
            }
    }
    std::vector<Entry> entries;
    for (const auto &[colour, count] : histogram)
        entries.push_back({colour, count});
    const std::vector<QRgb> palette = medianCut(entries, 255);

    // Index 0 is the transparent entry; the picture's colours follow.
    std::array<GifColorType, 256> table{};
    for (size_t i = 0; i < palette.size(); ++i)
        table[i + 1] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                        GifByteType(qBlue(palette[i]))};
    // Caches the nearest palette index, so the search over the palette runs once per distinct
    // colour.
    std::map<QRgb, int> lookup;
    auto indexOf = [&](QRgb c) {
        c |= 0xff000000u;
        auto it = lookup.find(c);
        if (it != lookup.end())
            return it->second;
        int best = 1;
        // Larger than any possible distance, which is at most 9 * 255 * 255 = 585225, so the first
        // palette entry always replaces it.
        int bestDistance = 1 << 30;
        for (size_t i = 0; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]);
            const int dg = qGreen(c) - qGreen(palette[i]);
            const int db = qBlue(c) - qBlue(palette[i]);
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i) + 1;
            }
        }
        lookup.emplace(c, best);
        return best;
    };

    QByteArray out;
    int error = 0;
    // giflib keeps the address of out, so out has to stay in place until EGifCloseFile has written
    // the last byte.
    GifFileType *file = EGifOpen(&out, writeToArray, &error);
    if (!file)
        return {};
    // The version goes into the header, so it is set before the screen descriptor is written. The
    // extensions below need GIF89.
    EGifSetGifVersion(file, true);
    ColorMapObject *map = GifMakeMapObject(256, table.data());
    bool ok = EGifPutScreenDesc(file, width, height, 8, 0, map) == GIF_OK;
    // giflib made its own copy of the colour map for the file, so this one can go.
    GifFreeMapObject(map);

    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1, then the loop count as 16 bits with the low byte first; 0 means repeat
    // without end.
    const GifByteType loopForever[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK
         && EGifPutExtensionBlock(file, sizeof netscape, netscape) == GIF_OK
         && EGifPutExtensionBlock(file, sizeof loopForever, loopForever) == GIF_OK
         && EGifPutExtensionTrailer(file) == GIF_OK;

    // What a decoder holds before each frame is drawn: -1 is transparent.
    std::vector<int> canvas(size_t(width * height), -1);
    std::vector<int> wanted(canvas.size());
    for (size_t f = 0; ok && f < animation.frames.size(); ++f) {
        const QImage &frame = animation.frames[f];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb c = frame.pixel(x, y);
                wanted[size_t(y * width + x)] = qAlpha(c) ? indexOf(c) : -1;
            }
        QRect rect(0, 0, width, height);
        if (f > 0) {
            int left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (canvas[size_t(y * width + x)] != wanted[size_t(y * width + x)]) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            // When nothing differs, a single pixel is still written, so that the frame and its
            // delay stay in the animation.
            rect = right < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        control.DelayTime = animation.delayCs;
        control.TransparentColor = 0;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control block applies to the image that follows it, so it has to come before the
        // image descriptor.
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK
             && EGifPutImageDesc(file, rect.x(), rect.y(), rect.width(), rect.height(), false,
                                 nullptr)
                    == GIF_OK;
        std::vector<GifPixelType> row(size_t(rect.width()));
        for (int y = rect.top(); ok && y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const size_t p = size_t(y * width + x);
                // A transparent pixel keeps what the canvas holds, so it can never clear one.
                if (wanted[p] < 0 && canvas[p] >= 0)
                    ok = false;
                // Palette indices start at 1, so turning -1 into 0 cannot collide with a real
                // colour.
                row[size_t(x - rect.left())] = GifPixelType(std::max(wanted[p], 0));
                if (wanted[p] >= 0)
                    canvas[p] = wanted[p];
            }
            ok = ok && EGifPutLine(file, row.data(), rect.width()) == GIF_OK;
        }
        // Mirrors disposal to background: the decoder clears this rectangle before the next frame.
        // The first frame covers everything, so each later one starts from an empty canvas and its
        // rectangle bounds just its opaque pixels.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                canvas[size_t(y * width + x)] = -1;
    }
    // Closing writes the trailer and releases the handle, so it also runs after an earlier
    // failure.
    if (EGifCloseFile(file, &error) != GIF_OK)
        ok = false;
    return ok ? out : QByteArray();
}

} // namespace gif
