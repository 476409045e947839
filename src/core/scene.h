#pragma once

#include <string_view>

// The drawing surface that holds every pet and the flight marker: objects addressed by an id, each an
// animated picture at a position. Implementations are thread-safe and never wait for the window
// thread inside an operation, so workers may call them while the window thread
// is busy (callers hold sceneLock around them). Coordinates are scene pixels, top-left origin; a
// position is an object's top-left corner. Unknown ids are ignored (getters give 0).
class Scene {
public:
    virtual ~Scene() = default;

    // A new object at (x, y); its id is unique while the scene lives and never 0.
    virtual int createObject(int x, int y, bool visible) = 0;
    virtual void deleteObject(int id) = 0;
    // GIF (animated) or PNG keep their own transparency; other pictures take their top-left pixel as the
    // transparent colour. Frame 0 is shown. Empty or undecodable bytes show nothing.
    virtual void setPicture(int id, std::string_view imageBytes) = 0;
    // Higher layers are drawn above lower ones.
    virtual void setLayer(int id, int layer) = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual void move(int id, int x, int y) = 0;
    virtual int x(int id) const = 0;
    virtual int y(int id) const = 0;
    // Size of the picture as drawn: scale and (when enabled) rotation applied.
    virtual int width(int id) const = 0;
    virtual int height(int id) const = 0;
    // Clockwise rotation in degrees about the object's centre; drawn only while rotation is enabled.
    virtual void setAngle(int id, int degrees) = 0;
    virtual void enableRotation(int id, bool enabled) = 0;
    // 1000 = natural size; values of 0 or less are ignored.
    virtual void setScale(int id, int xPerMille, int yPerMille) = 0;
    // Plays the animation from frame 0: loops 0 = endless; extra delays in ms are added to the first
    // frame and to every frame.
    virtual void play(int id, int loops, int firstFrameExtraDelayMs, int frameExtraDelayMs) = 0;
    // Advances one frame, after the last back to frame 0.
    virtual void nextFrame(int id) = 0;
    // 0 none, 1 mirrored left-right, 2 upside down, 3 both.
    virtual void setFlip(int id, int mode) = 0;
    virtual void redrawArea(int x, int y, int width, int height) = 0;

    // A behaviour step brackets its changes with these: everything changed in between, and every frame
    // due about then, is shown together once the step ends, in one paint. The default does nothing.
    virtual void beginStep() {}
    virtual void endStep() {}
};

// The keys the scene reports: the arrows, which slide the bowl. Other keys are not reported.
enum class SceneKey { Left, Right, Up, Down };

// What the scene reports, on the window thread. Ids of 0 mean "no object".
class SceneListener {
public:
    virtual ~SceneListener() = default;
    virtual void objectLeftPressed(int /*id*/) {}
    virtual void objectLeftReleased(int /*id*/) {}
    virtual void objectRightPressed(int /*id*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/, int /*idUnderCursor*/) {}
    virtual void objectLeft(int /*id*/) {}
    virtual void keyPressed(SceneKey /*key*/) {}
    virtual void keyReleased(SceneKey /*key*/) {}
};
