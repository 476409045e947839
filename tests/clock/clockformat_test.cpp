/*
 * Checks that the choice between a 12 and a 24 hour clock follows the locale variables, which the
 * test sets for each case and its guards restore at the end.
 */
#include "platform/clockformat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Restores a variable of the environment when the test ends.
struct SavedVariable {
    const char *name;
    // Empty when the variable did not exist, so that the destructor removes it instead of leaving
    // it set to nothing.
    std::optional<std::string> value;
    explicit SavedVariable(const char *n) : name(n)
    {
        if (const char *v = std::getenv(n))
            value = v;
    }
    ~SavedVariable()
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

TEST(ClockFormat, FollowsTheUsersLocale)
{
    SavedVariable all("LC_ALL");
    SavedVariable time("LC_TIME");
    // LC_ALL outranks LC_TIME: in the last case de_DE wins over en_US and gives 24 hours.
    struct Case {
        const char *all;
        const char *time;
        bool twentyFour;
    } cases[] = {
        {"en_US.UTF-8", "", false}, {"de_DE.UTF-8", "", true}, {"zh_CN.UTF-8", "", true},
        {"en_GB.UTF-8", "", true},  {"C", "", true},           {"", "en_US.UTF-8", false},
        {"de_DE", "en_US", true},
    };
    for (const Case &c : cases) {
        ::setenv("LC_ALL", c.all, 1);
        ::setenv("LC_TIME", c.time, 1);
        EXPECT_EQ(ClockFormat::usesTwentyFourHourClock(), c.twentyFour) << c.all << " / " << c.time;
    }
}

} // namespace
