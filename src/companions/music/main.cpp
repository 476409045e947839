// The music player program: started by the pet from binDir, with no arguments.

#include "companions/music/musicfolder.h"
#include "companions/music/musicwindow.h"
#include "platform/gui/displaycheck.h"
#include "platform/gui/uilanguage.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Without its display the toolkit would abort the process with advice to reinstall.
    if (UsesX11Display(argc, argv)) {
        if (const DisplayCheck display = CheckX11Display(DisplayToOpen(argc, argv)); !display.usable) {
            std::fprintf(stderr, "桌宠_音乐: %s\n", display.problem.c_str());
            return 1;
        }
    }
    PrepareMediaBackend();
    QApplication app(argc, argv);
    InstallUiLanguage(app);
    MusicWindow window(MusicFolder(QCoreApplication::applicationDirPath()));
    window.show();
    return app.exec();
}
