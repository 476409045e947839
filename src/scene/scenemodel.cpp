/*
 * Holds the scene's pictures with their place, layer, scale, flip, angle and animation, and works
 * out what has to be drawn again when one changes. Setters change an object through redrawAround,
 * which adds its old and new area to m_dirty and calls the change callback, or leaves that to
 * endStep while a step is open. The drawing side calls advance to move animations on, takeDirty to
 * fetch the collected rectangles and paint to draw within a clip. One mutex, m_mutex, guards
 * objects, dirty list and mask cache; private helpers expect it to be held, and the callbacks run
 * under it too.
 */
#include "scene/scenemodel.h"

#include "scene/opaquemask.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <utility>

// ux and uy belong to the unrotated box, while move, x and y speak of the corner of the drawn box;
// drawnOffset converts between them. A 100x50 picture turned by 90 degrees is drawn 50x100, so its
// offset is (25, -25).
struct SceneModel::Object {
    int id = 0;
    long order = 0; // creation order: ties of layer draw the older object first
    int ux = 0, uy = 0; // top-left of the scaled, unrotated box; rotation keeps its centre
    bool visible = true;
    int layer = 0;
    std::shared_ptr<const Picture> picture;
    // Index into picture->frames. It must stay in range, as painting and hit tests use it
    // unchecked.
    int frame = 0;
    bool playing = false;
    int loopsLeft = 0; // 0 = endless
    // The first is added to frame 0 on every pass, the second to every frame.
    int firstExtraMs = 0, frameExtraMs = 0;
    // Clock time in milliseconds at which the current frame gives way to the next; it counts only
    // while playing.
    std::int64_t due = 0;
    // Bit 1 mirrors left to right, bit 2 top to bottom, so 3 does both.
    int flip = 0;
    int angle = 0;
    bool rotation = false;
    // Per mille of the natural size. The scaled size is cut to whole pixels: 33 pixels at 500 give
    // 16.
    int scaleX = 1000, scaleY = 1000;

    int naturalWidth() const { return picture ? picture->size.width() : 0; }
    int naturalHeight() const { return picture ? picture->size.height() : 0; }
    int scaledWidth() const { return static_cast<int>(std::int64_t(naturalWidth()) * scaleX / 1000); }
    int scaledHeight() const { return static_cast<int>(std::int64_t(naturalHeight()) * scaleY / 1000); }
    bool rotated() const { return rotation && angle % 360 != 0; }
    // Size of the upright box around the turned picture. 100x50 at 30 degrees gives 100 * 0.866 +
    // 50 * 0.5 = 111 by 100 * 0.5 + 50 * 0.866 = 93, cut to whole pixels.
    QSize drawnSize() const
    {
        const int w = scaledWidth(), h = scaledHeight();
        if (!rotated())
            return {w, h};
        const double radians = angle * M_PI / 180.0;
        // Rounded to a millionth first so that 90 degrees gives exactly the swapped size.
        const double c = std::round(std::abs(std::cos(radians)) * 1e6) / 1e6;
        const double s = std::round(std::abs(std::sin(radians)) * 1e6) / 1e6;
        return {static_cast<int>(w * c + h * s), static_cast<int>(w * s + h * c)};
    }
    // Offset from the unrotated box to the drawn box, so the centre stays where it is.
    QPoint drawnOffset() const
    {
        const QSize drawn = drawnSize();
        return {(scaledWidth() - drawn.width()) / 2, (scaledHeight() - drawn.height()) / 2};
    }
    // The extras may be negative, but the result is never below the minimum: 100 ms with an extra
    // of -90 gives 20, not 10. This also keeps the loop in stepObject moving forward.
    int delayOf(int index) const
    {
        int delay = picture->delaysMs[static_cast<size_t>(index)] + frameExtraMs;
        if (index == 0)
            delay += firstExtraMs;
        return std::max(delay, Picture::MinimumDelayMs);
    }
};

