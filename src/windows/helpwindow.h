#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QTextBrowser;

// "桌宠帮助": the help page in a window of the program's own, for a desktop where no browser can be
// started. Links within the page move to their place in it; a link to the web goes to the browser
// through openExternal, and one that cannot be opened is said so under the page. Window thread only.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // openExternal opens a web address and says whether it could (empty: the desktop's browser).
    explicit HelpWindow(const QUrl &page, std::function<bool(const QUrl &)> openExternal = {},
                        QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // What the window last said about a link (empty: nothing).
    QString notice() const;

    // Follows a link of the page as a click on it does.
    void followLink(const QUrl &link);

private:
    QTextBrowser *m_browser;
    QLabel *m_notice;
    std::function<bool(const QUrl &)> m_openExternal;
};
