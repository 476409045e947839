#pragma once

#include "core/characterimageset.h"
#include "core/serialworker.h"
#include "platform/gui/filedropreceiver.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QRadioButton;
class QPushButton;
class SettingsStore;

// "个性化桌宠" (421 x 406): the eleven pictures of the character in three rows, animated; files dropped on
// the frame "角色DIY" become custom pictures by the action word in their path; two option buttons choose
// the built-in or the custom character, "更新角色" stores the choice (the custom one takes effect through
// a restart), "退出桌宠" ends the program. Each opening is a new window. Window thread only; files are
// read, decoded (within the scene's bounds) and copied by a worker the window owns, and what they show
// comes back to the window, so a huge or hostile file never holds it.
class CustomiseWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 421;
    static constexpr int Height = 406;

    // customDir is the custom character folder; config holds "是否使用自定角色". Both outlive the window.
    CustomiseWindow(std::string customDir, const SettingsStore &config, QWidget *parent = nullptr);
    ~CustomiseWindow() override;

    // The drop handler: installs the file at path as the picture its path names and shows it, both
    // done by the worker; a path without an action word or an unreadable file changes nothing. A file
    // too large to be a picture, or a picture too large for the pet to show, is said so in the window.
    void InstallCustomImage(const std::string &path);
    // "更新角色": stores the chosen character and tells the user (a message box); the custom character
    // then asks for a restart. Before switching to a custom set that lacks pictures, it lists the actions
    // missing and lets the user go on or cancel (which stores nothing).
    void updateCharacter();
    // The actions the pet shows nothing for with the custom set, by their captions in this window, in
    // the window's order: those whose file is missing or empty in the custom folder. The left walk is
    // not among them: the pet walks left with the right walk's picture, mirrored.
    QStringList missingActions() const;

    QLabel *pictureBox(CharacterImageSet::Entry entry) const { return m_boxes[static_cast<size_t>(entry)]; }
    // Frames of the animation a picture box shows (0: nothing shown).
    int frameCount(CharacterImageSet::Entry entry) const;
    // What the window last said about a dropped file (empty: nothing).
    QString notice() const;
    // Whether files are still being read or installed for the window.
    bool busy() const { return m_waiting > 0; }
    bool customChosen() const;

Q_SIGNALS:
    void restartRequested();
    void exitRequested();

private:
    struct Animation {
        std::vector<QPixmap> frames;
        std::vector<int> delaysMs;
        size_t at = 0;
        QTimer *timer = nullptr;
    };
    struct Shown; // what the worker made of a file

    // Runs job on the worker and hands its result to show() on the window thread.
    void prepare(CharacterImageSet::Entry entry, std::function<Shown()> job);
    void showPrepared(CharacterImageSet::Entry entry, Shown shown);
    // Decodes bytes the way the scene does, within its bounds, and fits the frames into a box.
    static Shown fitted(const std::string &bytes);
    void nextFrame(CharacterImageSet::Entry entry);

    std::string m_customDir;
    const SettingsStore &m_config;
    std::array<QLabel *, CharacterImageSet::Count> m_boxes{};
    std::array<Animation, CharacterImageSet::Count> m_animations;
    QLabel *m_notice = nullptr;
    QRadioButton *m_builtIn = nullptr, *m_custom = nullptr;
    FileDropReceiver m_drop;
    int m_waiting = 0;
    SerialWorker m_worker; // last: joined first, while everything its jobs post to exists
};