namespace {

// A monotonic clock, so setting the system time neither freezes an animation nor makes it race.
std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SceneModel::SceneModel() : SceneModel(steadyMs) {}

// The clock has to count milliseconds, since frame delays are added to its values.
SceneModel::SceneModel(Clock clock) : m_clock(std::move(clock)) {}

SceneModel::~SceneModel() = default;

// Call with m_mutex held; the pointer is good only until the object is deleted, so do not keep it
// past the lock.
SceneModel::Object *SceneModel::find(int id)
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second.get();
}

const SceneModel::Object *SceneModel::find(int id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second.get();
}

QRect SceneModel::drawnRect(const Object &object) const
{
    const QPoint offset = object.drawnOffset();
    return QRect(QPoint(object.ux + offset.x(), object.uy + offset.y()), object.drawnSize());
}

// The calls read backwards: a picture point is first taken relative to the picture's centre, then
// scaled and mirrored, then turned, then moved to the centre of the unrotated box. For an unscaled
// 100x50 picture at (10, 20), the centre (50, 25) lands on (60, 45) at any angle.
QTransform SceneModel::pictureToScene(const Object &object) const
{
    QTransform t;
    t.translate(object.ux + object.scaledWidth() / 2.0, object.uy + object.scaledHeight() / 2.0);
    if (object.rotated())
        t.rotate(object.angle);
    const double fx = (object.flip & 1) ? -1.0 : 1.0;
    const double fy = (object.flip & 2) ? -1.0 : 1.0;
    t.scale(fx * object.scaleX / 1000.0, fy * object.scaleY / 1000.0);
    t.translate(-object.naturalWidth() / 2.0, -object.naturalHeight() / 2.0);
    return t;
}

// An empty result means that there is nothing to redraw; markDirty drops it.
QRect SceneModel::areaOf(const Object &object) const
{
    if (!object.visible || !object.picture || object.picture->isEmpty())
        return {};
    // One pixel of margin for smoothed edges of scaled or rotated pictures.
    return drawnRect(object).adjusted(-1, -1, 1, 1);
}

void SceneModel::markDirty(const Object &object)
{
    markDirty(areaOf(object));
}

void SceneModel::markDirty(const QRect &r)
{
    if (r.isEmpty())
        return;
    // A step of a few pixels gives two rectangles that nearly coincide: one around both is hardly
    // larger and halves what the overlay has to sort out.
    if (!m_dirty.empty()) {
        QRect &last = m_dirty.back();
        const QRect both = last.united(r);
        const QRect common = last.intersected(r);
        // The area the two cover together, with the overlap counted once. Two 102x102 areas
        // shifted by (5, 5) cover 11399 pixels and one around both has 11449, within the extra
        // eighth, so they merge. Shifted by (60, 60) it is 19044 against 26244, and they stay
        // apart.
        const std::int64_t separate = std::int64_t(last.width()) * last.height() + std::int64_t(r.width()) * r.height()
                                      - std::int64_t(common.width()) * common.height();
        if (!common.isEmpty() && std::int64_t(both.width()) * both.height() <= separate + separate / 8) {
            last = both;
            return;
        }
    }
    m_dirty.push_back(r);
}

// Runs change on the object under the lock; change returns whether anything differs, and false
// means no redraw and no callback. It must not call the model's locking methods. An unknown id is
// ignored.
template <typename Change>
void SceneModel::redrawAround(int id, Change change)
{
    std::lock_guard lock(m_mutex);
    Object *object = find(id);
    if (!object)
        return;
    // A hidden object covers nothing: one being shown is redrawn where it comes, one being hidden
    // where it was.
    const QRect before = areaOf(*object);
    if (!change(*object))
        return;
    // The old area has to be taken before the change and is added right before the new one,
    // because markDirty merges only with the last rectangle.
    markDirty(before);
    markDirty(*object);
    notify();
}

