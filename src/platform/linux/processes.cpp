#include "platform/processes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>

extern char **environ;

namespace {

constexpr std::string_view DeletedSuffix = " (deleted)";

bool validId(ProcessId id)
{
    return id > 0 && id <= static_cast<ProcessId>(INT_MAX);
}

std::vector<ProcessId> processIds()
{
    std::vector<ProcessId> ids;
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return ids;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && validId(static_cast<ProcessId>(id)))
            ids.push_back(static_cast<ProcessId>(id));
    }
    ::closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool sameName(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// Keeps the waiting thread's Qt events flowing, as a wait on a window's thread must.
void handleEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

std::string readLink(const std::string &path)
{
    char link[4096];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
    return n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string();
}

void resetSignals()
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        ::sigaction(s, &dfl, nullptr);
}

void closeFrom(int first, int last)
{
    if (first > last)
        return;
    if (::close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) != 0) {
        for (int fd = first; fd <= std::min(last, 65535); ++fd)
            ::close(fd);
    }
}

struct Report {
    char kind; // 'P': pid of the started program, 'E': errno of a failed start
    int value;
};

void report(int fd, char kind, int value)
{
    const Report r{kind, value};
    while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
    }
}

} // namespace

std::string ProcessExecutable(ProcessId id)
{
    if (!validId(id))
        return {};
    std::string path = readLink("/proc/" + std::to_string(id) + "/exe");
    if (path.ends_with(DeletedSuffix))
        path.erase(path.size() - DeletedSuffix.size());
    return path;
}

std::string ProcessImageName(ProcessId id)
{
    const std::string path = ProcessExecutable(id);
    return path.substr(path.find_last_of('/') + 1);
}

std::string ProcessWorkingDir(ProcessId id)
{
    return validId(id) ? readLink("/proc/" + std::to_string(id) + "/cwd") : std::string();
}

bool ProcessAlive(ProcessId id)
{
    if (!validId(id))
        return false;
    const std::string path = "/proc/" + std::to_string(id) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    // "pid (comm) S ...": the command may hold blanks and parentheses, the state follows the last ')'.
    const std::string_view stat(buffer, static_cast<size_t>(n));
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos || close + 2 >= stat.size())
        return false;
    const char state = stat[close + 2];
    return state != 'Z' && state != 'X' && state != 'x';
}

std::vector<ProcessId> FindProcessesByName(std::string_view name)
{
    std::vector<ProcessId> found;
    if (name.empty())
        return found;
    for (ProcessId id : processIds()) {
        const std::string image = ProcessImageName(id);
        if (!image.empty() && sameName(image, name))
            found.push_back(id);
    }
    return found;
}

std::vector<ProcessId> FindProcessesByExecutable(const std::string &path)
{
    std::vector<ProcessId> found;
    if (path.empty())
        return found;
    // The kernel shows a process's executable with every link resolved; so is the path asked for, as far
    // as it exists (a file deleted under a running program exists no more).
    std::error_code ec;
    const std::string wanted = std::filesystem::weakly_canonical(path, ec).string();
    if (ec)
        return found;
    for (ProcessId id : processIds())
        if (ProcessExecutable(id) == wanted)
            found.push_back(id);
    return found;
}

bool WaitForProcessEnd(ProcessId id, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    // A pidfd becomes readable the moment the process ends; without one (old kernels) /proc is polled.
    const int fd = validId(id) ? static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0)) : -1;
    bool ended = false;
    for (;;) {
        ended = !ProcessAlive(id);
        const long long waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (ended || (timeoutMs >= 0 && waited >= timeoutMs))
            break;
        const int slice = timeoutMs < 0 ? 1000 : static_cast<int>(std::min<long long>(1000, timeoutMs - waited));
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, slice);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(slice, 100)));
        }
    }
    if (fd >= 0)
        ::close(fd);
    return ended;
}

bool TerminateProcessById(ProcessId id, bool own, int graceMs)
{
    if (own)
        ::_exit(0);
    if (!validId(id))
        return false;
    const auto pid = static_cast<pid_t>(id);
    if (!ProcessAlive(id))
        return false;
    auto endedWithin = [id](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (ProcessAlive(id)) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    if (::kill(pid, SIGTERM) != 0)
        return false;
    if (endedWithin(graceMs))
        return true;
    ::kill(pid, SIGKILL);
    return endedWithin(2000);
}

std::string RunHiddenCommand(const std::string &program, const std::vector<std::string> &args)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return {};
    }

    std::string output;
    bool ended = false, eof = false;
    char buffer[4096];
    auto readAvailable = [&](int timeoutMs) {
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0)
            return errno == EINTR;
        if (ready == 0)
            return false;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
            return true;
        }
        eof = n == 0 || errno != EINTR;
        return false;
    };
    for (;;) {
        if (eof)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        else if (readAvailable(10))
            continue;
        if (!ended) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            ended = r == pid || (r < 0 && errno == ECHILD);
        }
        if (ended) {
            // The program has ended; take what is waiting in the pipe. A program it left behind may hold
            // the pipe open, and its later output is not ours to wait for.
            while (!eof && readAvailable(0)) {
            }
            break;
        }
        handleEvents();
    }
    ::close(out[0]);
    return output;
}

ProcessId StartDetached(const std::string &program, const std::vector<std::string> &args,
                        const std::string &workingDir)
{
    // Everything the children need is made before fork: between fork and exec only async-signal-safe
    // calls are allowed, since other threads of this process may hold allocator locks.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return 0;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return 0;
    }
    if (middle == 0) {
        // The middle process starts a new session and leaves at once, so the program is adopted by init
        // (or the session's subreaper) and never waits as our zombie.
        ::setsid();
        const pid_t program_pid = ::fork();
        if (program_pid == 0) {
            const int w = pipeFds[1];
            resetSignals();
            if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) {
                report(w, 'E', errno);
                ::_exit(127);
            }
            // Standard streams lead nowhere: those of the starter may be pipes that close when it ends, and
            // a write to them would then kill the program.
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                for (int fd = 0; fd <= 2; ++fd)
                    ::dup2(devNull, fd);
                if (devNull > 2)
                    ::close(devNull);
            }
            closeFrom(3, w - 1);
            closeFrom(w + 1, INT_MAX);
            ::execv(program.c_str(), argv.data());
            report(w, 'E', errno);
            ::_exit(127);
        }
        report(pipeFds[1], program_pid > 0 ? 'P' : 'E', program_pid > 0 ? program_pid : errno);
        ::_exit(0);
    }

    ::close(pipeFds[1]);
    ProcessId started = 0;
    bool failed = false;
    Report r{};
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], &r, sizeof r);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof r))
            break; // end of file: the middle process left and the program's exec closed the pipe
        if (r.kind == 'P')
            started = static_cast<ProcessId>(r.value);
        else
            failed = true;
    }
    ::close(pipeFds[0]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return failed ? 0 : started;
}
