#pragma once

#include "core/petui.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class BowlWidget;
class DiaryFrame;
class QLabel;
class QTimer;
class QWidget;
class SettingsPanel;
struct AppContext;

// The windows around the scene as the pets' rules see them: the bowl, the speech balloon, the
// screenshot of the screen shake, the panel's read-outs. Calls from any thread are posted to the window
// thread in the order made; getters read values kept current here, so they never wait.
class OverlayUi : public QObject, public PetUi {
    Q_OBJECT
public:
    OverlayUi(AppContext &context, QWidget *window, BowlWidget *bowl);
    ~OverlayUi() override;

    int bowlLeft() const override { return m_bowlLeft; }
    int bowlWidth() const override { return m_bowlWidth; }
    void setBowlLeft(int left) override;
    void setBowlPicture(BowlPicture picture) override;

    void showBalloon(int x, int y, const std::string &text) override;
    void moveBalloon(int x, int y) override;

    void setSatietyText(const std::string &text) override;
    void setMoodText(const std::string &text) override;
    std::string satietyText() const;
    std::string moodText() const;

    DiaryPicture diaryPicture() const override { return m_diaryPicture; }
    void setDiaryPicture(DiaryPicture picture) override;
    bool diaryFrameVisible() const override { return m_diaryShown; }
    void hideDiaryFrame() override;
    // The main window's diary frame, which hideDiaryFrame closes (window thread, once).
    void setDiaryFrame(DiaryFrame *frame);

    void showScreenshot() override;
    void moveScreenshot(int x, int y) override;
    void hideScreenshot() override;

    // The settings panel whose read-outs, diary picture and opening these calls drive (window thread,
    // once); it takes the read-outs as they are now.
    void setSettingsPanel(SettingsPanel *panel);
    // Makes the panel the first time it is to be shown (and calls setSettingsPanel); window thread.
    void setSettingsPanelMaker(std::function<SettingsPanel *()> make) { m_makePanel = std::move(make); }
    void showSettingsPanel(int petIndex) override;

    // Window thread: the bowl moved or changed picture; refreshes the values the getters return.
    void bowlChanged();

    // Window thread, before it waits for the workers that call in here: nothing waits for it any more.
    void releaseWaits();

    QLabel *balloon() const { return m_balloon; }
    QLabel *screenshot() const { return m_screenshot; }

Q_SIGNALS:
    // Something shown changed shape (window thread): the overlay's shape needs refreshing.
    void shapeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void post(std::function<void()> change);
    void dismissBalloon();

    AppContext &m_context;
    QWidget *m_window;
    BowlWidget *m_bowl;
    QLabel *m_balloon;
    QLabel *m_screenshot;
    QTimer *m_balloonTimeout;
    std::atomic<int> m_bowlLeft{0};
    std::atomic<int> m_bowlWidth{0};
    std::atomic<DiaryPicture> m_diaryPicture{DiaryPicture::Plain};
    DiaryFrame *m_diaryFrame = nullptr;
    SettingsPanel *m_panel = nullptr;
    std::function<SettingsPanel *()> m_makePanel;
    std::atomic<bool> m_diaryShown{false};
    mutable std::mutex m_textMutex;
    std::string m_satietyText, m_moodText;
    // Screenshots shown so far, for a shake waiting on its picture before moving it.
    std::mutex m_shownMutex;
    std::condition_variable m_shownChanged;
    int m_screenshotsShown = 0;
    bool m_waitsReleased = false;
};
