#pragma once

#include <functional>
#include <string>

class QObject;
class QString;
class QWindow;

// Small services of the desktop session.
namespace DesktopServices {
// Opens url in the user's default web browser without waiting for it. Returns false when no handler
// could be started (no browser, no desktop session).
bool openInBrowser(const std::string &url);
// Opens a page of the program's own, the local file at path, in the user's web browser without waiting
// for it: the commands of $BROWSER in turn when it is set (the page's URL replaces a %s, else follows
// the command), otherwise xdg-open, otherwise Qt's own opener. failed runs once, on the calling thread and
// while context lives, when none of them could show it: none could be started, or each ended with a
// failure (a browser that keeps running counts as showing it). Only for the program's own files: a URL
// from elsewhere goes through openInBrowser, which never hands a file to the desktop.
void openLocalPage(const QString &path, QObject *context, std::function<void()> failed);
// Keeps window above ordinary windows, or lets it be stacked normally again. The window stays shown.
void setAlwaysOnTop(QWindow *window, bool onTop);
} // namespace DesktopServices
