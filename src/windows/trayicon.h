#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The pet's face in the desktop's notification area, with a menu for what the settings panel does
// most: open the panel beside the main pet, add a clone, remove the clones, open the diary, open the help page, quit.
// Shown while a tray host (notification area) exists; without one it is simply absent, and it
// appears by itself when a host starts later. Window thread only.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    QMenu *menu() const { return m_menu; }
    QSystemTrayIcon *icon() const { return m_icon; }
    // Ticks the "全屏隐藏" entry without asking for a change.
    void setFullScreenHideChecked(bool on);
    // Ticks the "所有屏幕" entry without asking for a change.
    void setAllScreensChecked(bool on);

Q_SIGNALS:
    void panelRequested();
    void cloneRequested();
    void removeClonesRequested();
    void diaryRequested();
    void helpRequested();
    void exitRequested();
    void fullScreenHideToggled(bool on); // the user ticked or unticked "全屏隐藏"
    void allScreensToggled(bool on);     // the user ticked or unticked "所有屏幕"

private:
    QMenu *m_menu;
    QSystemTrayIcon *m_icon;
    QAction *m_fullScreenHide;
    QAction *m_allScreens;
};
