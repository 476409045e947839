#pragma once

#include <string>
#include <string_view>

// Where the rules read and write the program's settings: plain values and the enciphered values of the
// pet's attributes. Texts are UTF-8. Any thread may call; a value written is seen by the next read from
// any thread. Failures are not reported: a missing value reads as empty, a failed write changes nothing.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A plain setting; empty when missing.
    virtual std::string ReadSetting(std::string_view key) const = 0;
    virtual void WriteSetting(std::string_view key, std::string_view value) const = 0;
    // An attribute, stored enciphered; empty when missing.
    virtual std::string ReadAttribute(std::string_view key) const = 0;
    virtual void WriteAttribute(std::string_view key, std::string_view value) const = 0;
    // Returns once every write made before the call has reached the file: before the process ends
    // without its usual clean-up, or before another program reads the file. A store that writes at
    // once has nothing to wait for.
    virtual void flush() const {}
};
