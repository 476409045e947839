// assetgen: draws the program's built-in pictures and sounds and writes them under an assets folder.
// The output depends only on this code, so running it twice gives the same bytes.

#include "actions.h"
#include "contactsheet.h"
#include "gifwriter.h"
#include "raster.h"
#include "sounds.h"
#include "uiart.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Empty bytes are how gif::encode and png report failure. They are refused before the file is
// opened, so an existing file is not truncated for them. A short write also counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A picture that cannot be encoded, such as a null image, leaves the array empty, which writeFile
// then reports.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Exit code 2 marks a wrong command line, apart from 1 for a file that could not be written.
int usage()
{
    std::fprintf(stderr, "usage: assetgen <assets-folder> [--preview <folder>]\n"
                         "Writes character/, ui/, sounds/, icons/ and contact-sheet.png under <assets-folder>;\n"
                         "--preview also writes every animation on light and dark backgrounds.\n");
    return 2;
}

} // namespace

// Draws and writes the animations first, then the still pictures, icons, sounds and contact sheet.
// ok gathers the results, and a failed file does not stop the rest.
int main(int argc, char **argv)
{
    // Text on the contact sheet needs a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the environment variable has to
    // be set before it.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The count includes the program name: 2 for the folder alone, 4 with the preview option and
    // its folder.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--preview")))
        return usage();
    const QDir root(args[1]);
    const QString preview = args.size() == 4 ? args[3] : QString();
    for (const char *sub : {"character", "ui", "sounds", "icons"})
        root.mkpath(QLatin1String(sub));
    if (!preview.isEmpty())
        QDir().mkpath(preview);

    bool ok = true;
    std::vector<contactsheet::Row> rows;
    std::vector<actions::Sequence> sequences = actions::characterSequences();
    // The bowl is also a Sequence, so it shares the rendering, encoding and preview steps; only
    // its target folder differs.
    sequences.push_back(uiart::walkingBowl());
    for (const actions::Sequence &sequence : sequences) {
        const std::vector<QImage> frames = actions::renderFrames(sequence);
        const bool isBowl = sequence.name == QLatin1String("bowl_walking");
        const QString path = root.filePath((isBowl ? QStringLiteral("ui/") : QStringLiteral("character/"))
                                           + sequence.name + QStringLiteral(".gif"));
        // The call stands before ok, because with the operands swapped an earlier failure would
        // skip the write. The same order is used for the files below.
        ok = writeFile(path, gif::encode({frames, sequence.delayCs})) && ok;
        // Kept for the contact sheet after the loop. The label turns hundredths of a second into
        // milliseconds, so a delay of 10 reads 100 ms.
        rows.push_back({QStringLiteral("%1\n%2×%3, %4 × %5 ms")
                            .arg(sequence.name)
                            .arg(sequence.size.width())
                            .arg(sequence.size.height())
                            .arg(sequence.frames)
                            .arg(sequence.delayCs * 10),
                        frames});
        if (!preview.isEmpty()) {
            for (int factor : {1, 2}) {
                // With the folder "out" and factor 2, the bowl gives out/bowl_walking-2x-light.png
                // and its dark partner.
                const QString base = QStringLiteral("%1/%2-%3x-").arg(preview, sequence.name).arg(factor);
                contactsheet::strip(frames, QColor(0xf0, 0xf0, 0xf0), factor).save(base + "light.png");
                contactsheet::strip(frames, QColor(0x20, 0x20, 0x20), factor).save(base + "dark.png");
            }
        }
    }
    for (const uiart::Picture &picture : uiart::pictures())
        ok = writeFile(root.filePath(QStringLiteral("ui/") + picture.fileName), png(picture.image)) && ok;
    for (const uiart::Picture &icon : uiart::appIcons())
        ok = writeFile(root.filePath(QStringLiteral("icons/") + icon.fileName), png(icon.image)) && ok;
    // The number selects the sound variant and also names the file, so both have to keep the range
    // 1 to 3.
    for (int v = 1; v <= 3; ++v) {
        ok = writeFile(root.filePath(QStringLiteral("sounds/create%1.wav").arg(v)), sounds::create(v)) && ok;
        ok = writeFile(root.filePath(QStringLiteral("sounds/press%1.wav").arg(v)), sounds::press(v)) && ok;
    }
    ok = writeFile(root.filePath(QStringLiteral("sounds/click.wav")), sounds::click()) && ok;
    // Written last because the loop over the sequences has to fill rows first.
    ok = writeFile(root.filePath(QStringLiteral("contact-sheet.png")), png(contactsheet::render(rows))) && ok;
    return ok ? 0 : 1;
}
