#pragma once

#include <string>

// What the pets' rules need from the windows around the scene: the bowl, the speech balloon, the
// settings panel's read-outs and pictures, the diary frame. Implemented by the main window, which
// posts every call to the window thread; getters return values the window keeps current, so any thread
// may call them without waiting. Tests use a recording fake.
class PetUi {
public:
    virtual ~PetUi() = default;

    // Bowl picture box: its left edge and width in scene pixels.
    virtual int bowlLeft() const = 0;
    virtual int bowlWidth() const = 0;
};
