/*
 * Replaces the real pointer confinement with a list of text entries in call order, so the last
 * entry tells whether the pointer is held now, which is how FlightWatch uses it.
 */
#pragma once

#include "core/cursorconfiner.h"

#include <mutex>
#include <string>
#include <vector>

// Records confinements as "x y w h" and releases as "release".
class RecordingCursor : public CursorConfiner {
public:
    bool canConfineCursor() const override { return true; }
    bool confine(int left, int top, int width, int height) override
    {
        std::lock_guard lock(m_mutex);
        calls.push_back(std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " "
                        + std::to_string(height));
        return true;
    }
    void release() override
    {
        std::lock_guard lock(m_mutex);
        calls.push_back("release");
    }
    // Returns a copy, which stays unchanged while later calls are recorded.
    std::vector<std::string> all() const
    {
        std::lock_guard lock(m_mutex);
        return calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> calls;
};
