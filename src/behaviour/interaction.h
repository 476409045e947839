#pragma once

#include "core/scene.h"

struct AppContext;

// The mouse and keyboard on the scene: a left press picks a pet up (in punishment mode it may refuse),
// moving with the button down drags it by its centre, releasing or leaving it lets it fall; a right
// press opens the settings panel beside it; the arrow keys slide the bowl. Events arrive on the window
// thread; the main window passes its own key events to keyPressed/keyReleased as well.
class PetInteraction : public SceneListener {
public:
    explicit PetInteraction(AppContext &context) : m_context(context) {}
    // Waits for a running left-press worker.
    ~PetInteraction() override;

    // Starts the left-press worker unless one runs (then the press is ignored).
    void objectLeftPressed(int id) override;
    void objectLeftReleased(int id) override;
    void objectRightPressed(int id) override;
    void mouseMoved(int x, int y, int idUnderCursor) override;
    void objectLeft(int id) override;
    void keyPressed(SceneKey key) override;
    void keyReleased(SceneKey key) override;

private:
    void release(int id);

    AppContext &m_context;
};

// The left-press worker's body: asks PunishPress, picks the pet up (closing an open diary frame, which
// costs the main pet 10 mood), and plays a press sound. Runs on AppContext::leftPressWorker.
void LeftPressWorker(AppContext &context, int objectId);
