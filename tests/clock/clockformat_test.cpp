#include "platform/clockformat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The system locale is read once per process, so each locale is asked in a child of its own.
// Returns 1 for a 24-hour clock, 0 for a 12-hour clock, -1 when the child failed.
int askInChild(const char *locale)
{
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv("LC_ALL", locale, 1);
        ::_exit(ClockFormat::usesTwentyFourHourClock() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ClockFormat, FollowsTheUsersLocale)
{
    struct Case {
        const char *locale;
        int twentyFour;
    } cases[] = {{"en_US.UTF-8", 0}, {"de_DE.UTF-8", 1}, {"zh_CN.UTF-8", 1}, {"en_GB.UTF-8", 1}, {"C", 1}};
    for (const Case &c : cases)
        EXPECT_EQ(askInChild(c.locale), c.twentyFour) << c.locale;
}

} // namespace
