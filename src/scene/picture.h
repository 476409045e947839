#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// One decoded picture: every frame as a full-canvas premultiplied ARGB image, with its delay. Shared
// read-only between every scene object that shows the same bytes.
struct Picture {
    std::vector<QImage> frames;
    std::vector<int> delaysMs; // one per frame, never below MinimumDelayMs
    QSize size;

    static constexpr int MinimumDelayMs = 20;
    static constexpr int DefaultDelayMs = 100; // for frames that give no delay, as browsers do
    // Bounds of what is decoded: a pet's frame is a few hundred pixels, and a larger picture (a broken
    // or hostile custom file) would make every scaled, rotated or outlined copy of it huge.
    static constexpr int MaxSide = 1024;
    static constexpr qint64 MaxTotalPixels = 64ll << 20; // over all frames

    bool isEmpty() const { return frames.empty(); }
};

// Decodes image bytes. GIF and PNG keep their own transparency; any other format takes its top-left
// pixel as the transparent colour. Empty or undecodable bytes give an empty picture, and so do a PNG
// file with a chunk longer than the file and a picture wider or taller than Picture::MaxSide; decoding
// stops at Picture::MaxTotalPixels.
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes);

// The size a picture's header declares, read without decoding it (and without trusting a PNG's chunk
// lengths); an empty size when the bytes are no picture. Tells a picture too large to show
// (DecodePicture gives nothing) from one that is no picture at all.
QSize DeclaredPictureSize(std::string_view bytes);

// Decoded pictures keyed by their content, so identical bytes are decoded once and their frames shared.
// Thread-safe. Holds only pictures that someone else holds too: a pet's eleven action pictures decoded
// take 6.5 MB, and a pet shows one at a time.
class PictureCache {
public:
    std::shared_ptr<const Picture> get(std::string_view bytes);
    // Drops the pictures that only the cache holds (also done by get before it decodes).
    void forgetUnused();
    // Number of distinct pictures held (for tests and the benchmark).
    size_t size() const;
    // How many pictures were dropped so far: their frames' memory is free.
    size_t droppedCount() const;

private:
    void forgetUnusedLocked();

    // Known by the bytes' SHA-256 rather than a copy of them: the copies (a GIF each, tens of KB)
    // would stay for as long as their pictures.
    struct Entry {
        QByteArray digest;
        std::shared_ptr<const Picture> picture;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries; // few entries; a linear scan is enough
    size_t m_dropped = 0;
};
