/*
 * Decodes picture bytes into premultiplied frames with their delays, and keeps the results in a
 * cache keyed by the SHA-256 of the bytes. PictureCache::get hashes, searches and, on a miss,
 * drops unused entries before it calls DecodePicture. Bytes that cannot be decoded or exceed the
 * side limit give a Picture without frames, not a null pointer, and that result is cached too. One
 * mutex guards the entries and the drop count.
 */
#include "scene/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImageReader>

#include <cstdint>
#include <functional>

namespace {

QImage transparentByTopLeft(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // Taken before the loop, which clears this very pixel first. Alpha is forced to opaque on both
    // sides, so only the colour is compared; it must match exactly, anywhere in the image.
    const QRgb key = image.pixel(0, 0) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
    }
    return image;
}

// Whether every chunk of a PNG file holds no more data than the file has left (other formats pass).
// libpng allocates and skips whatever a chunk after the image data claims: a file of a few hundred
// bytes with a chunk claiming a gigabyte held the decoder for seconds and took that much memory.
bool pngChunksFit(std::string_view bytes)
{
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, Signature.size()) != Signature)
        return true;
    size_t at = Signature.size();
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC. After the signature at is 8;
    // a 13-byte IHDR moves it to 8 + 8 + 13 + 4 = 33. The subtraction cannot wrap, as at only
    // advances past a chunk that fits whole.
    while (bytes.size() - at >= 8) {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + at);
        const size_t length = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
        const size_t left = bytes.size() - at - 8;
        // In a 300-byte file, a chunk at 33 has 259 bytes left for data, so a claim of 1000 is
        // refused.
        if (length > left)
            return false;
        if (bytes.substr(at + 4, 4) == "IEND" || left - length < 4) // the end, or a last chunk cut in its CRC
            return true;
        at += 8 + length + 4;
    }
    return true;
}

} // namespace

std::shared_ptr<const Picture> DecodePicture(std::string_view bytes)
{
    auto picture = std::make_shared<Picture>();
    if (bytes.empty() || !pngChunksFit(bytes))
        return picture;
    // Wraps the caller's bytes without copying them; they must stay in place until reading is
    // done.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    const bool ownAlpha = format == "gif" || format == "png";
    const auto tooLarge = [](QSize size) { return size.width() > Picture::MaxSide || size.height() > Picture::MaxSide; };
    // Refuses by the declared size before any frame is decoded. A format that declares none passes
    // here, and the check on each frame catches it.
    if (tooLarge(reader.size()))
        return picture;
    qint64 pixels = 0;
    QImage frame;
    while (reader.read(&frame)) {
        pixels += static_cast<qint64>(frame.width()) * frame.height();
        if (tooLarge(frame.size()))
            return std::make_shared<Picture>();
        // Past the total, the frames so far are kept and the animation is cut short, whereas one
        // oversized frame discards them all.
        if (pixels > Picture::MaxTotalPixels)
            break;
        if (!ownAlpha)
            frame = transparentByTopLeft(frame);
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int delay = reader.nextImageDelay();
        // Zero or a negative value means that the file gives no usable delay. Short positive
        // delays are raised to the minimum below.
        if (delay <= 0)
            delay = Picture::DefaultDelayMs;
        picture->frames.push_back(frame);
        picture->delaysMs.push_back(std::max(delay, Picture::MinimumDelayMs));
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    if (!picture->frames.empty())
        picture->size = picture->frames.front().size();
    return picture;
}

// Reads no frame and does not apply Picture::MaxSide, so the result may be larger than
// DecodePicture accepts.
QSize DeclaredPictureSize(std::string_view bytes)
{
    if (bytes.empty() || !pngChunksFit(bytes))
        return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() ? size : QSize();
}

std::shared_ptr<const Picture> PictureCache::get(std::string_view bytes)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
    // Held through the decoding as well, so two threads asking for the same new bytes decode them
    // once; other callers of the cache wait meanwhile.
    std::lock_guard lock(m_mutex);
    for (const Entry &entry : m_entries)
        if (entry.digest == digest)
            return entry.picture;
    forgetUnusedLocked();
    auto picture = DecodePicture(bytes);
    m_entries.push_back({digest, picture});
    return picture;
}

void PictureCache::forgetUnused()
{
    std::lock_guard lock(m_mutex);
    forgetUnusedLocked();
}

void PictureCache::forgetUnusedLocked()
{
    // A count of 1 means that the cache holds the last reference. New ones are handed out only
    // under the lock, so the picture cannot come into use while it is erased.
    m_dropped += std::erase_if(m_entries, [](const Entry &entry) { return entry.picture.use_count() == 1; });
}

size_t PictureCache::droppedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

size_t PictureCache::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}
