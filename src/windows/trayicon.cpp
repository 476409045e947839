#include "windows/trayicon.h"

#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject *parent) : QObject(parent), m_menu(new QMenu), m_icon(new QSystemTrayIcon(this))
{
    m_menu->setObjectName(QStringLiteral("托盘菜单"));
    m_menu->addAction(tr("设置"), this, &TrayIcon::panelRequested);
    m_menu->addAction(tr("分身+1"), this, &TrayIcon::cloneRequested);
    m_menu->addAction(tr("清除分身"), this, &TrayIcon::removeClonesRequested);
    m_menu->addAction(tr("日记"), this, &TrayIcon::diaryRequested);
    m_menu->addSeparator();
    // Hide the pets while a full-screen window (a video, a game) is in front.
    m_fullScreenHide = m_menu->addAction(tr("全屏隐藏"));
    m_fullScreenHide->setCheckable(true);
    connect(m_fullScreenHide, &QAction::triggered, this, &TrayIcon::fullScreenHideToggled);
    // Let the pets roam every monitor instead of the primary one.
    m_allScreens = m_menu->addAction(tr("所有屏幕"));
    m_allScreens->setCheckable(true);
    connect(m_allScreens, &QAction::triggered, this, &TrayIcon::allScreensToggled);
    m_menu->addSeparator();
    m_menu->addAction(tr("帮助"), this, &TrayIcon::helpRequested);
    m_menu->addAction(tr("退出桌宠"), this, &TrayIcon::exitRequested);

    m_icon->setIcon(QIcon(QStringLiteral(":/ui/portrait.png")));
    m_icon->setToolTip(tr("澄禾若岚"));
    m_icon->setContextMenu(m_menu);
    // A left click opens the panel too, as a click on the pet's face would.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT panelRequested();
    });
    // Qt embeds the icon once a tray host is there, now or later, and takes it out when the host goes.
    m_icon->show();
}

void TrayIcon::setFullScreenHideChecked(bool on)
{
    m_fullScreenHide->setChecked(on);
}

void TrayIcon::setAllScreensChecked(bool on)
{
    m_allScreens->setChecked(on);
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
    delete m_menu;
}
