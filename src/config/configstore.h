#pragma once

#include "core/fileproblems.h"
#include "core/settingsstore.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>


// The program's INI file: section "软件配置" holds plain values, section "角色属性" values enciphered
// with RC4. All texts in and out are UTF-8; the file itself is GBK, as earlier installs
// wrote it. Every call reads the file afresh (nothing is cached), so a value written by one thread is
// seen by the next read from any other. Writes are serialised within the process and replace the file
// atomically. A missing file reads as empty. A file that is there but cannot be read (no permission, not
// a regular file, larger than MaxFileBytes) also reads as empty, but is never written over; a read-only
// file is read and never written: its values live on in memory for the rest of the run. A write that does
// not happen changes nothing on disk and is told to the problems' listener (once per file and run).
class ConfigStore : public SettingsStore {
public:
    // The largest settings file read: a real one holds a few hundred bytes.
    static constexpr std::size_t MaxFileBytes = 4u << 20;

    ConfigStore() = default;
    explicit ConfigStore(std::string iniPath) : m_path(std::move(iniPath)) {}

    void setPath(std::string iniPath) { m_path = std::move(iniPath); }
    const std::string &path() const { return m_path; }
    // Where problems with the file are told; not owned, it must outlive every call. None: not told.
    void setProblems(FileProblems *problems) { m_problems = problems; }

    // What open found.
    enum class Opening {
        Missing,   // no file yet: the first write makes one
        Usable,    // a file that reads
        KeptAside, // a file that cannot be read was moved aside; a new one starts empty
        InMemory,  // a file that cannot be read nor moved is left alone; the values live in memory, empty
    };
    // Looks at the file at the start of a run, before any other call: removes what interrupted writes
    // left beside it, and moves a file that is there but cannot be read aside as
    // "配置.损坏-<time>.ini" (FileBytes::keepAside); when it cannot be moved, the store keeps its values in
    // memory for the rest of the run and never touches the file. Either is told to the problems' listener.
    Opening open(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    // Whether the values live in memory for the rest of the run (the file is never written).
    bool inMemory() const;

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
    std::optional<std::string> iniBytes() const;
    void writeRaw(std::string_view section, std::string_view key, std::string_view raw) const;
    void report(FileProblem::Kind kind, std::string keptAside = {}) const;

    std::string m_path;
    FileProblems *m_problems = nullptr;
    // The file's contents while the values live in memory; guarded by the process-wide write lock.
    mutable std::optional<std::string> m_memory;
};
