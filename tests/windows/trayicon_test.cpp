// The tray menu's "全屏隐藏" entry, which shows the stored switch and reports only the user's own ticks,
// and its "帮助" entry.
#include "../support/testapplication.h"
#include "windows/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

namespace {

QAction *findAction(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(TrayIcon, FullScreenHideEntryShowsTheSwitchAndReportsTheUsersTicks)
{
    EnsureTestApplication<QApplication>();
    TrayIcon tray;
    std::vector<bool> toggles;
    QObject::connect(&tray, &TrayIcon::fullScreenHideToggled, [&toggles](bool on) { toggles.push_back(on); });
    QAction *entry = findAction(*tray.menu(), QStringLiteral("全屏隐藏"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isCheckable());

    tray.setFullScreenHideChecked(true); // the stored switch at start: no request
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(toggles.empty());

    entry->trigger(); // the user unticks it
    entry->trigger(); // and ticks it again
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
}

TEST(TrayIcon, HelpEntryAsksForTheHelpPage)
{
    EnsureTestApplication<QApplication>();
    TrayIcon tray;
    int asked = 0;
    QObject::connect(&tray, &TrayIcon::helpRequested, [&asked] { ++asked; });
    QAction *entry = findAction(*tray.menu(), QStringLiteral("帮助"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(asked, 1);
}

} // namespace
