#pragma once

#include "behaviour/behaviour.h"
#include "core/diarystate.h"
#include "platform/gui/filedropreceiver.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AppContext;
class BowlWidget;
class ClockTimer;
class ClockWidget;
class DiaryFrame;
class FullScreenHiding;
class HelpWindow;
class MonitorOverlays;
class SystemCursorConfiner;
class CustomiseWindow;
class OverlayUi;
class PetInteraction;
class QLabel;
class QtSoundPlayer;
class SceneListener;
class SceneModel;
class SceneView;
class SerialWorker;
class SettingsPanel;
class TrayIcon;

// What the creation handler may do differently in tests; the defaults are the program's.
struct MainWindowOptions {
    // How long the first start, which opens the help page, waits before the pet appears.
    int tutorialWaitMs = 20000;
    // Opens the help page's file URL in a browser and says whether it could (false: the program's own
    // help window shows it). Empty: the user's browser (DesktopServices::openLocalPage).
    std::function<bool(const std::string &url)> openUrl;
    bool startBehaviour = true;                          // let the pets live (their ticks run)
    int clones = 0;                                      // clones created with the main pet
    bool trayIcon = true;                                // put the pet's face in the notification area
};

// The window that carries the pets: frameless, without a taskbar entry, covering the primary screen,
// see-through and click-through wherever nothing is drawn. Its constructor runs the creation handler
// (the second half of start-up); on a first start the part after the tutorial wait runs later, from the
// event loop. The pets' ticks run on the window thread, driven by the overlay's scene clock; the
// destructor stops them and joins the file disposal worker before the scene goes away.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context, MainWindowOptions options = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Brings the window forward for a second copy of the program: shown, restored and kept on top.
    void raiseForSecondCopy();

    // Receives the scene's mouse events and the arrow keys of the scene and the window, in place of
    // the pets' own handling (tests listen here). Not owned; nullptr restores the pets' handling.
    void setSceneListener(SceneListener *listener);

    // The creation handler's steps done so far, by name, in order (for tests and diagnostics).
    const std::vector<std::string> &creationSteps() const { return m_steps; }
    bool creationFinished() const { return m_finished; }

    SceneModel &sceneModel() { return *m_model; }
    SceneView *sceneView() const { return m_view; }
    BowlWidget *bowl() const { return m_bowl; }
    QLabel *diaryEnd() const { return m_diaryEnd; }
    OverlayUi *overlayUi() const { return m_ui.get(); }
    DiaryFrame *diaryFrame() const { return m_diaryFrame; }
    ClockWidget *clockWidget() const { return m_clockWidget; }
    ClockTimer *clockTimer() const { return m_clockTimer.get(); }
    DiaryState &diary() { return m_diary; }
    // The settings panel once it was first opened, else nullptr.
    SettingsPanel *settingsPanel() const { return m_panel; }
    // The customisation window while it is open, else nullptr.
    CustomiseWindow *customiseWindow() const;
    TrayIcon *trayIcon() const { return m_tray.get(); }

    // Opens the customisation window (a new one each time; an open one is brought forward instead).
    void openCustomiseWindow();
    // Opens the help page in the user's language: in the browser, or, when none can show it, in the
    // program's own help window. onOwnWindow runs when the own window is used.
    void openHelp(std::function<void()> onOwnWindow = {});
    // The program's own help window while it is open, else nullptr.
    HelpWindow *helpWindow() const;
    // The "全屏隐藏" switch and its state; the tray's checkable entry calls setEnabled.
    FullScreenHiding *fullScreenHiding() const { return m_fullScreenHiding.get(); }
    // The "所有屏幕" switch and the windows of the further monitors.
    MonitorOverlays *monitorOverlays() const { return m_monitors.get(); }

    // Fills the diary frame with the newest entry and shows it (the settings panel's new-diary picture
    // opens the diary this way).
    void OpenDiary();

    // The bowl's drop handler: appends one dropped path to the EatQueue.
    void dropOnBowl(const std::string &path);

Q_SIGNALS:
    // The creation handler has run to its end (after the tutorial wait on a first start).
    void created();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // The overlay closed (by the window manager, say) ends the program normally.
    void closeEvent(QCloseEvent *event) override;
    // Counts the overlay's paints (for the page hand-back) and pauses its checks while it is hidden.
    bool event(QEvent *event) override;

private:
    void creationHandler();
    void finishCreation();
    void step(const char *name) { m_steps.emplace_back(name); }
    void loadSettingsPanel();
    // The settings panel, made the first time it is asked for with the values the start found.
    SettingsPanel *panel();
    void applySwitches();
    void placeOnGround();
    // paintedNext: what the overlay paints right after (logical pixels of this window).
    void updateShapes(const QRegion &paintedNext = {});
    void checkCompositing();
    void followScreens();
    void coverScreen();
    void releaseBlankPages();
    void showHelpWindow(bool chinese);
    // The first start's word to the user while it waits (source text of the pet's lines).
    void firstStartBalloon(const char *text);

    AppContext &m_context;
    MainWindowOptions m_options;
    std::unique_ptr<SceneModel> m_model;
    std::unique_ptr<QtSoundPlayer> m_sounds;
    std::unique_ptr<SystemCursorConfiner> m_cursor; // holds the pointer during a punishment flight
    SceneView *m_view = nullptr;
    BowlWidget *m_bowl = nullptr;
    QLabel *m_diaryEnd = nullptr;
    QPixmap m_diaryEndPicture; // the one it shows
    DiaryState m_diary;
    DiaryFrame *m_diaryFrame = nullptr;
    ClockWidget *m_clockWidget = nullptr;
    std::unique_ptr<ClockTimer> m_clockTimer;
    std::unique_ptr<OverlayUi> m_ui;
    SettingsPanel *m_panel = nullptr;
    // What the start sets on the panel, kept for when it is made.
    struct PanelStart {
        int sizeSlider = 0;
        QString sizeText, horizonText;
        std::vector<std::pair<std::string, bool>> switches;
    } m_panelStart;
    QPointer<CustomiseWindow> m_customise;
    QPointer<HelpWindow> m_help;
    std::unique_ptr<TrayIcon> m_tray;
    FileDropReceiver m_bowlDrop;
    std::unique_ptr<PetInteraction> m_interaction; // picking up, dragging, the panel, the bowl's keys
    std::unique_ptr<FullScreenHiding> m_fullScreenHiding;
    BehaviourPace m_pace;                         // the pets' ticks, run by the scene view's clock
    std::unique_ptr<SerialWorker> m_fileDisposal; // eaten files to the trash, off the window thread
    std::unique_ptr<MonitorOverlays> m_monitors; // goes before the model its windows show
    SceneListener *m_listener = nullptr;
    std::vector<std::string> m_steps;
    bool m_finished = false;

    // The window's shape follows what is shown once the creation handler has placed everything.
    bool m_shaped = false;
    bool m_composited = true;
    QTimer m_compositorCheck;
    QTimer m_blankPages; // gives back the empty part of the back buffer, once after paints
    QTimer m_droppedPictures; // gives back the heap soon after a pet's picture was let go
    size_t m_droppedPictureCount = 0;
    std::vector<QRect> m_inputShape, m_boundingShape;
    std::vector<std::size_t> m_boundingEnds; // where each picture's rectangles end in m_boundingShape
    std::vector<QRect> m_covered; // by the widgets, the last told to the scene view
    std::map<qint64, std::vector<QRect>> m_pictureMasks; // opaque rectangles by QPixmap::cacheKey
};
