/*
 * Lists the files below four asset folders in two directory trees and reports where the trees
 * disagree. File names are compared first, as paths relative to each root. Files present in both
 * trees are then compared by content: PNG and GIF are decoded and compared frame by frame, the
 * rest as raw bytes. Differences are appended to one list of messages, so a mismatch does not stop
 * the remaining checks.
 */
#include "regenerated.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <fstream>
#include <set>
#include <sstream>

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// Share of a frame's pixels that may differ: a few hundred of a 90x90 frame.
constexpr double MaxDifferingShare = 0.03;

std::set<std::string> filesUnder(const fs::path &root)
{
    std::set<std::string> files;
    for (const char *folder : {"character", "ui", "sounds", "icons"}) {
        // Iterating a folder that does not exist would throw. Skipped here, its files show up as
        // missing from this tree when the sets are compared.
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

std::string bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Frames {
    std::vector<QImage> images;
    std::vector<int> delays;
};

Frames decode(const fs::path &path)
{
    Frames frames;
    QImageReader reader(QString::fromStdString(path.string()));
    QImage image;
    // Images and delays are pushed in pairs, so one index serves both. A file that cannot be
    // decoded yields no frames.
    while (reader.read(&image)) {
        frames.images.push_back(image.convertToFormat(QImage::Format_ARGB32));
        frames.delays.push_back(reader.nextImageDelay());
        if (!reader.canRead())
            break;
    }
    return frames;
}

// Both images must have the same size and be in ARGB32, as decode makes them: a's dimensions bound
// the reads from b, and each pixel is read as one QRgb.
long differingPixels(const QImage &a, const QImage &b)
{
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += la[x] != lb[x];
    }
    return count;
}

void comparePictures(const std::string &name, const fs::path &committed, const fs::path &generated,
                     std::vector<std::string> &errors)
{
    const Frames want = decode(committed), got = decode(generated);
    // An empty committed picture is an error even when the counts agree at 0, since nothing would
    // be compared.
    if (want.images.empty() || want.images.size() != got.images.size()) {
        errors.push_back(name + ": " + std::to_string(got.images.size()) + " frames made, " +
                         std::to_string(want.images.size()) + " committed");
        return;
    }
    for (size_t i = 0; i < want.images.size(); ++i) {
        const std::string frame = name + " frame " + std::to_string(i);
        if (want.images[i].size() != got.images[i].size() || want.delays[i] != got.delays[i]) {
            errors.push_back(frame + ": size or delay differs");
            continue;
        }
        const long pixels = long(want.images[i].width()) * want.images[i].height();
        // The limit itself passes: for 90x90, 8100 * 0.03 is 243, so 243 differing pixels are
        // accepted and 244 reported.
        if (const long differ = differingPixels(want.images[i], got.images[i]); differ > pixels * MaxDifferingShare)
            errors.push_back(frame + ": " + std::to_string(differ) + " of " + std::to_string(pixels) +
                             " pixels differ");
    }
}

} // namespace

std::vector<std::string> compareRegenerated(const fs::path &committed, const fs::path &generated)
{
    std::vector<std::string> errors;
    const std::set<std::string> want = filesUnder(committed), got = filesUnder(generated);
    for (const std::string &f : want)
        if (!got.count(f))
            errors.push_back(f + ": committed but no longer made");
    for (const std::string &f : got)
        if (!want.count(f))
            errors.push_back(f + ": made but not committed");
    for (const std::string &f : want) {
        // Already reported above as no longer made.
        if (!got.count(f))
            continue;
        const std::string ext = fs::path(f).extension().string();
        if (ext == ".png" || ext == ".gif")
            comparePictures(f, committed / f, generated / f, errors);
        else if (bytesOf(committed / f) != bytesOf(generated / f))
            errors.push_back(f + ": differs from what the generator makes");
    }
    // Added only after real differences, so a match still returns an empty list.
    if (!errors.empty())
        errors.push_back("run build/tools/assetgen/assetgen assets to bring the committed assets up to date");
    return errors;
}

} // namespace assetcheck
