#pragma once

#include <array>
#include <cstddef>

struct AppContext;

// The floors and walls the pets walk on: the monitors as rectangles in the scene's coordinates (origin
// at the primary monitor's top-left, so other monitors may lie at negative places), each with its
// ground line. One monitor, the primary, unless "所有屏幕" is on. A plain value: copied, never shared.

struct FloorRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }   // exclusive
    int bottom() const { return top + height; }  // exclusive
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool holds(const FloorRect &r) const
    {
        return r.left >= left && r.top >= top && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const FloorRect &r) const
    {
        return r.left < right() && left < r.right() && r.top < bottom() && top < r.bottom();
    }
    bool operator==(const FloorRect &) const = default;
};

struct FloorMonitor {
    FloorRect area;      // the whole monitor
    FloorRect available; // without its panels and docks
    double scale = 1;    // device pixels per logical pixel
    bool operator==(const FloorMonitor &) const = default;
};

struct FloorPoint {
    int x = 0, y = 0;
    bool operator==(const FloorPoint &) const = default;
};

class Floors {
public:
    static constexpr int MaxMonitors = 8; // more are left out of the pets' world

    // Today's one screen: width x height from (0, 0), the ground at ground.
    static Floors single(int width, int height, int ground);
    // Several monitors, the primary first. The primary's ground lies horizonOffset above its bottom, as
    // on one screen (the offset counts its bottom panel in); each other monitor's ground lies as far above
    // its own available bottom as the offset reaches above the primary's bottom panel.
    static Floors of(const FloorMonitor *monitors, int count, int horizonOffset);

    int count() const { return m_count; }
    bool several() const { return m_count > 1; }
    const FloorMonitor &monitor(int i) const { return m_monitors[static_cast<std::size_t>(i)]; }
    int ground(int i) const { return m_grounds[static_cast<std::size_t>(i)]; }
    // The box around every monitor.
    FloorRect bounds() const;

    // The monitor holding the point, or -1.
    int monitorAt(int x, int y) const;
    // The monitor a pet in r belongs to: the one under its feet (bottom centre), else the one holding its
    // centre, else the nearest to its centre.
    int monitorOf(const FloorRect &r) const;
    // The ground line under a pet in r: its monitor's.
    int groundUnder(const FloorRect &r) const { return ground(monitorOf(r)); }

    // How far a pet in r can walk at its height: the smallest left edge and the largest left edge it can
    // reach before a wall. It goes on across an edge where a neighbour continues over its whole height
    // with its floor no higher than the pet's feet (on a lower one it falls).
    int leftWall(const FloorRect &r) const;
    int rightLimit(const FloorRect &r) const;

    // Whether any part of r lies where no monitor is, inside the box around them (the empty corner of an
    // L, the gap below a shorter monitor). Never with one monitor.
    bool inGap(const FloorRect &r) const;
    // Where r goes to lie wholly on the monitor nearest to it, above that monitor's ground (top-left).
    FloorPoint nearestPlace(const FloorRect &r) const;

private:
    int nearestMonitor(int x, int y) const;
    int neighbour(int edgeX, bool onTheRight, const FloorRect &r) const;

    std::array<FloorMonitor, MaxMonitors> m_monitors{};
    std::array<int, MaxMonitors> m_grounds{};
    int m_count = 0;
};

// The pets' world now: the monitors start-up and the overlay stored in the context when "所有屏幕" is on
// and more than one is there, else the primary screen of context.screen. Any thread.
Floors CurrentFloors(AppContext &context);
// Stores the monitors (the primary first); one or none returns to the primary screen of context.screen.
void SetFloors(AppContext &context, const Floors &floors);
