#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finding, starting and ending processes.
// A process is told by the path of its executable; its image name is that path's file name (no folder).
// Processes whose executable cannot be read (other users', kernel threads) are not seen.

// Process id; 0 means no process.
using ProcessId = std::uint32_t;

// Ids of the processes running the executable file at path, ascending: the same file path as the system
// resolves it (links in it followed). An executable that was deleted or replaced while running still counts
// under its path. A name alone never tells a program's own companion from the same program started from
// another folder, so this is how a program finds the processes it acts on.
std::vector<ProcessId> FindProcessesByExecutable(const std::string &path);
// Ids of all processes with this image name, compared without regard to letter case, ascending; copies
// from every folder. An executable that was deleted or replaced while running still counts under its file
// name.
std::vector<ProcessId> FindProcessesByName(std::string_view name);
// Full path of a running process's executable (without the " (deleted)" mark of a replaced file), and the
// image name, its last part; empty when the process is gone or cannot be read.
std::string ProcessExecutable(ProcessId id);
std::string ProcessImageName(ProcessId id);
// Current folder of a running process; empty when it cannot be read.
std::string ProcessWorkingDir(ProcessId id);
// Whether the process runs and has not ended (a process that ended but was not reaped yet counts as ended).
bool ProcessAlive(ProcessId id);
// Waits, without spinning, until the process has ended or timeoutMs has passed (negative: no limit).
// Returns whether it has ended.
bool WaitForProcessEnd(ProcessId id, int timeoutMs);

// Ends a process. own: end this very process at once with exit code 0; no clean-up runs, id is ignored.
// Otherwise the process is asked to end (SIGTERM) and killed (SIGKILL) when it is still there after
// graceMs. Returns whether it ended the process (false when none was running). Ids 0 and those beyond
// the system's range are refused: they would address process groups or every process.
bool TerminateProcessById(ProcessId id, bool own, int graceMs = 1000);

// Runs program with args (no shell: each argument reaches the program as it is) and returns what it wrote
// to standard output and standard error, interleaved as written. Returns when the program has ended and its
// output is read; while waiting, the calling thread keeps handling its Qt events. Empty when it cannot run.
std::string RunHiddenCommand(const std::string &program, const std::vector<std::string> &args);

// Starts program with args in a session of its own, not waiting for it: it outlives this process however
// this one ends, never becomes this process's zombie, and inherits no descriptor: its standard input,
// output and error are /dev/null. workingDir empty keeps the current folder. Returns the new process's id,
// or 0 when the program could not be started.
ProcessId StartDetached(const std::string &program, const std::vector<std::string> &args,
                        const std::string &workingDir = {});