// Runs a change of size and shifts ux and uy so that the drawn top-left corner stays put. A 100x50
// picture at 90 degrees halved in scale goes from offset (25, -25) to (12, -12), so ux grows by 13
// and uy shrinks by 13. Unrotated objects have no offset and are not shifted.
template <typename Change>
void SceneModel::keepingCorner(Object &object, Change change)
{
    const QPoint oldOffset = object.drawnOffset();
    change();
    const QPoint offset = object.drawnOffset();
    object.ux += oldOffset.x() - offset.x();
    object.uy += oldOffset.y() - offset.y();
}

// Call with m_mutex held. The callback runs inside that lock, so it should only pass the news on
// and leave reading the model for later.
void SceneModel::notify()
{
    if (m_stepDepth > 0)
        m_stepChanged = true; // told once, when the step ends
    else if (m_changed)
        m_changed();
}

// Steps may nest: only the endStep that matches the outermost beginStep reports the changes.
void SceneModel::beginStep()
{
    std::lock_guard lock(m_mutex);
    ++m_stepDepth;
}

void SceneModel::endStep()
{
    std::lock_guard lock(m_mutex);
    // An endStep without a beginStep is ignored, so the depth never drops below zero.
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    // A step that changed nothing (resting pets) wakes no one: the view's clock shows the frames when
    // they are due, instead of a wake-up every step.
    if (!m_stepChanged)
        return;
    m_stepChanged = false;
    // The step callback takes the place of the change callback here; without one, the change
    // callback is told.
    if (m_stepped)
        m_stepped();
    else if (m_changed)
        m_changed();
}

void SceneModel::setChangeCallback(std::function<void()> callback)
{
    // Callbacks are called under this lock, so no other thread is still inside the old one when it
    // is replaced.
    std::lock_guard lock(m_mutex);
    m_changed = std::move(callback);
}

void SceneModel::setStepCallback(std::function<void()> callback)
{
    std::lock_guard lock(m_mutex);
    m_stepped = std::move(callback);
}

// A new object has no picture yet, so there is nothing to redraw and no callback is called.
int SceneModel::createObject(int x, int y, bool visible)
{
    std::lock_guard lock(m_mutex);
    auto object = std::make_unique<Object>();
    object->id = m_nextId++;
    object->order = object->id;
    object->ux = x;
    object->uy = y;
    object->visible = visible;
    const int id = object->id;
    m_objects.emplace(id, std::move(object));
    return id;
}

void SceneModel::deleteObject(int id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return;
    // Must come before the erase, as the area is worked out from the object.
    markDirty(*it->second);
    m_objects.erase(it);
    notify();
    // Mask keys hold their picture, so the masks have to go first or the cache would still count
    // it as used.
    dropMasksOfUnshownPictures();
    m_pictures.forgetUnused();
}

void SceneModel::setPicture(int id, std::string_view imageBytes)
{
    // Decoding happens outside the model's lock: painting and the other threads go on meanwhile.
    auto picture = m_pictures.get(imageBytes);
    redrawAround(id, [&](Object &object) {
        keepingCorner(object, [&] {
            // An undecodable picture is stored as none, so a picture held by an object always has
            // at least one frame; nextFrame divides by that count.
            object.picture = picture->isEmpty() ? nullptr : picture;
            // The new picture may have fewer frames, so the old index cannot stay. The animation
            // rests until play is called.
            object.frame = 0;
            object.playing = false;
        });
        return true;
    });
    // This reference would otherwise count as a user and keep an unshown picture in the cache.
    picture.reset();
    // A picture no object shows any more is not kept: the next object to show it decodes it again.
    {
        std::lock_guard lock(m_mutex);
        dropMasksOfUnshownPictures();
    }
    m_pictures.forgetUnused();
}

void SceneModel::setLayer(int id, int layer)
{
    // exchange stores the new value and returns the old one, so setting the same value again
    // causes no redraw.
    redrawAround(id, [&](Object &object) { return std::exchange(object.layer, layer) != layer; });
}

