#pragma once

class QMessageBox;
class QFont;
class QString;

// Qt sizes a message box by its text and leaves the title only its length in the ordinary font plus a
// little, but the window manager draws the title in its own, bold and often larger, font beside the
// window's icon and buttons: a long title over a short text came out cut ("设置… 功!"). These give every
// box of the program room for both.

// The width, in pixels, a title bar needs to show title whole: the title in the bold, larger font title
// bars use, with room for the window's icon and three buttons. 0 for an empty title.
int TitleBarWidth(const QString &title, const QFont &font);

// Makes box at least TitleBarWidth wide for its window title (at most its screen's width), keeping Qt's
// own sizing of the text. Call after the title is set and before the box is shown.
void FitMessageBox(QMessageBox &box);
