#include "windows/helpwindow.h"

#include "platform/gui/desktopservices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QUrl &page, std::function<bool(const QUrl &)> openExternal, QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)), m_notice(new QLabel(this)),
      m_openExternal(std::move(openExternal))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("桌宠帮助"));
    if (!m_openExternal) {
        m_openExternal = [](const QUrl &url) {
            return DesktopServices::openInBrowser(url.toString(QUrl::FullyEncoded).toStdString());
        };
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser);
    layout->addWidget(m_notice);
    m_notice->setObjectName(QStringLiteral("帮助_提示"));
    m_notice->setStyleSheet(QStringLiteral("QLabel { color: #b0487a; padding: 4px 8px; }"));
    m_notice->setWordWrap(true);
    m_notice->hide();

    // Every link comes here: the browser would otherwise try to show a web page itself, and fail.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    m_browser->setSource(page, QTextDocument::HtmlResource);

    // A readable page on any screen: wide enough for the tables, at most most of the screen; towards
    // the left, clear of the first start's balloon over the bottom right corner.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(qMin(760, available.width() * 9 / 10), qMin(700, available.height() * 8 / 10));
    move(available.left() + available.width() / 20, available.top() + available.height() / 20);
}

QString HelpWindow::notice() const
{
    return m_notice->text();
}

void HelpWindow::followLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    const QUrl here = m_browser->source().adjusted(QUrl::RemoveFragment);
    if (target.adjusted(QUrl::RemoveFragment) == here) {
        m_browser->scrollToAnchor(target.fragment());
        return;
    }
    const QString scheme = target.scheme();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && m_openExternal(target)) {
        m_notice->hide();
        return;
    }
    m_notice->setText(tr("打不开这个链接:%1").arg(target.toDisplayString()));
    m_notice->show();
}
