#pragma once

// When the pets step aside for a full-screen window (a video, a game, a presentation): hidden while
// the active window is full screen and the switch is on, back as soon as either is no longer so.
class StepAside {
public:
    enum class Change { None, Hide, Show };

    explicit StepAside(bool switchOn) : m_switchOn(switchOn) {}

    // Each returns what the pets must do now; None when they already are as they should be.
    Change setFullScreen(bool fullScreen);
    Change setSwitch(bool on);

    bool hidden() const { return m_hidden; }
    bool switchOn() const { return m_switchOn; }

private:
    Change settle();

    bool m_switchOn;
    bool m_fullScreen = false;
    bool m_hidden = false;
};
