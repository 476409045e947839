#pragma once

#include "core/settingsstore.h"

#include <string>
#include <string_view>

// The program's INI file: section "软件配置" holds plain values, section "角色属性" values enciphered
// with RC4. All texts in and out are UTF-8; the file itself is GBK, as earlier installs
// wrote it. Every call reads the file afresh (nothing is cached), so a value written by one thread is
// seen by the next read from any other. Writes are serialised within the process and replace the file
// atomically. Failures are not reported: a missing file reads as empty, a failed write changes nothing.
class ConfigStore : public SettingsStore {
public:
    ConfigStore() = default;
    explicit ConfigStore(std::string iniPath) : m_path(std::move(iniPath)) {}

    void setPath(std::string iniPath) { m_path = std::move(iniPath); }
    const std::string &path() const { return m_path; }

    // Value of key in section "软件配置"; empty when the file, section or key is missing.
    std::string ReadSetting(std::string_view key) const override;
    // Writes key = value in section "软件配置", creating file, section and key as needed. A key or value
    // holding a line break (CR, LF) or a zero byte cannot be one line of the file: nothing is written.
    void WriteSetting(std::string_view key, std::string_view value) const override;
    // Deciphered value of key in section "角色属性"; empty when missing.
    std::string ReadAttribute(std::string_view key) const override;
    // Enciphers value and writes it under key in section "角色属性".
    void WriteAttribute(std::string_view key, std::string_view value) const override;

    // A switch is on exactly when its text is "1".
    static bool isOn(std::string_view text) { return text == "1"; }
    // Leading decimal number of text (blanks skipped, optional sign), 0 when there is none;
    // saturates at the 32-bit limits.
    static int toInteger(std::string_view text);

private:
    std::string m_path;
};
