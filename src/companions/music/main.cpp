// The music player program: started by the pet from binDir, with no arguments.

#include "companions/music/musicfolder.h"
#include "companions/music/musicwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    PrepareMediaBackend();
    QApplication app(argc, argv);
    MusicWindow window(MusicFolder(QCoreApplication::applicationDirPath()));
    window.show();
    return app.exec();
}
