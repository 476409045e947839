/*
 * Works out which pet to guard, first from the configuration beside the guard and, if that gives
 * no usable process name, from the launch record.
 */
#include "companions/guard/guardtarget.h"

#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

namespace {

std::string parentOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

std::optional<GuardTarget> FindGuardTarget(const std::string &guardDir, const std::string &dataDir)
{
    const ConfigStore config(guardDir + "/配置.ini");
    const std::string name = config.ReadSetting(SettingKeys::ProcessName);
    if (!name.empty() && name.find('/') == std::string::npos) {
        std::string binDir = config.ReadSetting(SettingKeys::HomeDir);
        // Only an absolute folder is accepted, since the run directory is derived from it:
        // /opt/pet/bin gives /opt/pet.
        if (binDir.empty() || binDir.front() != '/')
            binDir = guardDir;
        const std::string runDir = parentOf(binDir);
        return GuardTarget{name, runDir + "/" + name, runDir, binDir};
    }

    const std::string record = TextCodec::gbkToUtf8(FileBytes::read(dataDir + "/pmrk.dat").value_or(""));
    // Searching from the end lets the folder itself contain "||". The record "/opt/pet||cat" gives
    // executable /opt/pet/cat and binDir /opt/pet/bin.
    const size_t bar = record.rfind("||");
    if (bar == std::string::npos || bar == 0 || record.front() != '/')
        return std::nullopt;
    const std::string runDir = record.substr(0, bar), exe = record.substr(bar + 2);
    if (exe.empty() || exe.find('/') != std::string::npos)
        return std::nullopt;
    return GuardTarget{exe, runDir + "/" + exe, runDir, runDir + "/bin"};
}
