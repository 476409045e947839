#include "app/companionwiring.h"

#include "companions/autostart.h"
#include "companions/guardcontrol.h"
#include "companions/musicstart.h"
#include "companions/restart.h"
#include "core/appcontext.h"
#include "platform/userdirs.h"
#include "windows/customisewindow.h"
#include "windows/messageboxfit.h"
#include "windows/settingspanel.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace {

std::string executableDir()
{
    const std::string exe = UserDirs::executablePath();
    return exe.substr(0, exe.find_last_of('/'));
}

// The new copy reads the settings at its start (the customisation window's choice among them): what
// this one wrote goes to the file first.
void RestartAfterWrites(AppContext &context)
{
    if (context.config)
        context.config->flush();
    RestartProgram(context.paths, 1);
}

} // namespace

void ConnectPanelCompanions(SettingsPanel &panel, AppContext &context)
{
    QObject::connect(&panel, &SettingsPanel::guardToggled, &panel, [&context](bool on) {
        if (on)
            StartGuard(context);
        else
            StopGuard(context);
    });
    QObject::connect(&panel, &SettingsPanel::autostartToggled, &panel, [](bool on) {
        // Unticking takes the entry away too: a switch that is off should not start the pet.
        if (on)
            CreateAutostartShortcut();
        else
            RemoveAutostartShortcut();
    });
    QObject::connect(&panel, &SettingsPanel::musicRequested, &panel, [&panel, &context] {
        // The start waits for the new process; the window goes on meanwhile. The answer comes back to the
        // panel, which is gone with its queued answer if the program ends first.
        const bool started = context.musicStartWorker.tryStart([&panel, &context, dir = executableDir()] {
            const MusicStartResult result = StartMusicPlayer(context, dir);
            QMetaObject::invokeMethod(&panel, [&panel, message = result.message] {
                if (!message.empty()) {
                    QMessageBox box(QMessageBox::NoIcon, QString(),
                                    QCoreApplication::translate("CompanionWiring", message.c_str()), QMessageBox::Ok);
                    FitMessageBox(box);
                    box.exec();
                }
                panel.musicPlayerReturned();
            }, Qt::QueuedConnection);
        });
        if (!started)
            panel.musicPlayerReturned();
    });
    QObject::connect(&panel, &SettingsPanel::restartRequested, &panel,
                     [&context] { RestartAfterWrites(context); });
}

void ConnectCustomiseCompanions(CustomiseWindow &window, AppContext &context)
{
    QObject::connect(&window, &CustomiseWindow::restartRequested, &window,
                     [&context] { RestartAfterWrites(context); });
}
