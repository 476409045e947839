#pragma once

// Runs the real program as a user would: a copy of the executable in a fresh run directory, its own X
// server (optionally with a window manager), private XDG folders and temporary folder. Screenshots and
// xdotool give the test the user's eyes and hands.

#include "config/configstore.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <iostream>
#include <thread>

namespace programtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr int ScreenWidth = 1280;
inline constexpr int ScreenHeight = 800;

template <typename F>
bool waitFor(F condition, std::chrono::milliseconds limit = 15s)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class ProgramFixture : public ::testing::Test {
protected:
    // Starts the X server (and openbox when withWindowManager) and prepares the run directory. The root
    // window is screen pixels large.
    void startDisplay(bool withWindowManager, QSize screen = {ScreenWidth, ScreenHeight})
    {
        m_root = fs::temp_directory_path() /
                 ("program-" + std::to_string(::getpid()) + "-" + testName());
        fs::remove_all(m_root);
        m_runDir = m_root / "桌面宠物";
        for (const char *d : {"data", "runtime", "home", "tmp"})
            fs::create_directories(m_root / d);
        fs::permissions(m_root / "runtime", fs::perms::owner_all);
        fs::create_directories(m_runDir / "bin");
        fs::copy_file(DESKPET_EXE, m_runDir / "deskpet");
        config.setPath((m_runDir / "bin" / "配置.ini").string());

        // The server picks a free display number itself and writes it to its standard output, so a
        // user's session is never touched.
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                              QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-br", "-noreset",
                              "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(5000));
        QByteArray number;
        ASSERT_TRUE(waitFor([&] {
            m_xvfb.waitForReadyRead(100);
            number += m_xvfb.readAllStandardOutput();
            return number.contains('\n');
        }, 10s));
        const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DISPLAY", display);
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        m_env.insert("XDG_DATA_HOME", path("data"));
        m_env.insert("XDG_RUNTIME_DIR", path("runtime"));
        m_env.insert("HOME", path("home"));
        m_env.insert("TMPDIR", path("tmp"));
        m_env.insert("BROWSER", "true"); // the first start opens a page; nothing should pop up here
        // The program in Chinese, whose window titles and texts the tests look for, whatever the locale of
        // the machine that runs them.
        m_env.insert("LANGUAGE", "zh_CN");
        // No session bus: without one, the first accessibility query would have D-Bus fork a bus launcher
        // out of the running program, and a fork of the sanitizer build can hang in its allocator. A bus
        // address that cannot be reached fails at once instead.
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/deskpet-test-bus");
        ASSERT_TRUE(waitFor([&] { return run("xdpyinfo", {}, 2000).find("dimensions") != std::string::npos; }));
        if (withWindowManager) {
            m_wm.setProcessEnvironment(m_env);
            m_wm.start("openbox", {});
            std::this_thread::sleep_for(500ms);
        }
    }

    // The test's name as one folder name (a parameterised test's name holds a slash).
    static std::string testName()
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    void TearDown() override
    {
        // A failure is easier to read knowing whether the program was still there, and what it said.
        if (HasFailure() && !m_program.program().isEmpty()) {
            m_program.waitForReadyRead(0);
            std::cerr << "program " << (m_program.state() == QProcess::NotRunning ? "had ended" : "still ran")
                      << "; its standard error:\n" << m_program.readAllStandardError().toStdString() << '\n';
        }
        for (QProcess *p : {&m_program, &m_second, &m_wm, &m_xvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        fs::remove_all(m_root);
    }

    QString path(const char *sub) const { return QString::fromStdString((m_root / sub).string()); }

    // Runs a command on the test's display and returns its standard output, trimmed.
    std::string run(const QString &program, const QStringList &args, int timeoutMs = 15000) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, args);
        p.waitForFinished(timeoutMs);
        return p.readAllStandardOutput().trimmed().toStdString();
    }

    void xdotool(const QStringList &args) const { run("xdotool", args); }

    // Where the visible window with this title is (root window pixels), or an empty rectangle.
    QRect window(const char *title) const
    {
        const std::string id = run("xdotool", {"search", "--onlyvisible", "--name", QString::fromUtf8(title)});
        if (id.empty())
            return {};
        const QString out = QString::fromStdString(
            run("xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(id.substr(0, id.find('\n')))}));
        QRect r;
        for (const QString &line : out.split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                r.moveLeft(value.toInt());
            else if (line.startsWith("Y="))
                r.moveTop(value.toInt());
            else if (line.startsWith("WIDTH="))
                r.setWidth(value.toInt());
            else if (line.startsWith("HEIGHT="))
                r.setHeight(value.toInt());
        }
        return r;
    }

    void startProgram(QProcess &p, const QStringList &args = {})
    {
        p.setProcessEnvironment(m_env);
        p.setWorkingDirectory(QString::fromStdString(m_root.string()));
        p.start(QString::fromStdString((m_runDir / "deskpet").string()), args);
        ASSERT_TRUE(p.waitForStarted());
    }

    // Start options of a reproducible run: the main pet appears a little above the ground at x, lands
    // within a second and sits there; the random source starts from seed, so a test knows what the next
    // draws give (with nothing else drawing while the pet sits: the press sound, then a refusal's).
    static QStringList sittingAt(int x, unsigned seed = 1, int screenHeight = ScreenHeight)
    {
        return {"--seed", QString::number(seed), "--hold", "sit", "--at",
                QStringLiteral("%1,%2").arg(x).arg(screenHeight - 130)};
    }

    // Starts the program with its wall clock set by libfaketime (fakeTime in its FAKETIME form: "@..."
    // runs on from the given time, a plain time stands still). Timers keep real intervals: the monotonic
    // clock is left alone. A sanitized build wants its runtime first in the library list; the preloaded
    // clock comes before it here, so that check is turned off.
    void startUnderFakeTime(const QString &fakeTime, const QProcessEnvironment &extra = {})
    {
        const QProcessEnvironment plain = m_env;
        m_env.insert("LD_PRELOAD", FAKETIME_LIB);
        m_env.insert("FAKETIME", fakeTime);
        m_env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        m_env.insert("ASAN_OPTIONS", m_env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        m_env.insert(extra);
        startProgram(m_program);
        m_env = plain;
    }

    // Settings as a user left them before this start: not the first start, plus the given switches.
    // The time source and the weather service point at a closed local port: never the public network.
    void notFirstStart()
    {
        config.WriteSetting("CG剧情", "1");
        config.WriteSetting("时间源", "http://127.0.0.1:9/");
        config.WriteSetting("天气服务", "127.0.0.1:9");
    }

    std::string configText() const
    {
        return TextCodec::gbkToUtf8(FileBytes::read(config.path()).value_or(""));
    }

    QImage screenshot() const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start("import", {"-window", "root", "png:-"});
        p.waitForFinished(15000);
        return QImage::fromData(p.readAllStandardOutput(), "PNG");
    }

    // Where the pet is drawn: the box of lit pixels on the black desktop, leaving out the bowl at the
    // right end of the ground and the diary picture at its left end.
    static QRect petBox(const QImage &shot)
    {
        QRect box;
        for (int y = 0; y < shot.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                const bool bowl = x >= shot.width() - 100 && y >= shot.height() - 70;
                const bool diary = x < 64 && y >= shot.height() - 64;
                if (bowl || diary || qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]) < 60)
                    continue;
                box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    QRect petBox() const { return petBox(screenshot().convertToFormat(QImage::Format_RGB32)); }

    // Whether the pet seen in box stands on the ground: within 20 pixels of it (some pictures end a little
    // above their feet), or behind the bowl, where only what rises above the bowl shows.
    static bool standing(const QRect &box, QSize screen = {ScreenWidth, ScreenHeight})
    {
        const bool behindBowl = box.bottom() == screen.height() - 71 && box.left() >= screen.width() - 110;
        return !box.isEmpty() && (box.bottom() >= screen.height() - 20 || behindBowl);
    }

    // Whether a press at p lands at least margin pixels off the diary picture at the left end of the
    // ground (a press there opens the diary across the screen) and off the bowl at the right end (its
    // whole box takes presses, even where it is transparent).
    static bool clearOfDiaryAndBowl(QPoint p, int margin)
    {
        const QRect diary(0, ScreenHeight - 64, 64, 64), bowl(ScreenWidth - 100, ScreenHeight - 65, 100, 65);
        return !diary.adjusted(-margin, -margin, margin, margin).contains(p) &&
               !bowl.adjusted(-margin, -margin, margin, margin).contains(p);
    }

    // A point on the pet's body near the middle of its box, where usable(point) holds. The middle itself
    // can fall between its arms or legs, where a press goes through to the desktop (under openbox a right
    // click there opens the desktop menu). The point lies inside a solid patch reaching reach pixels
    // around it, so it is still on the body after a step or two. A null point when there is none.
    template <typename Usable>
    static QPoint gripIn(const QImage &shot, const QRect &box, int reach, Usable usable)
    {
        const auto lit = [&](int x, int y) {
            const QRgb p = shot.pixel(x, y);
            return qRed(p) + qGreen(p) + qBlue(p) >= 60;
        };
        const auto solid = [&](int cx, int cy) {
            for (int y = cy - reach; y <= cy + reach; ++y)
                for (int x = cx - reach; x <= cx + reach; ++x)
                    if (!shot.valid(x, y) || !lit(x, y))
                        return false;
            return true;
        };
        QPoint best;
        int nearest = INT_MAX;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (const int d = (QPoint(x, y) - box.center()).manhattanLength();
                    d < nearest && usable(QPoint(x, y)) && solid(x, y)) {
                    best = {x, y};
                    nearest = d;
                }
        return best;
    }

    struct PetInView {
        QRect box;  // where it is drawn
        QPoint grip; // where to press it
        bool pressable = false;
    };

    // Waits until a press reaches the pet, and returns where it is; an empty box when it did not within
    // limit. allowAnywhere: then returns where it was last seen, not pressable.
    //
    // A walking pet goes on for a second or more between the screenshot and the press (more in the
    // slower sanitizer build), so it is pressed where it stands well clear of the diary picture and the
    // bowl. A pet at rest (the same box a moment later) is pressed wherever a bit of its body shows off
    // both: it can sit or sleep at an end of the ground for minutes, beside the diary picture or behind
    // the bowl, where only the edge of its head shows.
    PetInView waitUntilPressable(std::chrono::milliseconds limit = 30s, bool allowAnywhere = false)
    {
        PetInView seen;
        QImage shot;
        const auto look = [&] {
            shot = screenshot().convertToFormat(QImage::Format_RGB32);
            seen.box = diaryShown(shot) ? QRect() : petBox(shot);
        };
        const auto restingGrip = [&] {
            const auto clear = [](QPoint p) { return clearOfDiaryAndBowl(p, 2); };
            const QPoint solid = gripIn(shot, seen.box, 3, clear);
            return solid.isNull() ? gripIn(shot, seen.box, 1, clear) : solid;
        };
        const bool found = waitFor([&] {
            look();
            if (seen.box.isEmpty())
                return false;
            seen.grip = gripIn(shot, seen.box, 3, [](QPoint p) { return clearOfDiaryAndBowl(p, 120); });
            if (standing(seen.box) && !seen.grip.isNull())
                return true;
            seen.grip = restingGrip();
            if (seen.grip.isNull())
                return false;
            const QRect before = seen.box;
            std::this_thread::sleep_for(300ms);
            look();
            seen.grip = seen.box == before ? restingGrip() : QPoint();
            return !seen.grip.isNull();
        }, limit);
        seen.pressable = found;
        if (!found)
            std::cerr << "the pet was last seen at " << seen.box.x() << "," << seen.box.y() << " "
                      << seen.box.width() << "x" << seen.box.height() << ", grip " << seen.grip.x() << ","
                      << seen.grip.y() << "\n";
        return found || allowAnywhere ? seen : PetInView{};
    }

    // The diary frame (520 x 360 at 600,32) is shown: its background colour fills its top band.
    static bool diaryShown(const QImage &shot)
    {
        return shot.pixelColor(700, 52).rgb() == QColor(0xff, 0xf8, 0xe7).rgb();
    }

    // Closes the diary if a press meant for a pet that walked on landed on the diary picture, so that the
    // frame does not stand in for the pet in the next screenshot. Returns whether it was shown.
    bool closeDiaryIfShown() const
    {
        if (!diaryShown(screenshot().convertToFormat(QImage::Format_RGB32)))
            return false;
        std::cerr << "a press meant for the pet opened the diary; closing it\n";
        run("xdotool", {"mousemove", "860", "52", "click", "1"}); // 关闭日记
        waitFor([&] { return !diaryShown(screenshot().convertToFormat(QImage::Format_RGB32)); }, 5s);
        return true;
    }

    // Picks the resting pet up by its body and carries it to target, moving the pointer the way a hand
    // does, a few pixels per event; the button stays down. Returns where the pet is drawn there, or an
    // empty box when the pet did not come along.
    QRect carryPetTo(QPoint target)
    {
        const PetInView pet = waitUntilPressable();
        if (pet.box.isEmpty())
            return {};
        const QPoint grip = pet.grip;
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_for(300ms);
        // A first small move, still on the patch under the pointer, brings the pet's middle under it;
        // a long first move from the edge of its body would leave the pet, which drops it.
        const QPoint nudge = grip + QPoint(target.x() > grip.x() ? 1 : -1, 0);
        xdotool({"mousemove", QString::number(nudge.x()), QString::number(nudge.y())});
        std::this_thread::sleep_for(200ms);
        glide(nudge, target, std::max(20, (target - nudge).manhattanLength() / 4));
        std::this_thread::sleep_for(300ms);
        const QImage shot = screenshot().convertToFormat(QImage::Format_RGB32);
        const QRect carried = diaryShown(shot) ? QRect() : petBox(shot);
        return carried.contains(target) ? carried : QRect();
    }

    QPoint pointer() const
    {
        // "x:12 y:34 screen:0 window:..."
        const QString out = QString::fromStdString(run("xdotool", {"getmouselocation"}));
        const QStringList parts = out.split(' ');
        if (parts.size() < 2)
            return {-1, -1};
        return {parts[0].mid(2).toInt(), parts[1].mid(2).toInt()};
    }

    // Moves the pointer in small steps, as a hand would, so the pet under it can follow.
    void glide(QPoint from, QPoint to, int steps = 60) const
    {
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
            std::this_thread::sleep_for(15ms);
        }
    }

    ConfigStore config;
    fs::path m_root;
    fs::path m_runDir;
    QProcessEnvironment m_env;
    QProcess m_xvfb, m_wm, m_program, m_second;
};

} // namespace programtest
