#pragma once

#include "core/settingsstore.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <utility>

// Takes the writes of a settings store off the callers' threads. A write only notes the value and
// returns; a thread of this object hands the noted values to the file store, one batch at a time, and
// a key written again before its value reached the file is written once, with its last value (a
// dragged slider writes many positions and the file gets few). While a value waits, reads of its key
// answer it, so every reader sees the latest write at once. The file store keeps doing each write as
// before (a whole, atomic replace of the file); nothing here touches the file itself.
// flush() waits until everything written before it is in the file; the destructor writes what still
// waits and joins the thread. Any thread may call.
class WriteBehindStore : public SettingsStore {
public:
    // file does the writes and answers the reads of keys with nothing waiting; it outlives this object.
    explicit WriteBehindStore(const SettingsStore &file);
    ~WriteBehindStore() override;
    WriteBehindStore(const WriteBehindStore &) = delete;
    WriteBehindStore &operator=(const WriteBehindStore &) = delete;

    std::string ReadSetting(std::string_view key) const override;
    // A key or value with a line break or a zero byte is refused, as the file store refuses it.
    void WriteSetting(std::string_view key, std::string_view value) const override;
    std::string ReadAttribute(std::string_view key) const override;
    void WriteAttribute(std::string_view key, std::string_view value) const override;
    void flush() const override;

private:
    // Names compare with ASCII letters folded, as the file's do.
    enum Kind { Setting, Attribute };
    using Key = std::pair<Kind, std::string>;
    struct Value {
        std::string key; // as the caller wrote it
        std::string value;
        std::uint64_t order; // when it was noted
    };

    void note(Kind kind, std::string_view key, std::string_view value) const;
    bool waiting(Kind kind, std::string_view key, std::string &value) const;
    void run(std::stop_token stop);

    const SettingsStore &m_file;
    mutable std::mutex m_mutex;
    mutable std::condition_variable_any m_wake;  // a value noted, or the end
    mutable std::condition_variable m_written;   // a batch is in the file
    mutable std::map<Key, Value> m_noted;        // waiting for the thread
    mutable std::map<Key, Value> m_writing;      // the batch being written
    mutable std::uint64_t m_notedCount = 0;      // writes noted so far
    mutable std::uint64_t m_writtenCount = 0;    // of which in the file
    std::jthread m_thread; // last: started once everything above exists, stopped first
};
