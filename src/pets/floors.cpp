/*
 * Turns monitor rectangles into ground lines, walking limits and fallback places for a pet's
 * rectangle. A Floors value is filled once by single or of, and the queries only read it. The
 * ground and both walking limits start from the monitor that monitorOf picks, and the limits then
 * spread from neighbour to neighbour. SetFloors replaces the shared value under a lock and
 * CurrentFloors hands out a copy, so a caller's answers stay consistent with each other while it
 * keeps that copy.
 */
#include "pets/floors.h"

#include "core/appcontext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
// A floor this much higher than a walking pet's feet still counts as level.
constexpr int StepTolerance = 2;
} // namespace

Floors Floors::single(int width, int height, int ground)
{
    Floors floors;
    const FloorRect whole{0, 0, width, height};
    floors.m_monitors[0] = FloorMonitor{whole, whole, 1};
    floors.m_grounds[0] = ground;
    floors.m_count = 1;
    return floors;
}

Floors Floors::of(const FloorMonitor *monitors, int count, int horizonOffset)
{
    Floors floors;
    // Monitors past the limit are dropped from the end, so the primary at index 0 stays; a
    // negative count gives an empty value.
    floors.m_count = std::clamp(count, 0, MaxMonitors);
    if (floors.m_count == 0)
        return floors;
    const FloorMonitor &primary = monitors[0];
    const int primaryPanel = std::max(0, primary.area.bottom() - primary.available.bottom());
    // With a primary bottom of 1080, its available bottom at 1040 and an offset of 60, the panel
    // is 40 and the lift 20: the primary's ground is 1020, and a monitor whose available bottom is
    // 1000 gets 980.
    const int lift = std::max(0, horizonOffset - primaryPanel);
    for (int i = 0; i < floors.m_count; ++i) {
        const FloorMonitor &m = monitors[i];
        floors.m_monitors[static_cast<size_t>(i)] = m;
        floors.m_grounds[static_cast<size_t>(i)] =
            i == 0 ? m.area.bottom() - horizonOffset : std::max(m.available.top, m.available.bottom() - lift);
    }
    return floors;
}

FloorRect Floors::bounds() const
{
    // With no monitor the starting extremes below would remain and right - left would overflow.
    if (m_count == 0)
        return {};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < m_count; ++i) {
        const FloorRect &a = monitor(i).area;
        left = std::min(left, a.left);
        top = std::min(top, a.top);
        right = std::max(right, a.right());
        bottom = std::max(bottom, a.bottom());
    }
    return {left, top, right - left, bottom - top};
}

int Floors::monitorAt(int x, int y) const
{
    for (int i = 0; i < m_count; ++i)
        if (monitor(i).area.contains(x, y))
            return i;
    return -1;
}

int Floors::nearestMonitor(int x, int y) const
{
    int best = 0;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < m_count; ++i) {
        const FloorRect &a = monitor(i).area;
        // The right and bottom edges are exclusive, so a point exactly on one is already 1 away,
        // hence the + 1. Inside the span the distance is 0.
        const long long dx = x < a.left ? a.left - x : x >= a.right() ? x - a.right() + 1 : 0;
        const long long dy = y < a.top ? a.top - y : y >= a.bottom() ? y - a.bottom() + 1 : 0;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = i;
        }
    }
    return best;
}

int Floors::monitorOf(const FloorRect &r) const
{
    // Index 0 can be read even when the count is 0, as the arrays have a fixed size.
    if (m_count <= 1)
        return 0;
    const int centreX = r.left + r.width / 2;
    // The bottom edge is exclusive, so the pet's last row is one above it; without the - 1 a pet
    // standing on a monitor's very bottom would be looked up on the one below.
    if (const int under = monitorAt(centreX, r.bottom() - 1); under >= 0)
        return under;
    const int centreY = r.top + r.height / 2;
    if (const int middle = monitorAt(centreX, centreY); middle >= 0)
        return middle;
    return nearestMonitor(centreX, centreY);
}

