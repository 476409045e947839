#include "app/startup.h"

#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/mainwindow.h"
#include "companions/companionfiles.h"
#include "companions/guardcontrol.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"
#include "platform/gui/displaycheck.h"
#include "platform/gui/singleinstance.h"
#include "platform/quitsignals.h"
#include "platform/userdirs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <algorithm>
#include <memory>

namespace {

constexpr const char *InstanceName = "ZQV76401341zc";
// More clones than this at start is a typing mistake rather than a crowd.
constexpr int MaxStartClones = 5000;

// Shows a box at start, before the event loop runs, until the user closes it or the process is asked to
// end. Returns false when it was asked to end (then or before), so the caller ends too.
bool showUnlessTerminated(QMessageBox &box)
{
    if (TerminationRequested())
        return false;
    const OnTerminationSignal closeBox([&box] { box.reject(); });
    box.exec();
    return !TerminationRequested();
}

bool showSecondCopyWarning()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("友情提醒:"), QStringLiteral("已经有一个桌宠了哦,请勿重复运行"),
                    QMessageBox::Ok);
    return showUnlessTerminated(box);
}

bool prepareFiles(AppContext &context, ConfigStore &config)
{
    const std::string exe = UserDirs::executablePath();
    const std::string exeName = exe.substr(exe.find_last_of('/') + 1);
    const std::string runDir = RunDirectory(exe);
    if (const std::string problem = RunDirectoryProblem(runDir); !problem.empty()) {
        std::fprintf(stderr, "deskpet: %s\n", problem.c_str());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("deskpet"), QString::fromStdString(problem),
                        QMessageBox::Ok);
        showUnlessTerminated(box);
        return false;
    }
    FillAppPaths(context.paths, runDir);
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
    return true;
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // Global positions and the input shape need X; under a Wayland session go through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        std::fprintf(stderr, "deskpet: Wayland session: running through XWayland (QT_QPA_PLATFORM=xcb)\n");
    }
    // Without its display the toolkit would abort the process with advice to reinstall.
    if (UsesX11Display(argc, argv)) {
        if (const DisplayCheck display = CheckX11Display(DisplayToOpen(argc, argv)); !display.usable) {
            std::fprintf(stderr, "deskpet: %s\n", display.problem.c_str());
            return 1;
        }
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A desktop pet: 澄禾若岚 and her clones on your desktop."));
    parser.addHelpOption();
    const QCommandLineOption clones(QStringLiteral("clones"), QStringLiteral("Start with <n> clones besides the main pet."),
                                    QStringLiteral("n"), QStringLiteral("0"));
    parser.addOption(clones);
    parser.process(app);
    MainWindowOptions options;
    bool isNumber = false;
    options.clones = std::clamp(parser.value(clones).toInt(&isNumber), 0, MaxStartClones);
    if (!isNumber)
        parser.showHelp(2);
    QuitOnTerminationSignals();

    ConfigStore config; // outlives the context and every thread it holds
    auto context = std::make_unique<AppContext>();

    SingleInstance instance(QString::fromLatin1(InstanceName));
    switch (instance.acquire()) {
    case SingleInstance::Claim::Sole:
        break;
    case SingleInstance::Claim::AnotherRuns:
        if (showSecondCopyWarning())
            instance.askRunningCopyToRaise();
        return 0;
    case SingleInstance::Claim::Unavailable:
        // Nothing says another copy runs: better two pets than none.
        std::fprintf(stderr, "deskpet: cannot take the single-instance lock (%s); running without it\n",
                     qPrintable(instance.lockError()));
        break;
    }

    if (!prepareFiles(*context, config))
        return 1;

    MainWindow window(*context, options);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &MainWindow::raiseForSecondCopy);
    window.show();
    // A quit asked for while the window was made finds no event loop to end; it ends the program here.
    const int code = TerminationRequested() ? 0 : app.exec();
    // Ended through its own exit: a guard that sees it go must not bring it back.
    RecordIntendedEnd(context->paths);
    return code;
}
