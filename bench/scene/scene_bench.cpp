// The overlay's cost per second of animation for 1, 100 and 1000 moving, animated pets.

#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/mainwindow.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/gui/overlayshape.h"
#include "scene/scenemodel.h"
#include "scene/sceneview.h"
#include "../../tests/scene/scenesupport/testimages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// User and system time of the whole process, so the walker thread's work counts as well as the
// window's.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The X server serving DISPLAY, found by its display argument; 0 when it is not on this machine.
int xServerPid()
{
    // Drops the screen number, since the server is started with the display alone: ":99.0" becomes
    // ":99".
    const QString display = qEnvironmentVariable("DISPLAY").section(QLatin1Char('.'), 0, 0);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        // The kernel separates the arguments in cmdline with zero bytes, hence the binary read and
        // the split on '\0'.
        std::ifstream in("/proc/" + entry.toStdString() + "/cmdline", std::ios::binary);
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::stringstream split(cmdline);
        for (std::string arg; std::getline(split, arg, '\0');)
            args.push_back(arg);
        if (!args.empty() && args[0].find("Xvfb") != std::string::npos)
            for (const std::string &arg : args)
                if (arg == display.toStdString())
                    return pid;
    }
    return 0;
}

// User and system time of another process; 0 for no process, so callers may pass a failed lookup
// straight in.
double pidCpuSeconds(int pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses, which may itself hold spaces or
    // parentheses. Counting starts after the last ')' and the space behind it, at field 3.
    std::stringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    // The kernel counts these times in clock ticks: at 100 ticks a second, 250 ticks are 2.5
    // seconds.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The kernel gives VmRSS in kB, and stod stops at the unit: 20480 kB gives 20. Without such a line
// the result is 0.
double residentMb()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Ten frames that all differ, in hue (0 to 270 in steps of 30) and in the small circle's place, so
// each frame change alters visible pixels.
std::string walkingGif()
{
    std::vector<QImage> frames;
    for (int f = 0; f < 10; ++f) {
        QImage frame(90, 90, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(f * 30, 200, 220));
        p.drawEllipse(QPoint(45, 50), 30, 35);
        p.drawEllipse(QPoint(30 + f, 15), 10, 10);
        frames.push_back(frame);
    }
    return TestImages::gif(frames, std::vector<int>(10, 100));
}

// Runs the event loop for ms, sleeping between events as the program does.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows the overlay with the given number of pets, moves them from a second thread, and samples
// CPU time, memory and repaints while this thread runs the event loop.
void BM_AnimatedPets(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const bool composited = state.range(1) != 0;
    QProcess compositor;
    if (composited) {
        compositor.start(QStringLiteral("xcompmgr"), {});
        if (!compositor.waitForStarted(3000)) {
            state.SkipWithError("xcompmgr is not installed");
            return;
        }
        // Started only means the process runs; the pause gives it time to take over the screen.
        waitFor(500);
    }
    QTemporaryDir runDir;
    // The context points to this store and the window refers to the context. Locals are destroyed
    // in reverse, so the window goes first and the folder with the files last.
    ConfigStore config;
    auto context = std::make_unique<AppContext>();
    FillAppPaths(context->paths, runDir.path().toStdString());
    EnsureAppDirectories(context->paths);
    config.setPath(context->paths.configFile);
    context->config = &config;
    context->config->WriteSetting(SettingKeys::StoryShown, "1");
    const std::string gif = walkingGif();
    // Every character image gets the same GIF, written before the window is constructed.
    for (const char *name : CharacterImageSet::FileNames)
        std::ofstream(context->paths.customCharacterDir + "/" + name, std::ios::binary) << gif;
    context->config->WriteSetting(SettingKeys::UseCustomCharacter, "1");

    MainWindowOptions options;
    options.startBehaviour = false;
    MainWindow window(*context, options);
    window.show();
    SceneModel &scene = window.sceneModel();
    // The first object belongs to the pet that exists once the window is built, so the loop adds
    // count - 1 more.
    std::vector<int> ids = {context->pets.at(1).objectId.load()};
    for (int i = 1; i < count; ++i) {
        // The factors spread the pets over x 0 to 1799 and y 100 to 949: pet 20 lands at 1940 %
        // 1800 = 140 and 100 + 1060 % 850 = 310.
        const int id = scene.createObject((i * 97) % 1800, 100 + (i * 53) % 850, true);
        scene.setPicture(id, gif);
        scene.setLayer(id, i + 1);
        scene.play(id, 0, i % 100, 0);
        ids.push_back(id);
    }
    // Lets the window appear and settle, so start-up work stays out of the samples.
    waitFor(1000);

    std::atomic<bool> stop{false};
    std::thread walker([&] {
        int step = 0;
        while (!stop) {
            {
                // Held for the whole pass, so holders of the same lock see the pets before or
                // after a step, not halfway; released before the sleep.
                std::lock_guard lock(context->sceneLock);
                for (size_t i = 0; i < ids.size(); ++i) {
                    // Steps 0 to 99 go right and 100 to 199 go left, 200 pixels each way, so the
                    // pets do not drift off.
                    const int dx = ((step / 100) % 2 ? -2 : 2);
                    scene.move(ids[i], scene.x(ids[i]) + dx, scene.y(ids[i]));
                }
            }
            ++step;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const int server = xServerPid();
    // Counted from after the settling second and not reset between iterations; the rate is right
    // because the benchmark is registered with one iteration.
    int repaints = 0;
    QObject::connect(window.sceneView(), &SceneView::repainted, [&repaints] { ++repaints; });
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds(), server0 = pidCpuSeconds(server);
        QElapsedTimer wall;
        wall.start();
        waitFor(5000);
        const double seconds = wall.elapsed() / 1000.0;
        // 100 means one core fully used: 1.5 CPU seconds in 5 seconds give 30. Several busy
        // threads can exceed 100.
        state.counters["client_cpu_pct"] = 100.0 * (processCpuSeconds() - cpu0) / seconds;
        // -1 marks a server that was not found, to tell it from an idle one.
        state.counters["xserver_cpu_pct"] = server ? 100.0 * (pidCpuSeconds(server) - server0) / seconds : -1;
        state.counters["rss_mb"] = residentMb();
        state.counters["repaints_per_s"] = repaints / seconds;
    }
    // The walker uses the scene, the ids and the context by reference, so it must end before any
    // of them is destroyed.
    stop = true;
    walker.join();
    // Reports what the overlay detects, which may differ from what the arguments asked for.
    state.counters["composited"] = OverlayShape::compositingActive() ? 1 : 0;
    window.hide();
    if (composited) {
        compositor.terminate();
        compositor.waitForFinished(3000);
    }
}

// Arguments are the number of pets and whether to start a compositor. One iteration already lasts
// five seconds, mostly asleep, so real time is the one to report.
BENCHMARK(BM_AnimatedPets)
    ->Args({1, 0})->Args({30, 0})->Args({100, 0})->Args({1000, 0})
    ->Args({1, 1})->Args({100, 1})->Args({1000, 1})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The application object must exist before a benchmark creates a window or runs an event loop.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
