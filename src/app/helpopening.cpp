// The help page: in the user's browser from a local file, or in the program's own window.

#include "app/helppage.h"
#include "app/mainwindow.h"
#include "app/overlayui.h"
#include "core/appcontext.h"
#include "platform/gui/desktopservices.h"
#include "platform/gui/uilanguage.h"
#include "windows/helpwindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

void MainWindow::openHelp(std::function<void()> onOwnWindow)
{
    const bool chinese = IsChineseUi(QLocale::system());
    auto ownWindow = [this, chinese, onOwnWindow = std::move(onOwnWindow)] {
        showHelpWindow(chinese);
        if (onOwnWindow)
            onOwnWindow();
    };
    const QString file = HelpPageFile(chinese);
    if (file.isEmpty()) {
        ownWindow(); // the built-in page needs no file
        return;
    }
    if (m_options.openUrl) {
        if (!m_options.openUrl(QUrl::fromLocalFile(file).toString().toStdString()))
            ownWindow();
        return;
    }
    DesktopServices::openLocalPage(file, this, ownWindow);
}

HelpWindow *MainWindow::helpWindow() const
{
    return m_help;
}

void MainWindow::showHelpWindow(bool chinese)
{
    if (!m_help) {
        // A window of its own, not a child of the overlay: it has a frame, a taskbar entry and its own
        // place; the main window deletes it when it goes.
        m_help = new HelpWindow(HelpPageResource(chinese));
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::firstStartBalloon(const char *text)
{
    // Over the bottom right corner, where the bowl will be, clear of the help window towards the left,
    // and whole on the screen in either language.
    const QFontMetrics metrics(m_ui->balloon()->font());
    int widest = 0;
    for (const QString &line : QCoreApplication::translate("PetLines", text).split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    m_ui->showBalloon(qMax(0, m_context.screen.screenWidth - widest - 60), m_context.screen.horizonY - 90, text);
}
