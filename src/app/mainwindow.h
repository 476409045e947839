#pragma once

#include <QWidget>

struct AppContext;

// The window that carries the pets: frameless, without a taskbar entry, covering the primary screen,
// see-through wherever nothing is drawn.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);

    // Brings the window forward for a second copy of the program: shown, restored and kept on top.
    void raiseForSecondCopy();

private:
    AppContext &m_context;
};
