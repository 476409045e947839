#include "config/writebehindstore.h"

#include <algorithm>

namespace {

std::string folded(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

WriteBehindStore::WriteBehindStore(const SettingsStore &file)
    : m_file(file), m_thread([this](std::stop_token stop) { run(stop); })
{
}

WriteBehindStore::~WriteBehindStore()
{
    m_thread.request_stop(); // the thread writes what waits, then ends
    m_thread.join();
}

void WriteBehindStore::note(Kind kind, std::string_view key, std::string_view value) const
{
    {
        std::lock_guard lock(m_mutex);
        ++m_notedCount;
        m_noted[Key(kind, folded(key))] = Value{std::string(key), std::string(value), m_notedCount};
    }
    m_wake.notify_one();
}

bool WriteBehindStore::waiting(Kind kind, std::string_view key, std::string &value) const
{
    const Key k(kind, folded(key));
    std::lock_guard lock(m_mutex);
    for (const auto *values : {&m_noted, &m_writing}) {
        if (auto it = values->find(k); it != values->end()) {
            value = it->second.value;
            return true;
        }
    }
    return false;
}

std::string WriteBehindStore::ReadSetting(std::string_view key) const
{
    // A key with nothing waiting has its last write in the file already: a batch leaves m_writing
    // only once the file store has written it.
    std::string value;
    return waiting(Setting, key, value) ? value : m_file.ReadSetting(key);
}

void WriteBehindStore::WriteSetting(std::string_view key, std::string_view value) const
{
    // Refused here too, or reads would show a value that never reaches the file.
    constexpr std::string_view LineEnds("\r\n\0", 3);
    if (key.find_first_of(LineEnds) != std::string_view::npos || value.find_first_of(LineEnds) != std::string_view::npos)
        return;
    note(Setting, key, value);
}

std::string WriteBehindStore::ReadAttribute(std::string_view key) const
{
    std::string value;
    return waiting(Attribute, key, value) ? value : m_file.ReadAttribute(key);
}

void WriteBehindStore::WriteAttribute(std::string_view key, std::string_view value) const
{
    note(Attribute, key, value);
}

void WriteBehindStore::flush() const
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_notedCount;
    m_written.wait(lock, [&] { return m_writtenCount >= target; });
}

void WriteBehindStore::run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, stop, [&] { return !m_noted.empty(); });
        if (m_noted.empty())
            return; // asked to stop, and nothing is left to write
        m_writing.swap(m_noted);
        const std::uint64_t batchEnd = m_notedCount;
        // In the order they were noted, but plain settings first: a changed cipher password is stored
        // before the attributes enciphered with it.
        std::vector<std::pair<Kind, const Value *>> batch;
        for (const auto &[key, value] : m_writing)
            batch.emplace_back(key.first, &value);
        lock.unlock();
        std::sort(batch.begin(), batch.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : a.second->order < b.second->order;
        });
        for (const auto &[kind, value] : batch) {
            if (kind == Setting)
                m_file.WriteSetting(value->key, value->value);
            else
                m_file.WriteAttribute(value->key, value->value);
        }
        lock.lock();
        m_writing.clear();
        m_writtenCount = batchEnd;
        m_written.notify_all();
    }
}
