/*
 * Keeps one pet process under watch and starts it again after an unplanned end. RunGuard first
 * settles on a process, then waits for its end and asks EndedOnPurpose which way to go: wait for a
 * successor, or restart within a limit. The target is updated from each running pet the guard
 * finds, so a later restart uses that pet's real executable and folder.
 */
#include "companions/guard/guardloop.h"

#include "companions/companionnames.h"
#include "platform/filebytes.h"

#include <deque>
#include <filesystem>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

ProcessId waitForPet(const GuardTarget &target, std::chrono::milliseconds limit)
{
    // The search comes before the time check, so even a limit of 0 looks once. With the 500 ms
    // pause the wait can overrun the limit slightly.
    const auto end = Clock::now() + limit;
    for (;;) {
        if (const ProcessId pet = FindPet(target))
            return pet;
        if (Clock::now() >= end)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

std::string intendedEndFile(const GuardTarget &target)
{
    return target.binDir + "/" + CompanionNames::IntendedEndFile;
}

} // namespace

ProcessId FindPet(const GuardTarget &target)
{
    for (ProcessId id : FindProcessesByExecutable(target.executable))
        if (ProcessAlive(id))
            return id;
    return 0;
}

ProcessId AnnouncedPet(const GuardTarget &target, ProcessId announced)
{
    // The name check matters because the system may have given the id to another program since.
    return announced != 0 && ProcessAlive(announced) && ProcessImageName(announced) == target.name ? announced : 0;
}

void AdoptRunningPet(GuardTarget &target, ProcessId pet)
{
    // A value that cannot be read leaves the former one in place. name and binDir never change
    // here, so the intended-end record keeps its path.
    if (std::string exe = ProcessExecutable(pet); !exe.empty())
        target.executable = std::move(exe);
    if (std::string dir = ProcessWorkingDir(pet); !dir.empty())
        target.workingDir = std::move(dir);
    // A record left for this id by an earlier process that had it does not speak for this one.
    if (FileBytes::read(intendedEndFile(target)).value_or("") == std::to_string(pet))
        std::filesystem::remove(intendedEndFile(target));
}

bool EndedOnPurpose(const GuardTarget &target, ProcessId pet)
{
    const std::string path = intendedEndFile(target);
    // A missing record reads as "", which equals no id. A record with another id is left in place.
    if (FileBytes::read(path).value_or("") != std::to_string(pet))
        return false;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return true;
}

int RunGuard(GuardTarget target, const GuardTiming &timing, ProcessId announced)
{
    ProcessId pet = AnnouncedPet(target, announced);
    if (pet == 0)
        pet = waitForPet(target, timing.attachWait);
    if (pet == 0)
        return 0;
    AdoptRunningPet(target, pet);

    std::deque<Clock::time_point> starts;
    for (;;) {
        WaitForProcessEnd(pet, -1);
        if (EndedOnPurpose(target, pet)) {
            pet = waitForPet(target, timing.successorWait);
            if (pet == 0)
                return 0;
            AdoptRunningPet(target, pet);
            continue;
        }
        // Crashed or killed: start it again, unless it keeps dying.
        pet = 0;
        while (pet == 0) {
            // With the defaults, a pet that dies at once is started about 2, 4 and 6 seconds after
            // the first end; the next pass finds three recent starts and gives up.
            while (!starts.empty() && Clock::now() - starts.front() > timing.restartWindow)
                starts.pop_front();
            if (static_cast<int>(starts.size()) >= timing.maxRestarts)
                return 1;
            std::this_thread::sleep_for(timing.retryDelay);
            if ((pet = FindPet(target)) != 0) {
                AdoptRunningPet(target, pet); // someone else started it meanwhile
                break;
            }
            // Recorded before the result is known, so failed starts count towards the limit too; a
            // return of 0 repeats the loop.
            starts.push_back(Clock::now());
            pet = StartDetached(target.executable, {}, target.workingDir);
        }
    }
}
