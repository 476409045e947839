#pragma once

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

// Pictures made by the tests themselves: animated GIFs written with giflib, PNG and BMP through Qt.
namespace TestImages {
// A canvas of size filled with transparency, with a solid rectangle of colour at rect.
QImage canvas(QSize size, QRect rect, QColor colour);
// An animated GIF89a (loop forever, disposal "restore to background", index 0 transparent) with one
// frame per image; delays in milliseconds (rounded to hundredths), one per frame.
std::string gif(const std::vector<QImage> &frames, const std::vector<int> &delaysMs);
// The image's bytes in a Qt-writable format ("PNG", "BMP").
std::string encode(const QImage &image, const char *format);
// Makes sure a QGuiApplication exists (offscreen when no display is set), for image plugins.
void ensureApplication();
} // namespace TestImages
