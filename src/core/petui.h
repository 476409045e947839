#pragma once

#include <string>

// What the pets' rules need from the windows around the scene: the bowl, the speech balloon, the
// settings panel's read-outs and pictures, the diary frame, the screenshot used by the screen shake.
// Implemented by the main window, which posts every change to the window thread and returns at once
// (calls from one thread take effect in the order made); getters return values the window keeps
// current, so any thread may call them without waiting. Tests use a recording fake.
class PetUi {
public:
    virtual ~PetUi() = default;

    // Bowl picture box: its left edge and width in scene pixels.
    virtual int bowlLeft() const = 0;
    virtual int bowlWidth() const = 0;
    // Moves the bowl's left edge; its top stays on the ground. bowlLeft() gives the new value at once.
    virtual void setBowlLeft(int left) = 0;

    enum class BowlPicture {
        Resting, // the empty bowl (still PNG), shown whenever nothing else is going on
        Walking, // animated GIF shown while an arrow key slides the bowl; starts playing when set
        Full,    // the bowl with food, shown while a dropped file is being eaten
    };
    virtual void setBowlPicture(BowlPicture picture) = 0;

    // Speech balloon: shows text ("\r\n" is a line break) with its tip at (x, y), no icon; moving keeps
    // the text. When the user dismisses it the window calls BalloonDismissed (scene/behaviour.h).
    virtual void showBalloon(int x, int y, const std::string &text) = 0;
    virtual void moveBalloon(int x, int y) = 0;

    // The settings panel's read-outs of the main pet's satiety and mood, e.g. "50%".
    virtual void setSatietyText(const std::string &text) = 0;
    virtual void setMoodText(const std::string &text) = 0;

    // The settings panel's diary picture: plain, or the one telling that a new page waits.
    enum class DiaryPicture { Plain, New };
    virtual DiaryPicture diaryPicture() const = 0;
    virtual void setDiaryPicture(DiaryPicture picture) = 0;
    // The diary frame on the main window.
    virtual bool diaryFrameVisible() const = 0;
    virtual void hideDiaryFrame() = 0;

    // Screen shake: grabs the primary screen into a picture that covers it at (0, 0), above the
    // desktop and below nothing else of ours; moveScreenshot shifts it keeping its size; hideScreenshot
    // takes it away. Screens that cannot be grabbed give an empty (invisible) picture. Called from
    // another thread, showScreenshot returns once the picture shows (at most a second later), so that
    // moves made after it are seen one by one however long grabbing the screen took.
    virtual void showScreenshot() = 0;
    virtual void moveScreenshot(int x, int y) = 0;
    virtual void hideScreenshot() = 0;

    // Right press on pet number petIndex: refresh the panel's satiety text, place the panel beside the
    // pet and show it. Does nothing until the settings panel exists.
    virtual void showSettingsPanel(int petIndex) = 0;
};
