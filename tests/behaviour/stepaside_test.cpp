/*
 * Feeds StepAside a sequence of full-screen reports and switch changes and compares its answer to
 * each one: Hide, Show or None. The rule remembers both inputs, so a story runs on a single object
 * and the result of an event depends on those before it. A separate test fixes how the stored text
 * of the setting is turned into on or off.
 */
#include "behaviour/stepaside.h"

#include "config/settingkeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Change = StepAside::Change;

// One input to the rule and what it must answer.
struct Event {
    enum Kind { FullScreen, Switch } kind;
    bool value;
    Change want;
};

struct Story {
    const char *name;
    // State of the switch before the first event.
    bool switchOn;
    std::vector<Event> events;
};

class StepAsideStories : public testing::TestWithParam<Story> {};

TEST_P(StepAsideStories, HidesOnlyWhileFullScreenWithTheSwitchOn)
{
    const Story &s = GetParam();
    StepAside rule(s.switchOn);
    for (size_t i = 0; i < s.events.size(); ++i) {
        const Event &e = s.events[i];
        const Change got = e.kind == Event::FullScreen ? rule.setFullScreen(e.value) : rule.setSwitch(e.value);
        EXPECT_EQ(got, e.want) << "event " << i;
        EXPECT_EQ(rule.hidden(), e.want == Change::Hide || (e.want == Change::None && rule.hidden()));
    }
}

constexpr auto FS = Event::FullScreen;
constexpr auto SW = Event::Switch;

// An input that answers None is still remembered: with the switch off, going full screen gives
// None, yet turning the switch on afterwards gives Hide at once. A repeated value gives None
// because nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Rule, StepAsideStories,
    testing::Values(
        Story{"FullScreenAndBack", true, {{FS, true, Change::Hide}, {FS, false, Change::Show}}},
        Story{"RepeatedReportsChangeNothing",
              true,
              {{FS, false, Change::None}, {FS, true, Change::Hide}, {FS, true, Change::None},
               {FS, false, Change::Show}, {FS, false, Change::None}}},
        Story{"SwitchOffNeverHides", false, {{FS, true, Change::None}, {FS, false, Change::None}}},
        Story{"SwitchOffWhileHiddenShows", true, {{FS, true, Change::Hide}, {SW, false, Change::Show}}},
        Story{"SwitchOnDuringFullScreenHides", false, {{FS, true, Change::None}, {SW, true, Change::Hide}}},
        Story{"SwitchOnWithoutFullScreenWaits",
              false,
              {{SW, true, Change::None}, {FS, true, Change::Hide}, {SW, true, Change::None}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FullScreenHideSetting, IsOnWhenAbsentAndOtherwiseOnlyForOne)
{
    // Matching is exact: "11" and " 1" count as off, so the text is neither trimmed nor read as a
    // number.
    const std::pair<const char *, bool> cases[] = {{"", true}, {"1", true}, {"0", false}, {"yes", false},
                                                   {"11", false}, {" 1", false}};
    for (const auto &[text, on] : cases)
        EXPECT_EQ(SettingKeys::IsFullScreenHideOn(text), on) << '"' << text << '"';
}

} // namespace
