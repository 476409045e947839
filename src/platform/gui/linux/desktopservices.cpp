#include "platform/gui/desktopservices.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWindow>

namespace DesktopServices {

bool openInBrowser(const std::string &url)
{
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // Only web pages: a file or program URL must never be handed to the desktop's opener.
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(parsed);
}

void setAlwaysOnTop(QWindow *window, bool onTop)
{
    if (!window)
        return;
    // On X11 the flag is passed to the window manager as _NET_WM_STATE_ABOVE, also for a shown window.
    window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (onTop)
        window->raise();
}

} // namespace DesktopServices
