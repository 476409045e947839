#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finding, starting and ending processes by their executable's file name.
// A process's image name is the file name of its executable (no folder); processes whose executable
// cannot be read (other users', kernel threads) are not seen.

// Process id; 0 means no process.
using ProcessId = std::uint32_t;

// Whether a process with this image name runs; names compare without regard to letter case.
bool ProcessExists(std::string_view name);
// Id of the first process, in ascending id order, whose image name equals name without regard to letter
// case; 0 when there is none. An executable that was deleted or replaced while running still counts under
// its file name.
ProcessId FindProcessByName(std::string_view name);
// Ids of all processes with this image name, ascending.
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
