// A drag source for file-drop tests: shows a small window and, when the left button is pressed on it,
// drags the given files as file URLs (text/uri-list) with QDrag. A test moves the pointer with xdotool:
// press on this window, move onto the drop target, release. Prints "dropped <action>" when the drag
// ends and keeps running (the drop target may still be reading the data) until it is killed.
// With --prefer-move it asks for a move unless the target says otherwise, as file managers do between
// folders of one disk: a target that accepts the proposed action then makes the source delete its files.
//
// Usage: dragsource [--prefer-move] X Y PATH...

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Source : public QWidget {
public:
    Source(QList<QUrl> urls, Qt::DropAction preferred) : m_urls(std::move(urls)), m_preferred(preferred)
    {
        setWindowTitle(QStringLiteral("dragsource"));
        setStyleSheet(QStringLiteral("background: #c04000;"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, m_preferred);
        std::printf("dropped %d\n", static_cast<int>(action));
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
    Qt::DropAction m_preferred;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int first = 1;
    Qt::DropAction preferred = Qt::IgnoreAction; // Qt's default: a copy
    if (argc > 1 && std::strcmp(argv[1], "--prefer-move") == 0) {
        preferred = Qt::MoveAction;
        ++first;
    }
    if (argc < first + 3) {
        std::fprintf(stderr, "usage: dragsource [--prefer-move] X Y PATH...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (int i = first + 2; i < argc; ++i)
        urls.append(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    Source source(urls, preferred);
    source.setGeometry(std::atoi(argv[first]), std::atoi(argv[first + 1]), 80, 80);
    source.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
