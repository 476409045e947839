#include "app/mainwindow.h"

#include "app/appcontext.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

MainWindow::MainWindow(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::NoDropShadowWindowHint), m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZQV2333"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_context.screen.screenWidth = screen.width();
    m_context.screen.screenHeight = screen.height();
    setGeometry(screen);
}

void MainWindow::raiseForSecondCopy()
{
    if (!isVisible())
        show();
    if (isMinimized())
        showNormal();
    // On the native window, so the X window is kept (QWidget::setWindowFlag would recreate it).
    if (QWindow *native = windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, true);
    raise();
}