void SceneModel::setVisible(int id, bool visible)
{
    redrawAround(id, [&](Object &object) { return std::exchange(object.visible, visible) != visible; });
}

// x and y are the wanted corner of the drawn box. With an offset of (25, -25), moving to (10, 10)
// stores ux -15 and uy 35. A move to the same place reports no change, so a resting object does
// not mark its step as changed.
void SceneModel::move(int id, int x, int y)
{
    redrawAround(id, [&](Object &object) {
        const QPoint offset = object.drawnOffset();
        const QPoint corner(x - offset.x(), y - offset.y());
        if (object.ux == corner.x() && object.uy == corner.y())
            return false;
        object.ux = corner.x();
        object.uy = corner.y();
        return true;
    });
}

int SceneModel::x(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->ux + object->drawnOffset().x() : 0;
}

int SceneModel::y(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->uy + object->drawnOffset().y() : 0;
}

int SceneModel::width(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->drawnSize().width() : 0;
}

int SceneModel::height(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->drawnSize().height() : 0;
}

// ux and uy stay, so the picture turns about its centre and the values of x and y change. While
// rotation is disabled the angle is only remembered.
void SceneModel::setAngle(int id, int degrees)
{
    redrawAround(id, [&](Object &object) { return std::exchange(object.angle, degrees) != degrees; });
}

void SceneModel::enableRotation(int id, bool enabled)
{
    redrawAround(id, [&](Object &object) { return std::exchange(object.rotation, enabled) != enabled; });
}

// A value of zero or less leaves that direction as it is. The drawn corner stays in place, unlike
// in setAngle.
void SceneModel::setScale(int id, int xPerMille, int yPerMille)
{
    redrawAround(id, [&](Object &object) {
        keepingCorner(object, [&] {
            if (xPerMille > 0)
                object.scaleX = xPerMille;
            if (yPerMille > 0)
                object.scaleY = yPerMille;
        });
        return true;
    });
}

// Restarts from frame 0; loops of zero or less play endlessly. Does nothing for an object without
// a picture.
void SceneModel::play(int id, int loops, int firstFrameExtraDelayMs, int frameExtraDelayMs)
{
    const std::int64_t now = m_clock();
    std::lock_guard lock(m_mutex);
    Object *object = find(id);
    if (!object || !object->picture)
        return;
    if (object->frame != 0)
        markDirty(*object);
    object->frame = 0;
    object->loopsLeft = std::max(loops, 0);
    object->firstExtraMs = firstFrameExtraDelayMs;
    object->frameExtraMs = frameExtraDelayMs;
    // A single frame never counts as playing, so advance passes over it.
    object->playing = object->picture->frames.size() > 1;
    object->due = now + object->delayOf(0);
    // Told even when no area changed, because advance now has another due time to return.
    notify();
}

// Steps by hand, wrapping after the last frame; the due time and the loops left are not touched.
void SceneModel::nextFrame(int id)
{
    std::lock_guard lock(m_mutex);
    Object *object = find(id);
    if (!object || !object->picture)
        return;
    object->frame = (object->frame + 1) % static_cast<int>(object->picture->frames.size());
    markDirty(*object);
    notify();
}

void SceneModel::setFlip(int id, int mode)
{
    if (mode < 0 || mode > 3)
        return;
    redrawAround(id, [&](Object &object) { return std::exchange(object.flip, mode) != mode; });
}

void SceneModel::redrawArea(int x, int y, int width, int height)
{
    std::lock_guard lock(m_mutex);
    m_dirty.emplace_back(x, y, width, height);
    notify();
}

