#pragma once

#include <QString>
#include <QUrl>

// The program's help page, one HTML file per language (docs/help in the source tree), built into the
// program as ":/help/help.zh.html" and ":/help/help.en.html" and installed in share/doc/deskpet/help/.

// The page built into the program, in Chinese or in English.
QUrl HelpPageResource(bool chinese);

// A file a browser can open: the installed page beside the program (../share/doc/deskpet/help/), else
// the built-in page written to the user's cache folder ($XDG_CACHE_HOME/deskpet/help/, rewritten when
// it differs). Empty when neither is there and the cache cannot be written.
QString HelpPageFile(bool chinese);
