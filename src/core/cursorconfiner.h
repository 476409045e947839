#pragma once

// Holds the mouse pointer inside a rectangle of the screen, for every application (the punishment
// flight keeps it on the fleeing pet). On X11 this is an active pointer grab confined to a small
// input-only window; while it is held other windows get no pointer events. The hold ends with
// release(), when the object is destroyed, and, done by the X server, when the process ends.
class CursorConfiner {
public:
    virtual ~CursorConfiner() = default;
    // Whether confine() can work here (false without an X display).
    virtual bool canConfineCursor() const = 0;
    // Holds the pointer in the rectangle from (left, top), width x height pixels (at least 1 x 1),
    // moving it inside when it is outside. Repeated calls move the rectangle. Returns whether the
    // pointer is held (false when unsupported or another client holds a grab).
    virtual bool confine(int left, int top, int width, int height) = 0;
    // Frees the pointer; does nothing when it is not held.
    virtual void release() = 0;
};
