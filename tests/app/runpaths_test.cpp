/*
 * Feeds folder names to RunDirectoryProblem, expecting an empty string for usable ones and a
 * message for those holding a line feed or carriage return.
 */
#include "app/runpaths.h"

#include <gtest/gtest.h>

namespace {

TEST(RunDirectoryProblem, AFolderWithALineBreakIsRefusedWithItsName)
{
    struct Case {
        std::string dir;
        bool usable;
    } cases[] = {
        {"/home/me/deskpet", true},
        {"/home/me/桌宠 新 (2)/=;[x]", true},
        {"/home/me/a\nb", false},
        {"/home/me/a\r", false},
        {"/home/me/\n[角色属性]\n千分比=9999", false},
    };
    for (const Case &c : cases) {
        const std::string problem = RunDirectoryProblem(c.dir);
        EXPECT_EQ(problem.empty(), c.usable) << c.dir;
        if (!c.usable) {
            // The message must hold the name byte for byte; escaping its line break would fail
            // here.
            EXPECT_NE(problem.find(c.dir), std::string::npos) << problem;
        }
    }
}

} // namespace