// The edges must meet exactly. For feet at 1000 a neighbouring ground at 998 is still level, while
// one at 997 is a wall.
int Floors::neighbour(int edgeX, bool onTheRight, const FloorRect &r) const
{
    for (int i = 0; i < m_count; ++i) {
        const FloorRect &a = monitor(i).area;
        // Over the pet's whole height, with a floor no higher than where it stands: a floor above its feet
        // is a wall as much as no monitor is.
        if ((onTheRight ? a.left : a.right()) == edgeX && a.top <= r.top && a.bottom() >= r.bottom()
            && ground(i) + StepTolerance >= r.bottom())
            return i;
    }
    return -1;
}

int Floors::leftWall(const FloorRect &r) const
{
    int edge = monitor(monitorOf(r)).area.left;
    // Each monitor at most once: a layout can never lead around in a circle, but a malformed one might.
    for (int i = 1; i < m_count; ++i) {
        // The pet's rectangle stays as it is while the edge moves outward, so every monitor in the
        // chain is tested at the pet's present height.
        const int next = neighbour(edge, false, r);
        if (next < 0)
            break;
        edge = monitor(next).area.left;
    }
    return edge;
}

int Floors::rightLimit(const FloorRect &r) const
{
    int edge = monitor(monitorOf(r)).area.right();
    for (int i = 1; i < m_count; ++i) {
        const int next = neighbour(edge, true, r);
        if (next < 0)
            break;
        edge = monitor(next).area.right();
    }
    // The result is a left edge, not a wall: two monitors reaching to 3200 give a pet 100 wide a
    // limit of 3100.
    return edge - r.width;
}

bool Floors::inGap(const FloorRect &r) const
{
    if (m_count <= 1 || r.width <= 0 || r.height <= 0)
        return false;
    const FloorRect box = bounds();
    const FloorRect clip{std::max(r.left, box.left), std::max(r.top, box.top), 0, 0};
    const int right = std::min(r.right(), box.right()), bottom = std::min(r.bottom(), box.bottom());
    // A rectangle wholly outside the box around the monitors is not in a gap.
    if (right <= clip.left || bottom <= clip.top)
        return false;
    // The clipped box cut along every monitor edge inside it: each cell lies wholly on a monitor or
    // wholly off them all, so one corner of it tells.
    std::vector<int> xs{clip.left, right}, ys{clip.top, bottom};
    for (int i = 0; i < m_count; ++i) {
        const FloorRect &a = monitor(i).area;
        for (int x : {a.left, a.right()})
            if (x > clip.left && x < right)
                xs.push_back(x);
        for (int y : {a.top, a.bottom()})
            if (y > clip.top && y < bottom)
                ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Edges shared by monitors put the same value in the lists twice; the strict comparisons skip
    // the empty cells this makes.
    for (size_t ix = 0; ix + 1 < xs.size(); ++ix)
        for (size_t iy = 0; iy + 1 < ys.size(); ++iy)
            if (xs[ix] < xs[ix + 1] && ys[iy] < ys[iy + 1] && monitorAt(xs[ix], ys[iy]) < 0)
                return true;
    return false;
}

FloorPoint Floors::nearestPlace(const FloorRect &r) const
{
    FloorPoint best{r.left, r.top};
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < m_count; ++i) {
        const FloorRect &a = monitor(i).area;
        // The left edge is applied last, so a pet wider than the monitor starts at its left; the
        // top wins likewise below. On a monitor from 0 to 1920, a pet 100 wide at 1900 moves to
        // 1820.
        const int x = std::max(a.left, std::min(r.left, a.right() - r.width));
        const int y = std::max(a.top, std::min(r.top, ground(i) - r.height));
        const long long dx = x - r.left, dy = y - r.top;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = {x, y};
        }
    }
    return best;
}

Floors CurrentFloors(AppContext &context)
{
    {
        // The copy is made while the lock is held, so a SetFloors on another thread cannot replace
        // the value midway.
        std::lock_guard lock(context.monitors.lock);
        if (context.monitors.floors)
            return *context.monitors.floors;
    }
    return Floors::single(context.screen.screenWidth, context.screen.screenHeight, context.screen.horizonY);
}

void SetFloors(AppContext &context, const Floors &floors)
{
    // Built before the lock is taken, which keeps the locked part to a pointer move. The null
    // pointer is what sends CurrentFloors back to the primary screen.
    auto stored = floors.several() ? std::make_shared<const Floors>(floors) : nullptr;
    std::lock_guard lock(context.monitors.lock);
    context.monitors.floors = std::move(stored);
}
