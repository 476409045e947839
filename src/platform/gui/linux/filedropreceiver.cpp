#include "platform/gui/filedropreceiver.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

bool hasLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

std::string localPath(const QUrl &url)
{
    QString path = url.toLocalFile();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFile::encodeName(path).toStdString();
}

} // namespace

FileDropReceiver::~FileDropReceiver()
{
    Unregister();
}

void FileDropReceiver::Register(QWidget *window, Handler handler)
{
    Unregister();
    if (!window)
        return;
    m_window = window;
    m_handler = std::move(handler);
    m_previousAcceptDrops = window->acceptDrops();
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void FileDropReceiver::Unregister()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->setAcceptDrops(m_previousAcceptDrops);
    }
    m_window = nullptr;
    m_handler = nullptr;
}

bool FileDropReceiver::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (hasLocalFile(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (hasLocalFile(drag->mimeData()))
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!hasLocalFile(drop->mimeData()))
            return true;
        drop->acceptProposedAction();
        // Copy first: the handler may unregister or re-register this receiver.
        const QList<QUrl> urls = drop->mimeData()->urls();
        const Handler handler = m_handler;
        for (const QUrl &url : urls)
            if (url.isLocalFile() && handler)
                handler(localPath(url));
        return true;
    }
    default:
        return false;
    }
}
