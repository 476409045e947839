// The autostart entry: valid by desktop-file-validate, started correctly by GLib's launcher (what desktop
// sessions use) for awkward paths, and removed again.

#include "companions/autostart.h"

#include "../support/processtesting.h"

#include <gio/gdesktopappinfo.h>

namespace {

using namespace processtest;

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1); }

    TempDir m_root{"autostart"};
};

TEST_F(AutostartTest, TheEntryIsValidStartsTheProgramAndIsRemoved)
{
    // GLib 2.74 checks at load time that the program exists without first turning "%%" back into "%", so
    // it refuses entries for paths with "%", which the format allows; those are only validated here.
    const struct {
        std::string folder;
        bool glibCanStart;
    } cases[] = {
        {"plain", true}, {"桌面 宠物", true}, {"quote\" back\\slash $HOME `x` 'single'", true}, {"100%f %%", false}};
    for (const auto &[folder, glibCanStart] : cases) {
        // The program it starts writes its own path beside the test's folder.
        const fs::path dir = m_root.path() / folder;
        fs::create_directories(dir);
        const std::string program = (dir / "宠物 程序").string();
        FileBytes::write(program, "#!/bin/sh\nprintf %s \"$0\" > \"" + (m_root / "launched") + "\"\n");
        fs::permissions(program, fs::perms::owner_all);

        ASSERT_TRUE(CreateAutostartShortcut(program)) << folder;
        const std::string entry = AutostartEntryPath();
        EXPECT_EQ(entry, m_root / "config/autostart/deskpet.desktop");
        EXPECT_EQ(RunHiddenCommand("desktop-file-validate", {entry}), "") << FileBytes::read(entry).value_or("");

        if (!glibCanStart)
            continue;
        GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(entry.c_str());
        ASSERT_NE(info, nullptr) << folder;
        GError *error = nullptr;
        EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error)) << (error ? error->message : "");
        if (error)
            g_error_free(error);
        g_object_unref(info);
        EXPECT_TRUE(waitFor([&] { return FileBytes::read(m_root / "launched") == program; }))
            << folder << ": " << FileBytes::read(m_root / "launched").value_or("(nothing)");
        fs::remove(m_root / "launched");
    }

    EXPECT_TRUE(RemoveAutostartShortcut());
    EXPECT_FALSE(fs::exists(AutostartEntryPath()));
    EXPECT_TRUE(RemoveAutostartShortcut()) << "nothing left to remove is fine";
}

TEST_F(AutostartTest, APathThatNoEntryCanHoldIsRefused)
{
    for (const std::string bad : {"/tmp/line\nbreak", "relative/pet", "/tmp/tab\there"}) {
        EXPECT_FALSE(CreateAutostartShortcut(bad));
        EXPECT_FALSE(fs::exists(AutostartEntryPath()));
    }
}

} // namespace
