#pragma once

#include "core/characterimageset.h"
#include "platform/gui/filedropreceiver.h"

#include <QWidget>

#include <array>
#include <string>

class QLabel;
class QRadioButton;
class QPushButton;
class SettingsStore;

// "个性化桌宠" (421 x 406): the eleven pictures of the character in three rows, animated; files dropped on
// the frame "角色DIY" become custom pictures by the action word in their path; two option buttons choose
// the built-in or the custom character, "更新角色" stores the choice (the custom one takes effect through
// a restart), "退出桌宠" ends the program. Each opening is a new window. Window thread only.
class CustomiseWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 421;
    static constexpr int Height = 406;

    // customDir is the custom character folder; config holds "是否使用自定角色". Both outlive the window.
    CustomiseWindow(std::string customDir, const SettingsStore &config, QWidget *parent = nullptr);
    ~CustomiseWindow() override;

    // The drop handler: installs the file at path as the picture its path names and shows it; a path
    // without an action word, an unreadable file or one that is no picture changes nothing.
    void InstallCustomImage(const std::string &path);
    // "更新角色": stores the chosen character and tells the user (a message box); the custom character
    // then asks for a restart.
    void updateCharacter();

    QLabel *pictureBox(CharacterImageSet::Entry entry) const { return m_boxes[static_cast<size_t>(entry)]; }
    bool customChosen() const;

Q_SIGNALS:
    void restartRequested();
    void exitRequested();

private:
    void showPicture(CharacterImageSet::Entry entry, const std::string &bytes);

    std::string m_customDir;
    const SettingsStore &m_config;
    std::array<QLabel *, CharacterImageSet::Count> m_boxes{};
    QRadioButton *m_builtIn = nullptr, *m_custom = nullptr;
    FileDropReceiver m_drop;
};