// The object must be playing, which implies that it has a picture. However many frames are passed
// over, the area is marked once.
void SceneModel::stepObject(Object &object, std::int64_t now)
{
    const int count = static_cast<int>(object.picture->frames.size());
    // After a long stall (a suspended machine) carry on from now instead of replaying every frame.
    if (now - object.due > 10000)
        object.due = now;
    const int before = object.frame;
    // Catches up on missed frames. With delays of 100 ms, due at 1000 and now 1250, it moves three
    // frames and leaves due at 1300. Adding to due instead of starting from now keeps late calls
    // from slowing the animation.
    while (object.playing && object.due <= now) {
        int next = object.frame + 1;
        if (next == count) {
            // Counted at the end of a pass: a value of 1 stops on the last frame of this pass,
            // while 0 skips the countdown and goes on forever.
            if (object.loopsLeft > 0 && --object.loopsLeft == 0) {
                object.playing = false; // the last pass ends on its last frame
                break;
            }
            next = 0;
        }
        object.frame = next;
        object.due += object.delayOf(next);
    }
    if (object.frame != before)
        markDirty(object);
}

// Shows frames that fall due within the next lookaheadMs already now. Returns the earliest coming
// due time on the model's clock, or -1 when nothing plays. It calls no callback: the caller
// fetches the changed areas with takeDirty.
std::int64_t SceneModel::advance(int lookaheadMs)
{
    const std::int64_t now = m_clock() + lookaheadMs;
    std::lock_guard lock(m_mutex);
    std::int64_t nextDue = -1;
    for (auto &[id, object] : m_objects) {
        if (!object->playing)
            continue;
        stepObject(*object, now);
        if (object->playing && (nextDue < 0 || object->due < nextDue))
            nextDue = object->due;
    }
    return nextDue;
}

std::vector<QRect> SceneModel::takeDirty()
{
    std::lock_guard lock(m_mutex);
    std::vector<QRect> dirty;
    dirty.swap(m_dirty);
    return dirty;
}

