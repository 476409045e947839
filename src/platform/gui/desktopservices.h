#pragma once

#include <string>

class QWindow;

// Small services of the desktop session.
namespace DesktopServices {
// Opens url in the user's default web browser without waiting for it. Returns false when no handler
// could be started (no browser, no desktop session).
bool openInBrowser(const std::string &url);
// Keeps window above ordinary windows, or lets it be stacked normally again. The window stays shown.
void setAlwaysOnTop(QWindow *window, bool onTop);
} // namespace DesktopServices
