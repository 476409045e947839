/*
 * Stands in for the pet's windows and its sound output in tests. Setters overwrite a stored value
 * or append to a list, and getters answer from the stored values, so a test can preset a state,
 * run the rules and then check what was asked and in what order. Each class guards its records
 * with its own mutex, because the rules may call in from another thread while the test reads.
 */
#pragma once

#include "core/petui.h"
#include "core/soundplayer.h"

#include <mutex>
#include <string>
#include <vector>

// Records what the rules ask of the windows; thread-safe.
class FakePetUi : public PetUi {
public:
    struct Balloon {
        bool show; // false: a move
        int x, y;
        std::string text;
    };

    // The bowl starts flush with the right edge of PetWorld's screen: 1820 + 100 = 1920.
    int left = 1820, width = 100;
    DiaryPicture diary = DiaryPicture::Plain;
    bool diaryFrame = false;

    std::vector<BowlPicture> bowlPictures;
    std::vector<Balloon> balloons;
    std::vector<std::string> satietyTexts, moodTexts;
    std::vector<std::string> screenshot; // "show", "move x y", "hide"
    std::vector<int> panels;

    // Takes the member by reference so that the copy is made only once the lock is held; the
    // caller then walks its own copy while other threads append.
    template <typename T> T read(const T &member) const
    {
        std::lock_guard lock(m_mutex);
        return member;
    }

    int bowlLeft() const override { return read(left); }
    int bowlWidth() const override { return read(width); }
    void setBowlLeft(int l) override { locked([&] { left = l; }); }
    void setBowlPicture(BowlPicture p) override { locked([&] { bowlPictures.push_back(p); }); }
    void showBalloon(int x, int y, const std::string &text) override
    {
        locked([&] { balloons.push_back({true, x, y, text}); });
    }
    // Shares one list with showBalloon, which keeps the order of shows and moves; the text stays
    // empty here.
    void moveBalloon(int x, int y) override { locked([&] { balloons.push_back({false, x, y, {}}); }); }
    void setSatietyText(const std::string &t) override { locked([&] { satietyTexts.push_back(t); }); }
    void setMoodText(const std::string &t) override { locked([&] { moodTexts.push_back(t); }); }
    DiaryPicture diaryPicture() const override { return read(diary); }
    void setDiaryPicture(DiaryPicture p) override { locked([&] { diary = p; }); }
    bool diaryFrameVisible() const override { return read(diaryFrame); }
    void hideDiaryFrame() override { locked([&] { diaryFrame = false; }); }
    void showScreenshot() override { locked([&] { screenshot.push_back("show"); }); }
    void moveScreenshot(int x, int y) override
    {
        locked([&] { screenshot.push_back("move " + std::to_string(x) + " " + std::to_string(y)); });
    }
    void hideScreenshot() override { locked([&] { screenshot.push_back("hide"); }); }
    void showSettingsPanel(int petIndex) override { locked([&] { panels.push_back(petIndex); }); }

private:
    // f runs with the mutex held and must not call read() or another locking method: std::mutex is
    // not recursive.
    template <typename F> void locked(F f)
    {
        std::lock_guard lock(m_mutex);
        f();
    }
    mutable std::mutex m_mutex;
};

class RecordingSounds : public SoundPlayer {
public:
    void play(PetSound sound) override
    {
        std::lock_guard lock(m_mutex);
        played.push_back(sound);
    }
    std::vector<PetSound> all() const
    {
        std::lock_guard lock(m_mutex);
        return played;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<PetSound> played;
};
