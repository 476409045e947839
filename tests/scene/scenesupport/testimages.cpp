/*
 * Makes the tests' pictures in memory and returns them as encoded bytes. gif() passes over the
 * frames twice: first to gather one palette for all of them, then to write header, loop block and
 * frames through giflib, in the order the format needs. appendBytes() collects what giflib writes,
 * so no file on disk is involved. encode() leaves the format to Qt's image writers.
 */
#include "testimages.h"
#include "../../support/testapplication.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <gif_lib.h>

#include <cstring>
#include <map>

namespace TestImages {

QImage canvas(QSize size, QRect rect, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(rect, colour);
    return image;
}

namespace {
// Called by giflib for each piece of output; UserData is the string given to EGifOpen(). Returning
// anything but length would count as a failed write.
int appendBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data), static_cast<size_t>(length));
    return length;
}
} // namespace

std::string gif(const std::vector<QImage> &frames, const std::vector<int> &delaysMs)
{
    std::string out;
    int error = 0;
    GifFileType *file = EGifOpen(&out, appendBytes, &error);
    const int width = frames.front().width(), height = frames.front().height();
    // Palette: index 0 transparent, then every opaque colour in order of appearance (at most 255).
    std::map<QRgb, int> index;
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    int next = 1;
    for (const QImage &frame : frames)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb p = frame.pixel(x, y);
                // Alpha of 128 or more counts as opaque, and the key has full alpha, so pixels of
                // one colour that differ only in alpha share an entry.
                if (qAlpha(p) >= 128 && !index.count(p | 0xff000000u) && next < 256) {
                    colours[static_cast<size_t>(next)] = {static_cast<GifByteType>(qRed(p)), static_cast<GifByteType>(qGreen(p)),
                                                          static_cast<GifByteType>(qBlue(p))};
                    index[p | 0xff000000u] = next++;
                }
            }
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    // Must come before the screen descriptor, which writes the version into the header.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, width, height, 8, 0, map);
    EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(file, 11, "NETSCAPE2.0");
    // Sub-block number 1, then the loop count as two bytes, low one first; 0 means forever.
    const unsigned char loop[3] = {1, 0, 0};
    EGifPutExtensionBlock(file, 3, loop);
    EGifPutExtensionTrailer(file);
    for (size_t f = 0; f < frames.size(); ++f) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        // GIF counts in hundredths of a second: 100 ms is stored as 10, and 25 ms becomes 2.
        gcb.DelayTime = delaysMs[f] / 10;
        gcb.TransparentColor = 0;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        std::vector<GifPixelType> line(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb p = frames[f].pixel(x, y);
                line[static_cast<size_t>(x)] = static_cast<GifPixelType>(qAlpha(p) >= 128 ? index[p | 0xff000000u] : 0);
            }
            EGifPutLine(file, line.data(), width);
        }
    }
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

std::string encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    // The size is passed because encoded bytes can contain zeros.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void ensureApplication()
{
    EnsureTestApplication<QGuiApplication>();
}

} // namespace TestImages
