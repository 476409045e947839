#include "app/startup.h"

#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/fileproblemnotice.h"
#include "app/mainwindow.h"
#include "behaviour/behaviour.h"
#include "companions/companionfiles.h"
#include "companions/guardcontrol.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "config/writebehindstore.h"
#include "core/fileproblems.h"
#include "platform/filebytes.h"
#include "platform/heapmemory.h"
#include "platform/gui/displaycheck.h"
#include "platform/gui/singleinstance.h"
#include "platform/gui/uilanguage.h"
#include "platform/quitsignals.h"
#include "platform/userdirs.h"
#include "windows/messageboxfit.h"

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
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("Startup", "友情提醒:"),
                    QCoreApplication::translate("Startup", "已经有一个桌宠了哦,请勿重复运行"),
                    QMessageBox::Ok);
    FitMessageBox(box);
    return showUnlessTerminated(box);
}

bool prepareFiles(AppContext &context, ConfigStore &file, SettingsStore &config)
{
    const std::string exe = UserDirs::executablePath();
    const std::string exeName = exe.substr(exe.find_last_of('/') + 1);
    const std::string runDir = RunDirectory(exe);
    if (const std::string problem = RunDirectoryProblem(runDir); !problem.empty()) {
        std::fprintf(stderr, "deskpet: %s\n", problem.c_str());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("deskpet"), QString::fromStdString(problem),
                        QMessageBox::Ok);
        FitMessageBox(box);
        showUnlessTerminated(box);
        return false;
    }
    FillAppPaths(context.paths, runDir);
    EnsureAppDirectories(context.paths);
    file.setPath(context.paths.configFile);
    context.config = &config;
    if (const ConfigStore::Opening found = file.open();
        found == ConfigStore::Opening::KeptAside || found == ConfigStore::Opening::InMemory) {
        // A settings file was there, even if it could not be read: this is not a first start.
        config.WriteSetting(SettingKeys::StoryShown, "1");
    }
    RemoveInterruptedCompanionWrites(context.paths);
    for (const char *picture : CharacterImageSet::FileNames)
        FileBytes::removeInterruptedWrites(context.paths.customCharacterDir + "/" + picture);
    context.config->WriteSetting(SettingKeys::HomeDir, context.paths.binDir);
    context.config->WriteSetting(SettingKeys::ProcessName, exeName);
    const std::string dataDir = UserDirs::appDataDir();
    UserDirs::ensureDirectory(dataDir);
    FileBytes::write(dataDir + "/pmrk.dat", LaunchRecord(context.paths.runDir, exeName));
    WriteGuardExecutable(context.paths, exe.substr(0, exe.find_last_of('/')), context.problems);
    return true;
}

// Takes the reproducible-run options; false when one of them is malformed.
bool applyReproducibleRun(AppContext &context, const QString &seed, const QString &hold, const QString &at)
{
    bool valid = true;
    if (!seed.isEmpty())
        context.random.seed(seed.toUInt(&valid));
    if (valid && !hold.isEmpty()) {
        const ActionKind held = RestingActionNamed(hold.toStdString());
        context.reproducible.heldAction = static_cast<int>(held);
        valid = held != ActionKind::None;
    }
    if (valid && !at.isEmpty()) {
        const QStringList place = at.split(QLatin1Char(','));
        context.reproducible.startX = std::max(0, place.value(0).toInt(&valid));
        if (valid && place.size() > 1)
            context.reproducible.startY = std::max(0, place.value(1).toInt(&valid));
        valid = valid && place.size() <= 2;
    }
    return valid;
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // Before the toolkit starts its threads.
    HeapMemory::shareOneArena();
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
    InstallUiLanguage(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A desktop pet: 澄禾若岚 and her clones on your desktop."));
    parser.addHelpOption();
    const QCommandLineOption clones(QStringLiteral("clones"), QStringLiteral("Start with <n> clones besides the main pet."),
                                    QStringLiteral("n"), QStringLiteral("0"));
    parser.addOption(clones);
    // A reproducible run: the same seed draws the same actions and places; a held action keeps every pet
    // where it lands. For tests, and for a crowd that behaves the same in every take of a screencast.
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Draw the pets' random choices from seed <n>."),
                                  QStringLiteral("n"));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("Keep every pet in one <action> once it lands: idle, dance, sleep, sit or dig; "
                                                 "or walk-left or walk-right to the wall, then idle there."),
                                  QStringLiteral("action"));
    const QCommandLineOption at(QStringLiteral("at"),
                                QStringLiteral("Let the main pet appear at <x> pixels from the left and <y> from the top "
                                               "(0 when left out), and fall from there; the start's clones with it."),
                                QStringLiteral("x[,y]"));
    parser.addOptions({seed, hold, at});
    parser.process(app);
    MainWindowOptions options;
    bool isNumber = false;
    options.clones = std::clamp(parser.value(clones).toInt(&isNumber), 0, MaxStartClones);
    if (!isNumber)
        parser.showHelp(2);
    QuitOnTerminationSignals();

    // The file, and the writes to it kept off the window thread; both outlive the context and every
    // thread it holds. Ending the program (a normal end, SIGTERM) writes what still waits.
    FileProblems problems; // told as they come, from start to end
    FileProblemNotice notice(problems);
    ConfigStore file;
    file.setProblems(&problems);
    WriteBehindStore config(file);
    auto context = std::make_unique<AppContext>();
    context->problems = &problems;
    if (!applyReproducibleRun(*context, parser.value(seed), parser.value(hold), parser.value(at)))
        parser.showHelp(2);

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

    if (!prepareFiles(*context, file, config))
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
