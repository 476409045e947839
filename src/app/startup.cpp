#include "app/startup.h"

#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/mainwindow.h"
#include "companions/companionfiles.h"
#include "companions/guardcontrol.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"
#include "platform/gui/singleinstance.h"
#include "platform/quitsignals.h"
#include "platform/userdirs.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {

constexpr const char *InstanceName = "ZQV76401341zc";

void showSecondCopyWarning()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("友情提醒:"), QStringLiteral("已经有一个桌宠了哦,请勿重复运行"),
                    QMessageBox::Ok);
    box.exec();
}

void prepareFiles(AppContext &context, ConfigStore &config)
{
    const std::string exe = UserDirs::executablePath();
    const std::string exeName = exe.substr(exe.find_last_of('/') + 1);
    FillAppPaths(context.paths, RunDirectory(exe));
    EnsureAppDirectories(context.paths);
    config.setPath(context.paths.configFile);
    context.config = &config;
    FileBytes::removeInterruptedWrites(context.paths.configFile);
    context.config->WriteSetting(SettingKeys::HomeDir, context.paths.binDir);
    context.config->WriteSetting(SettingKeys::ProcessName, exeName);
    const std::string dataDir = UserDirs::appDataDir();
    UserDirs::ensureDirectory(dataDir);
    FileBytes::write(dataDir + "/pmrk.dat", LaunchRecord(context.paths.runDir, exeName));
    WriteGuardExecutable(context.paths, exe.substr(0, exe.find_last_of('/')));
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // Global positions and the input shape need X; under a Wayland session go through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QuitOnTerminationSignals();

    ConfigStore config; // outlives the context and every thread it holds
    auto context = std::make_unique<AppContext>();

    SingleInstance instance(QString::fromLatin1(InstanceName));
    if (!instance.acquire()) {
        showSecondCopyWarning();
        instance.askRunningCopyToRaise();
        return 0;
    }

    prepareFiles(*context, config);

    MainWindow window(*context);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &MainWindow::raiseForSecondCopy);
    window.show();
    const int code = app.exec();
    // Ended through its own exit: a guard that sees it go must not bring it back.
    RecordIntendedEnd(context->paths);
    return code;
}
