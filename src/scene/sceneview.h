#pragma once

#include "core/scene.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OverlaySurface;
class SceneModel;

// The overlay widget that shows a SceneModel: paints only the areas that changed, runs the one
// animation clock for all objects and reports mouse and keyboard events to a SceneListener, with the
// object under the cursor found on the pictures' opaque pixels. Lives on the window thread; the model
// may be changed from any thread meanwhile.
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QScreen;

class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(SceneModel &model, QWidget *parent = nullptr);
    // A view of the part of the scene from origin (scene pixels) on, beside the one above: it has no
    // clock of its own and is told the changes that one takes from the model (showChanges). Its events
    // report scene pixels.
    SceneView(SceneModel &model, QPoint origin, QWidget *parent);
    ~SceneView() override;

    QPoint origin() const { return m_origin; }
    // Repaints what of the changed areas (scene pixels) this view shows.
    void showChanges(const std::vector<QRect> &dirty);

    // Receives the events; nullptr (the default) drops them. Not owned.
    void setListener(SceneListener *listener) { m_listener = listener; }

    // The scene's key for a Qt key: the four arrows; nothing for any other key.
    static std::optional<SceneKey> sceneKey(int qtKey);
    // Hands a key press or release to listener as a scene key; auto-repeated releases are dropped, so
    // a held key ends with its real release. Returns false when the key is not one the scene reports
    // (or there is no listener), leaving the event to the widget.
    static bool forwardKey(const QKeyEvent *event, SceneListener *listener);

    // While ready() says no (the window system is still busy with the last picture), changes wait and
    // are painted together once it says yes; the animation clock goes on meanwhile. Empty: always ready.
    void setPaintGate(std::function<bool()> ready) { m_paintGate = std::move(ready); }

    // The step of whatever moves the objects, run first at every wake-up of the clock (window thread):
    // it returns in how many milliseconds it wants the next wake-up, or a negative number for none until
    // wake(). The clock then wakes for the earlier of that and the next frame due, so a step, its frames
    // and its paint take one wake-up. Only one view of a model should have one.
    void setStepper(std::function<std::int64_t()> step) { m_stepper = std::move(step); }
    // The stepper is to run again soon (something it waits for changed). Any thread; does nothing when
    // called by the stepper itself (its answer is taken right after).
    void wake();

    // Areas of the view (logical pixels) that other widgets of its window cover and that stay theirs
    // on top of the scene.
    void setCovered(const QRegion &area);
    // Pictures of other widgets of its window (the view's logical pixels), drawn over the scene where the
    // view draws itself: a picture with soft edges shows the pets behind it without the toolkit painting
    // it again at every step. Without a surface of its own the widgets paint themselves.
    struct PictureOnTop {
        QPoint at;
        QPixmap pixmap;
    };
    void setPicturesOnTop(std::vector<PictureOnTop> pictures);
    // Whether the view draws itself on the screen (see OverlaySurface) rather than through the toolkit.
    bool drawsItself() const { return m_surface != nullptr; }
    // Gives back memory its own drawing kept beyond what its last paint needed.
    void releaseSpareMemory();

    // Repaints and steps animations now instead of at the next queued turn (for tests and benchmarks).
    // While the view is hidden its clock stands still: nothing is painted or stepped until it is shown.
    void flush();

Q_SIGNALS:
    // region (logical pixels) is about to be repainted, in this turn of the event loop: the opaque areas
    // may have changed.
    void repainted(const QRegion &region);
    // The changed areas (scene pixels) taken from the model in this turn, for the other views of it.
    void changesTaken(const std::vector<QRect> &dirty);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void scheduleFlush();
    void flushOnce();
    // The surface, made at the first paint with the window shown, following the view's size.
    void followSurface();
    // Shows region: painted into the surface and sent, with what the window system asked for again;
    // or, without a surface, through the toolkit.
    void showRegion(const QRegion &region);
    void paintScene(QPainter &painter, const QRect &rect);
    // Where the view draws anything: the objects' areas and the pictures on top.
    QRegion drawnArea() const;
    void showExposed();
    void stepEnded();
    void wakeWithin(int ms);
    void wakeIn(std::int64_t ms);
    bool inOwnStep() const;
    void hover(QPoint scenePos);
    QPoint scenePoint(const QMouseEvent *event) const;

    SceneModel &m_model;
    QPoint m_origin;
    bool m_leading = true; // runs the clock and takes the changes
    SceneListener *m_listener = nullptr;
    QTimer m_animation; // the one clock of every animated object, also waking for changes
    std::atomic<bool> m_flushQueued{false};
    std::atomic<bool> m_stepQueued{false};
    QElapsedTimer m_sinceStep; // since the last behaviour step was shown; invalid before the first
    std::function<bool()> m_paintGate;
    std::function<std::int64_t()> m_stepper;
    bool m_stepping = false; // the stepper runs (window thread only)
    int m_hoverId = 0;
    int m_pressedId = 0;
    const QScreen *m_pointerScreen = nullptr; // under the last move; only compared
    std::unique_ptr<OverlaySurface> m_surface;
    bool m_surfaceTried = false;
    bool m_surfaceNew = false; // all of it is to be painted
    // Moved, resized or on another screen since the surface last followed: its place and device pixel
    // ratio are asked only then, not at every paint.
    bool m_surfaceMoved = true;
    WId m_surfaceWindow = 0; // the top-level window it followed into
    bool m_inFlush = false;
    QRegion m_covered;
    std::vector<PictureOnTop> m_onTop;
};
