#pragma once

#include "scene/opaquemask.h"
#include "scene/picture.h"
#include "core/scene.h"

#include <QPoint>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;

// The scene's objects, thread-safe: every Scene operation takes only the model's own mutex, so a
// worker never waits for the window thread. The overlay widget reads the model on the window
// thread: it advances the one animation clock, takes the dirty rectangles, paints and hit-tests.
class SceneModel : public Scene {
public:
    // Milliseconds of a monotonic clock; tests pass a manual one.
    using Clock = std::function<std::int64_t()>;

    SceneModel();
    explicit SceneModel(Clock clock);
    ~SceneModel() override;

    int createObject(int x, int y, bool visible) override;
    void deleteObject(int id) override;
    void setPicture(int id, std::string_view imageBytes) override;
    void setLayer(int id, int layer) override;
    void setVisible(int id, bool visible) override;
    void move(int id, int x, int y) override;
    int x(int id) const override;
    int y(int id) const override;
    int width(int id) const override;
    int height(int id) const override;
    void setAngle(int id, int degrees) override;
    void enableRotation(int id, bool enabled) override;
    void setScale(int id, int xPerMille, int yPerMille) override;
    void play(int id, int loops, int firstFrameExtraDelayMs, int frameExtraDelayMs) override;
    void nextFrame(int id) override;
    void setFlip(int id, int mode) override;
    void redrawArea(int x, int y, int width, int height) override;
    void beginStep() override;
    void endStep() override;

    // Called (from whichever thread changed the model, with the model locked) whenever there is
    // something new to paint. It must only post work, never block or call back into the model.
    void setChangeCallback(std::function<void()> callback);
    // Called instead, once, when a step ends (see Scene::beginStep) after changes: the step's wake-up
    // is also the animation's. A step without changes is not reported, whatever plays (the animation
    // clock wakes for due frames on its own). Changes during a step do not call the change callback.
    // Without a step callback the change callback is called.
    void setStepCallback(std::function<void()> callback);

    // The animation clock: steps every playing object whose frame is due at the model clock's now, or
    // within lookaheadMs of it (so frames due soon are painted with the changes of now). Returns the
    // clock time of the next due frame, or -1 when nothing plays.
    std::int64_t advance(int lookaheadMs = 0);
    std::int64_t now() const { return m_clock(); }

    // Areas changed since the last call, in scene pixels; emptied by the call.
    std::vector<QRect> takeDirty();

    // Paints the visible objects that intersect clip, lowest layer first.
    void paint(QPainter &painter, const QRect &clip) const;

    // Topmost visible object with an opaque pixel (alpha at least half) at p; 0 when none.
    int objectAt(QPoint p) const;

    // Opaque areas of the visible objects: coarse tiles of tileSize (for input) and, when bounding is
    // given, the exact opaque pixels as rectangles (for a bounding shape). Masks are cached per frame.
    // With boundingEnds, where each object's rectangles end in bounding, for every object (hidden ones
    // too: the same objects come in the same order each time).
    void opaqueAreas(int tileSize, std::vector<QRect> &tiles, std::vector<QRect> *bounding,
                     std::vector<std::size_t> *boundingEnds = nullptr) const;
    // The area each visible object paints (as a change marks it dirty).
    std::vector<QRect> paintedAreas() const;

    // Read-outs for tests and tools.
    int objectCount() const;
    int currentFrame(int id) const;
    int frameCount(int id) const;
    bool isPlaying(int id) const;
    bool isVisible(int id) const;
    int flip(int id) const;
    int layer(int id) const;
    size_t pictureCount() const { return m_pictures.size(); }
    // Grows each time a picture no object shows any more is let go.
    size_t droppedPictureCount() const { return m_pictures.droppedCount(); }

private:
    struct Object;
    // Keyed by the picture itself, held: a picture's address cannot be reused by another while its
    // masks are cached.
    struct MaskKey {
        std::shared_ptr<const Picture> picture;
        int frame, flip, scaleX, scaleY, angle;
        auto operator<=>(const MaskKey &) const = default;
    };

    Object *find(int id);
    const Object *find(int id) const;
    // The area the object covers on the screen, empty when it shows nothing.
    QRect areaOf(const Object &object) const;
    void markDirty(const Object &object);
    void markDirty(const QRect &area);
    void notify();
    // Applies change to the object under the lock. When it reports a change, the area the object
    // covered before and the one it covers after are redrawn.
    template <typename Change>
    void redrawAround(int id, Change change);
    // Changes the object's drawn size keeping its top-left corner where it is.
    template <typename Change>
    static void keepingCorner(Object &object, Change change);
    QRect drawnRect(const Object &object) const;
    QTransform pictureToScene(const Object &object) const;
    const OpaqueMask &mask(const Object &object, int tileSize) const;
    // Under the lock: forgets the masks of pictures that no object shows, which hold those pictures.
    void dropMasksOfUnshownPictures() const;
    void stepObject(Object &object, std::int64_t now);

    Clock m_clock;
    PictureCache m_pictures;
    mutable std::mutex m_mutex;
    std::map<int, std::unique_ptr<Object>> m_objects;
    int m_nextId = 1;
    std::vector<QRect> m_dirty;
    std::function<void()> m_changed;
    std::function<void()> m_stepped;
    int m_stepDepth = 0;       // steps under way (nested or from several threads)
    bool m_stepChanged = false; // something changed during the steps under way
    mutable std::map<MaskKey, OpaqueMask> m_masks;
};
