/*
 * Keeps a scene in memory, so tests can read back what the rules did to each object without
 * drawing anything. An object's id is its index in one vector; changes go through with() and reads
 * through object(), and both take the lock and check the id first. Calls on an unknown or deleted
 * id change nothing, and reads of it give default values.
 */
#pragma once

#include "core/scene.h"

#include <mutex>
#include <string>
#include <vector>

// A scene that only remembers what it was told: one record per object, thread-safe. Every object is
// drawn objectWidth x objectHeight (scale and rotation are recorded, not applied).
class RecordingScene : public Scene {
public:
    struct Object {
        bool alive = false;
        int x = 0, y = 0;
        bool visible = false;
        int layer = 0, angle = 0, flip = 0, scaleX = 1000, scaleY = 1000;
        bool rotation = false;
        std::string picture; // the bytes given last
        int frame = 0;
        int plays = 0;       // play() calls
        int moves = 0;
    };

    int objectWidth = 90;
    int objectHeight = 100;

    Object object(int id) const
    {
        std::lock_guard lock(m_mutex);
        return valid(id) ? m_objects[static_cast<size_t>(id)] : Object{};
    }
    int redraws() const
    {
        std::lock_guard lock(m_mutex);
        return m_redraws;
    }
    // Moves an object as the window would (a drag), bypassing the rules.
    void place(int id, int x, int y) { move(id, x, y); }

    // The first call also stores a dead record at index 0, so it returns 1 and the next call
    // returns 2.
    int createObject(int x, int y, bool visible) override
    {
        std::lock_guard lock(m_mutex);
        if (m_objects.empty())
            m_objects.emplace_back(); // ids start at 1
        Object o;
        o.alive = true;
        o.x = x;
        o.y = y;
        o.visible = visible;
        m_objects.push_back(o);
        return static_cast<int>(m_objects.size() - 1);
    }
    // Resets the record but keeps its slot, so other ids stay valid and a deleted id is never
    // handed out again.
    void deleteObject(int id) override { with(id, [](Object &o) { o = Object{}; }); }
    void setPicture(int id, std::string_view bytes) override
    {
        with(id, [&](Object &o) {
            // Copies the bytes, since a string_view does not keep them alive after the call.
            o.picture = std::string(bytes);
            o.frame = 0;
        });
    }
    void setLayer(int id, int layer) override { with(id, [&](Object &o) { o.layer = layer; }); }
    void setVisible(int id, bool visible) override { with(id, [&](Object &o) { o.visible = visible; }); }
    void move(int id, int x, int y) override
    {
        with(id, [&](Object &o) {
            o.x = x;
            o.y = y;
            ++o.moves;
        });
    }
    int x(int id) const override { return object(id).x; }
    int y(int id) const override { return object(id).y; }
    // An object that is not alive measures 0, so a test can tell it from a live one.
    int width(int id) const override { return object(id).alive ? objectWidth : 0; }
    int height(int id) const override { return object(id).alive ? objectHeight : 0; }
    void setAngle(int id, int degrees) override { with(id, [&](Object &o) { o.angle = degrees; }); }
    void enableRotation(int id, bool enabled) override { with(id, [&](Object &o) { o.rotation = enabled; }); }
    void setScale(int id, int sx, int sy) override
    {
        with(id, [&](Object &o) {
            o.scaleX = sx;
            o.scaleY = sy;
        });
    }
    // Restarts at frame 0 and counts the call; the three numbers are not recorded.
    void play(int id, int, int, int) override
    {
        with(id, [](Object &o) {
            o.frame = 0;
            ++o.plays;
        });
    }
    void nextFrame(int id) override { with(id, [](Object &o) { ++o.frame; }); }
    void setFlip(int id, int mode) override { with(id, [&](Object &o) { o.flip = mode; }); }
    void redrawArea(int, int, int, int) override
    {
        std::lock_guard lock(m_mutex);
        ++m_redraws;
    }

private:
    // Takes no lock itself, so callers must already hold m_mutex.
    bool valid(int id) const { return id > 0 && static_cast<size_t>(id) < m_objects.size() && m_objects[static_cast<size_t>(id)].alive; }
    // f runs under the lock, so it may only touch the object it is given; calling x() or object()
    // from it would lock the mutex twice.
    template <typename F> void with(int id, F f)
    {
        std::lock_guard lock(m_mutex);
        if (valid(id))
            f(m_objects[static_cast<size_t>(id)]);
    }

    mutable std::mutex m_mutex;
    std::vector<Object> m_objects;
    int m_redraws = 0;
};
