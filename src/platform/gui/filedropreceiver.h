#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QWidget;

// Makes one widget a target for files and folders dragged from other programs (the desktop's file
// manager, for instance) and hands every dropped local path to a handler: one call per item, in the
// order the drag source listed them, all of them before the next event of the widget is handled.
// Paths arrive whole, as UTF-8 bytes of the file system's name, without a trailing slash.
class FileDropReceiver : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::string &path)>;

    FileDropReceiver() = default;
    ~FileDropReceiver() override; // unregisters first

    // Makes window accept drops of local files. A second Register replaces the window and the handler.
    void Register(QWidget *window, Handler handler);
    // Stops accepting drops and gives the window back its former drop setting.
    void Unregister();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    bool m_previousAcceptDrops = false;
};
