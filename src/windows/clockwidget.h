#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
struct WeatherReport;

// The clock and weather widget "小工具_报时框" (384 x 155). It stays visible all the time and is shown
// by moving it: parked just off the left edge of the screen, at the top centre for four seconds on the
// full hour. Window thread only.
class ClockWidget : public QFrame {
    Q_OBJECT
public:
    explicit ClockWidget(QWidget *parent);

    // Visible, left = minus its width, top 2.
    void park();
    // Fills the labels with hour (":00" added) and report, moves to the top centre of a screen
    // screenWidth wide, and parks again after shownMs. A second call while shown starts the time anew.
    void announce(int hour, const WeatherReport &report, int screenWidth, int shownMs = 4000);
    bool announcing() const { return m_parkTimer.isActive(); }

    QLabel *label(const char *name) const;

Q_SIGNALS:
    // Moved on or off the screen: the window's clickable area changes.
    void moved();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_parkTimer;
};
