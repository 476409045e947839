#pragma once

// Runs a piece of a test as the unprivileged user "nobody", in a child process: root reads and writes
// any file, so what the program does with a file it may not read shows only under another user. The
// child's answer comes back as text; a child that hangs is ended after a bound.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace asnobody {

struct User {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

inline User nobody()
{
    User user;
    if (const passwd *entry = ::getpwnam("nobody")) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    return user;
}

// Whether the test can take another user's identity (it runs as root, as in CI).
inline bool canSwitchUser()
{
    return ::geteuid() == 0;
}

// Gives path (and nothing below it) to nobody.
inline void giveToNobody(const std::filesystem::path &path)
{
    const User user = nobody();
    ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
}

// Runs work in a child process as nobody and returns what it returned; "<ended by signal N>" when the
// child did not end by itself within limitSeconds (SIGALRM) or crashed.
inline std::string run(const std::function<std::string()> &work, unsigned limitSeconds = 20)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(limitSeconds);
        const User user = nobody();
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(3);
        const std::string answer = work();
        [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "<ended by signal " + std::to_string(WTERMSIG(status)) + ">";
    if (WEXITSTATUS(status) != 0)
        return "<could not become nobody>";
    return answer;
}

} // namespace asnobody
