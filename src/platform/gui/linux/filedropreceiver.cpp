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

// Takes a drag or drop as a copy, whatever the source proposed: the receiver only reads the names and
// the files are then eaten (moved to the trash) by the program itself, so a source must never be told
// to delete its original as after a move. A source that offers no copy is refused.
bool acceptAsCopy(QDropEvent *event)
{
    if (!hasLocalFile(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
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
    case QEvent::DragEnter:
    case QEvent::DragMove:
        acceptAsCopy(static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!acceptAsCopy(drop))
            return true;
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
