// The panel's exit ends the process at once, without the usual clean-up: settings written just before
// it, still on their way to a slow disk, must be in the file all the same.
#include "app/exitprogram.h"
#include "config/configstore.h"
#include "config/writebehindstore.h"
#include "core/appcontext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file on a disk that takes its time over every write.
class SlowDisk : public ConfigStore {
public:
    using ConfigStore::ConfigStore;
    void WriteAttribute(std::string_view key, std::string_view value) const override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ConfigStore::WriteAttribute(key, value);
    }
};

TEST(ExitProgramTest, ThePanelsExitWritesWhatWaitsBeforeTheProcessEnds)
{
    const fs::path dir = fs::temp_directory_path() / ("exitprogram-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string ini = (dir / "配置.ini").string();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SlowDisk file(ini);
        WriteBehindStore config(file);
        AppContext context;
        context.paths.binDir = dir.string();
        context.config = &config;
        config.WriteAttribute("千分比", "37"); // the slider's last move
        ExitProgramFromPanel(context);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ConfigStore(ini).ReadAttribute("千分比"), "37");
    fs::remove_all(dir);
}

} // namespace
