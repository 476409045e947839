#pragma once

// Helpers for suites that run real processes: a private temporary folder per test, waiting for a
// condition, and copying a program under another name (the name a process is found by).

#include "platform/filebytes.h"
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace processtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

template <typename F>
bool waitFor(F condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// A fresh folder under the temporary folder, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string &label)
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = fs::temp_directory_path() /
                 (label + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "x"));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path &path() const { return m_path; }
    std::string operator/(const std::string &sub) const { return (m_path / sub).string(); }

private:
    fs::path m_path;
};

// Copies program to dir/name with execute permission; returns the new path.
inline std::string copyProgram(const std::string &program, const fs::path &dir, const std::string &name)
{
    fs::create_directories(dir);
    const fs::path target = dir / name;
    fs::copy_file(program, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
    return target.string();
}

inline std::vector<std::string> lines(const std::string &path)
{
    std::vector<std::string> out;
    std::istringstream in(FileBytes::read(path).value_or(""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// Kills every process running under name from a file under dir (programs a test started detached); the
// same name from elsewhere belongs to someone else.
inline void killAllNamed(const std::string &name, const fs::path &dir)
{
    const auto ours = [&] {
        std::vector<ProcessId> found;
        for (ProcessId id : FindProcessesByName(name))
            if (ProcessAlive(id) && ProcessExecutable(id).starts_with(dir.string() + "/"))
                found.push_back(id);
        return found;
    };
    for (ProcessId id : ours())
        ::kill(static_cast<pid_t>(id), SIGKILL);
    waitFor([&] { return ours().empty(); }, 3s);
}

} // namespace processtest
