#pragma once

#include <optional>
#include <string>

// The pet the guard watches: its image name, the executable and folder to start it from again, and the
// binDir where it records an intended end.
struct GuardTarget {
    std::string name;
    std::string executable;
    std::string workingDir;
    std::string binDir;
};

// The pet as the guard finds it: from "主目录" and "进程名" of the configuration file beside the guard
// (guardDir + "/配置.ini"), else from the launch record dataDir + "/pmrk.dat" ("<runDir>||<exe name>").
// The executable is taken to lie in the run directory, the folder above binDir; once the guard watches a
// pet (one found there, or the one that announced itself) it learns the real executable and folder from
// the process (see AdoptRunningPet).
std::optional<GuardTarget> FindGuardTarget(const std::string &guardDir, const std::string &dataDir);
