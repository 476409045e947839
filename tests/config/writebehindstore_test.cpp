// Settings writes kept off the writer's thread: a slow file store never holds the writer, a dragged
// slider reaches the file as its last position, readers see every write at once, and nothing noted is
// lost when the store ends.
#include "config/configstore.h"
#include "config/writebehindstore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file store on a disk that answers no write until the test lets it (or, should the writer be held
// by it, until a bound passes: then the test has its answer and fails instead of hanging).
class BlockedFile : public SettingsStore {
public:
    std::string ReadSetting(std::string_view key) const override { return read("s", key); }
    void WriteSetting(std::string_view key, std::string_view value) const override { write("s", key, value); }
    std::string ReadAttribute(std::string_view key) const override { return read("a", key); }
    void WriteAttribute(std::string_view key, std::string_view value) const override { write("a", key, value); }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Whether a write has begun within the bound.
    bool writeBegun()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_begun > 0; });
    }
    bool heldTheWriter() const
    {
        std::lock_guard lock(m_mutex);
        return m_timedOut;
    }
    std::vector<std::string> writesOf(const std::string &key) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto &[k, v] : m_writes)
            if (k == key)
                out.push_back(v);
        return out;
    }

private:
    std::string read(const char *kind, std::string_view key) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_values.find(kind + std::string(key));
        return it == m_values.end() ? std::string() : it->second;
    }
    void write(const char *kind, std::string_view key, std::string_view value) const
    {
        std::unique_lock lock(m_mutex);
        ++m_begun;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, 3s, [&] { return m_open; })) {
            m_timedOut = true;
            m_open = true;
        }
        m_values[kind + std::string(key)] = std::string(value);
        m_writes.emplace_back(std::string(key), std::string(value));
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_open = false, m_timedOut = false;
    mutable int m_begun = 0;
    mutable std::map<std::string, std::string> m_values;
    mutable std::vector<std::pair<std::string, std::string>> m_writes;
};

TEST(WriteBehindStoreTest, ADraggedSliderNeverWaitsForTheDiskAndItsLastPositionIsWritten)
{
    BlockedFile file;
    WriteBehindStore store(file);
    store.WriteAttribute("千分比", "10");
    ASSERT_TRUE(file.writeBegun());
    // The disk holds the first write; the slider goes on through every position, a switch is ticked.
    for (int position = 11; position <= 50; ++position) {
        store.WriteAttribute("千分比", std::to_string(position));
        ASSERT_EQ(store.ReadAttribute("千分比"), std::to_string(position)) << "read your own write";
    }
    store.WriteSetting("整点报时", "1");
    EXPECT_EQ(store.ReadSetting("整点报时"), "1");
    EXPECT_FALSE(file.heldTheWriter()) << "a write waited for the disk";
    file.release();
    store.flush();
    EXPECT_EQ(file.writesOf("千分比"), (std::vector<std::string>{"10", "50"})) << "the last position, once";
    EXPECT_EQ(file.ReadAttribute("千分比"), "50");
    EXPECT_EQ(file.ReadSetting("整点报时"), "1");
}

TEST(WriteBehindStoreTest, RefusesWhatTheFileRefusesSoReadsNeverShowIt)
{
    BlockedFile file;
    file.release();
    WriteBehindStore store(file);
    store.WriteSetting("时间源", "http://a/\r\n[角色属性]");
    store.WriteSetting("bad\nkey", "1");
    EXPECT_EQ(store.ReadSetting("时间源"), "");
    store.flush();
    EXPECT_TRUE(file.writesOf("时间源").empty());
}

// Real files: whatever was written, from several threads, is in the file once the store has ended (the
// program's normal end, and the end on SIGTERM, which ends the event loop and then the store).
TEST(WriteBehindStoreTest, EveryWriteIsInTheFileWhenTheStoreEnds)
{
    const fs::path dir = fs::temp_directory_path() / ("writebehind-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "配置.ini").string();
    {
        ConfigStore file(path);
        WriteBehindStore store(file);
        std::vector<std::jthread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&store, t] {
                for (int i = 0; i <= 100; ++i) {
                    store.WriteAttribute("值" + std::to_string(t), std::to_string(i));
                    store.WriteSetting("键" + std::to_string(t), std::to_string(100 - i));
                }
            });
    }
    const ConfigStore after(path);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(after.ReadAttribute("值" + std::to_string(t)), "100");
        EXPECT_EQ(after.ReadSetting("键" + std::to_string(t)), "0");
    }
    fs::remove_all(dir);
}

} // namespace