void SceneModel::paint(QPainter &painter, const QRect &clip) const
{
    std::lock_guard lock(m_mutex);
    std::vector<const Object *> shown;
    for (const auto &[id, object] : m_objects)
        if (object->visible && object->picture && drawnRect(*object).adjusted(-1, -1, 1, 1).intersects(clip))
            shown.push_back(object.get());
    // The sort is stable, so objects of one layer keep the order in which m_objects gives them.
    std::stable_sort(shown.begin(), shown.end(), [](const Object *a, const Object *b) { return a->layer < b->layer; });
    const QTransform base = painter.transform();
    for (const Object *object : shown) {
        const QImage &frame = object->picture->frames[static_cast<size_t>(object->frame)];
        // An unchanged picture is copied pixel for pixel; without rotation its drawn corner is ux,
        // uy itself.
        if (!object->rotated() && object->scaleX == 1000 && object->scaleY == 1000 && object->flip == 0) {
            painter.drawImage(QPoint(object->ux, object->uy), frame);
            continue;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(pictureToScene(*object) * base);
        painter.drawImage(QPoint(0, 0), frame);
        // The next object may take the plain path above, which draws in scene coordinates and
        // needs the base transform.
        painter.setTransform(base);
    }
}

int SceneModel::objectAt(QPoint p) const
{
    std::lock_guard lock(m_mutex);
    const Object *best = nullptr;
    for (const auto &[id, object] : m_objects) {
        if (!object->visible || !object->picture || !drawnRect(*object).contains(p))
            continue;
        // Skips what lies below the best hit before the costlier pixel test; within a layer the
        // newer object wins.
        if (best && (object->layer < best->layer || (object->layer == best->layer && object->order < best->order)))
            continue;
        bool ok = false;
        // Tests the centre of the pixel. In a mirrored picture 10 pixels wide at 0, point 0 maps
        // to 9.5 and so to column 9; without the half it would map to 10, outside the picture.
        const QPointF local = pictureToScene(*object).inverted(&ok).map(QPointF(p) + QPointF(0.5, 0.5));
        // floor and not a plain cast, which would turn -0.5 into column 0 and count a point just
        // outside as a hit.
        const int px = static_cast<int>(std::floor(local.x())), py = static_cast<int>(std::floor(local.y()));
        const QImage &frame = object->picture->frames[static_cast<size_t>(object->frame)];
        if (ok && frame.valid(px, py) && qAlpha(frame.pixel(px, py)) >= OpaqueAlpha)
            best = object.get();
    }
    return best ? best->id : 0;
}

// The position is not part of the key: a mask is relative to the drawn box, so moving an object
// reuses it. The tile size is not either, so asking for another size replaces the stored mask. The
// reference holds only until the cache changes; use it before the next call.
const OpaqueMask &SceneModel::mask(const Object &object, int tileSize) const
{
    const MaskKey key{object.picture, object.frame, object.flip, object.scaleX, object.scaleY,
                      object.rotated() ? object.angle % 360 : 0};
    auto it = m_masks.find(key);
    if (it != m_masks.end() && it->second.tileSize == tileSize)
        return it->second;
    if (m_masks.size() > 4096)
        m_masks.clear(); // rotations in flight make many keys; start over rather than grow
    const QRect drawn = drawnRect(object);
    QImage image(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        painter.setTransform(pictureToScene(object) * QTransform::fromTranslate(-drawn.x(), -drawn.y()));
        painter.drawImage(QPoint(0, 0), object.picture->frames[static_cast<size_t>(object.frame)]);
    }
    OpaqueMask mask = MakeOpaqueMask(image, tileSize);
    return m_masks.insert_or_assign(key, std::move(mask)).first->second;
}

// Hidden objects count as users as well, so their masks are there when they are shown again.
void SceneModel::dropMasksOfUnshownPictures() const
{
    std::set<const Picture *> shown;
    for (const auto &[id, object] : m_objects)
        shown.insert(object->picture.get());
    std::erase_if(m_masks, [&shown](const auto &entry) { return !shown.contains(entry.first.picture.get()); });
}

// Appends to the given lists without clearing them.
void SceneModel::opaqueAreas(int tileSize, std::vector<QRect> &tiles, std::vector<QRect> *bounding,
                             std::vector<std::size_t> *boundingEnds) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[id, object] : m_objects) {
        const QRect drawn = object->visible && object->picture ? drawnRect(*object) : QRect();
        if (!drawn.isEmpty()) {
            const OpaqueMask &m = mask(*object, tileSize);
            for (const QRect &r : m.tiles)
                tiles.push_back(r.translated(drawn.topLeft()));
            if (bounding)
                for (const QRect &r : m.exact)
                    bounding->push_back(r.translated(drawn.topLeft()));
        }
        // Every object gets an entry, even a hidden one, so entries match objects by position.
        // Starting from empty lists, objects with 3, 0 and 2 rectangles give 3, 3, 5.
        if (bounding && boundingEnds)
            boundingEnds->push_back(bounding->size());
    }
}

std::vector<QRect> SceneModel::paintedAreas() const
{
    std::lock_guard lock(m_mutex);
    std::vector<QRect> areas;
    for (const auto &[id, object] : m_objects)
        if (const QRect area = areaOf(*object); !area.isEmpty())
            areas.push_back(area);
    return areas;
}

int SceneModel::objectCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_objects.size());
}

int SceneModel::currentFrame(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->frame : 0;
}

int SceneModel::frameCount(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object && object->picture ? static_cast<int>(object->picture->frames.size()) : 0;
}

bool SceneModel::isPlaying(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object && object->playing;
}

// The object's own flag: true even when it has no picture and so shows nothing.
bool SceneModel::isVisible(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object && object->visible;
}

int SceneModel::flip(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->flip : 0;
}

int SceneModel::layer(int id) const
{
    std::lock_guard lock(m_mutex);
    const Object *object = find(id);
    return object ? object->layer : 0;
}
