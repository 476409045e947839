#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>

class CloseWatcher;
class PictureBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
struct AppContext;

// The small skinned window beside a right-clicked pet (313 x 304): a header with the portrait and the
// name, four pages switched by the four buttons at the bottom (attributes, diary and music, settings,
// credits). Controls carry the names of the original form as object names. The switches and sliders
// it stores itself, at once; everything else (clones, the diary, the main window, the companion
// programs) it asks for through its signals. It hides itself once the pointer, having been over it,
// leaves it. Window thread only.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 313;
    static constexpr int Height = 304;
    // Caption colours of the page buttons: the page shown, the others.
    static constexpr QRgb SelectedCaption = 0xFF41AE3C;
    static constexpr QRgb NormalCaption = 0xFE000000;

    // context must outlive the panel; parent is the main window (the panel stays above it).
    explicit SettingsPanel(AppContext &context, QWidget *parent = nullptr);
    ~SettingsPanel() override;

    // Shows the main pet's satiety, places the panel beside pet petIndex (above it; at the top edge to
    // its right when there is no room above; moved left near the right edge) and shows it. The pet's
    // place is in the parent's pixels (the overlay on the primary monitor), wherever that lies.
    void ShowSettingsPanel(int petIndex);

    // Start-up: the box of a switch key (SettingKeys::AlwaysOnTop...) ticked or not, without its handler.
    void setSwitchTicked(std::string_view key, bool ticked);
    // Start-up: the size slider's position and the stored text its label shows, without storing.
    void setSizeSlider(int position, const QString &text);
    // Start-up: the horizon offset the label shows; the horizon slider itself stays where it is.
    void setHorizonText(const QString &text);
    void setSatietyText(const QString &text);
    void setMoodText(const QString &text);
    // The diary icon: the plain picture, or the one telling that a new page waits (its click opens it).
    void setDiaryPicture(bool newDiary);
    bool showsNewDiary() const { return m_newDiary; }
    // How the credits' links are opened; by default the desktop's browser.
    void setUrlOpener(std::function<bool(const std::string &url)> open) { m_openUrl = std::move(open); }

    int currentPage() const;
    bool watching() const;

public Q_SLOTS:
    // The music player's start has returned: the music icon can be clicked again.
    void musicPlayerReturned();

Q_SIGNALS:
    void alwaysOnTopChanged(bool onTop); // stored already; the main window follows
    void autostartToggled(bool on);      // stored already; ticked: create the autostart entry
    void guardToggled(bool on);          // start or stop the guard (which stores the switch itself)
    void cloneRequested();               // "分身+1": add a clone at the size slider's scale
    void removeClonesRequested();        // "清除分身": remove the clones (with the click sound)
    void customiseRequested();           // "桌宠DIY": open the customisation window
    void exitRequested();                // "退出桌宠": the panel's exit
    void restartRequested();             // "更改数据": restart the program
    void diaryRequested();               // the new-diary icon was clicked
    void musicRequested();               // start the music player; answer with musicPlayerReturned()

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the overlay's (0, 0) is on the desktop: the parent's, else the primary monitor's corner.
    QPoint overlayOrigin() const;
    void buildHeader();
    QWidget *buildAttributesPage();
    QWidget *buildDiaryPage();
    QWidget *buildSettingsPage();
    QWidget *buildAboutPage();
    void connectSwitches();
    void showPage(int page);
    void markPageButtons(int page);
    void sizeMoved(int position);
    void horizonMoved(int position);
    void diaryClicked();
    void musicClicked();

    AppContext &m_context;
    CloseWatcher *m_watcher;
    QStackedWidget *m_pages = nullptr;
    std::array<QPushButton *, 4> m_pageButtons{};
    QLabel *m_satiety = nullptr, *m_mood = nullptr;
    PictureBox *m_diary = nullptr, *m_music = nullptr;
    QCheckBox *m_hourlyChime = nullptr, *m_alwaysOnTop = nullptr, *m_autostart = nullptr;
    QCheckBox *m_hungerMode = nullptr, *m_punishMode = nullptr, *m_forceDelete = nullptr;
    QCheckBox *m_guard = nullptr, *m_customise = nullptr, *m_exit = nullptr;
    QSlider *m_size = nullptr, *m_horizon = nullptr;
    QLabel *m_sizeText = nullptr, *m_horizonText = nullptr;
    bool m_newDiary = false;
    std::function<bool(const std::string &url)> m_openUrl;
};
