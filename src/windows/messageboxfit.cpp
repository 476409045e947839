#include "windows/messageboxfit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace {

// Window managers' title fonts run up to a quarter larger than the interface font (GNOME, KDE, Xfce).
constexpr double TitleFontScale = 1.25;
// The window's icon, its minimise, maximise and close buttons and the gaps between them.
constexpr int TitleBarControls = 160;

} // namespace

int TitleBarWidth(const QString &title, const QFont &font)
{
    if (title.isEmpty())
        return 0;
    QFont titleFont = font;
    titleFont.setBold(true);
    if (font.pointSizeF() > 0)
        titleFont.setPointSizeF(font.pointSizeF() * TitleFontScale);
    else
        titleFont.setPixelSize(qRound(font.pixelSize() * TitleFontScale));
    return QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarControls;
}

void FitMessageBox(QMessageBox &box)
{
    int width = TitleBarWidth(box.windowTitle(), box.font());
    if (const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (width == 0 || grid == nullptr)
        return;
    // The box fixes its size from its layout's minimum whenever it is shown or its text changes, so the
    // room goes into the layout: a row of its own, as wide as the title needs and no taller than nothing.
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}
