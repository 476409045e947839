/*
 * Checks how changes of satiety and mood reach the pet, the texts shown and the stored attributes,
 * using a PetWorld whose parts can be read back. A change has to arrive in all three places, with
 * a percent sign only in the shown text, whereas the caught-up satiety is shown and nothing more.
 * The tables give start values and results, and each case builds its own world, so no state passes
 * between cases. One test changes the same pet from three threads and checks the sums.
 */
#include "needs/attributes.h"

#include "../support/petfakes/petfixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct SatietyCase {
    int satiety, mood, delta;
    int satietyAfter, moodAfter;
};

class ChangeSatietyTable : public testing::TestWithParam<SatietyCase> {};

TEST_P(ChangeSatietyTable, LimitsShowsStoresAndMovesTheMoodByTheRequestedDelta)
{
    const SatietyCase c = GetParam();
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    pet.satiety = c.satiety;
    pet.mood = c.mood;
    ChangeSatiety(w.context, c.delta);
    EXPECT_EQ(pet.satiety, c.satietyAfter);
    EXPECT_EQ(pet.mood, c.moodAfter);
    EXPECT_EQ(w.ui.satietyTexts.back(), std::to_string(c.satietyAfter) + "%");
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), std::to_string(c.satietyAfter));
    // An unchanged mood must be neither shown nor stored, so the lists and the attribute stay
    // empty.
    if (c.moodAfter == c.mood) {
        EXPECT_TRUE(w.ui.moodTexts.empty());
        EXPECT_EQ(w.context.config->ReadAttribute("心情"), "");
    } else {
        EXPECT_EQ(w.ui.moodTexts.back(), std::to_string(c.moodAfter) + "%");
        EXPECT_EQ(w.context.config->ReadAttribute("心情"), std::to_string(c.moodAfter));
    }
}

// The mood follows the requested delta, not the part that fits: 80 + 50 stops at 100, yet the mood
// still gains 25. The steps are no plain proportion: 2 adds 1, 3 adds nothing and 15 adds 7.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeSatietyTable,
                         testing::Values(SatietyCase{1, 10, -1, 0, 10}, SatietyCase{80, 10, 50, 100, 35},
                                         SatietyCase{5, 30, -10, 0, 20}, SatietyCase{50, 10, 1, 51, 10},
                                         SatietyCase{50, 10, 2, 52, 11}, SatietyCase{50, 10, 10, 60, 15},
                                         SatietyCase{50, 10, 15, 65, 17}, SatietyCase{50, 10, 20, 70, 20},
                                         SatietyCase{99, 90, 15, 100, 97}, SatietyCase{50, 10, 3, 53, 10}));

struct MoodCase {
    int mood, delta, after;
};

class ChangeMoodTable : public testing::TestWithParam<MoodCase> {};

TEST_P(ChangeMoodTable, BelowZeroBecomesOneExactlyZeroStaysAbove100Is100)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    pet.mood = GetParam().mood;
    ChangeMood(w.context, 1, GetParam().delta);
    EXPECT_EQ(pet.mood, GetParam().after);
    EXPECT_EQ(w.context.config->ReadAttribute("心情"), std::to_string(GetParam().after));
}

// 5 - 10 would be -5 and becomes 1, while 5 - 5 stays 0. A mood of 0 therefore rises to 1 when 1
// is taken away.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeMoodTable,
                         testing::Values(MoodCase{5, -10, 1}, MoodCase{5, -5, 0}, MoodCase{90, 25, 100},
                                         MoodCase{0, -1, 1}, MoodCase{50, 1, 51}));

TEST(ChangeMood, PetNumbersBelowOneOrOfNoPetDoNothing)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    pet.mood = 10;
    // The only pet has number 1, so 0 is below the range and 2 belongs to nobody.
    ChangeMood(w.context, 0, 5);
    ChangeMood(w.context, 2, 5);
    EXPECT_EQ(pet.mood, 10);
    EXPECT_EQ(w.context.config->ReadAttribute("心情"), "");
}

TEST(ChangeSatiety, ConcurrentChangesAreEachWhole)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    pet.satiety = 10;
    pet.mood = 10;
    // The sums are the same in whatever order the threads run: satiety 10 + 40 + 20 * 2 = 90 and
    // mood 10 + 20 * 2 + 20 = 70. Both stay under 100, where the limit could hide a lost change.
    std::jthread a([&] {
        for (int i = 0; i < 40; ++i)
            ChangeSatiety(w.context, 1);
    });
    std::jthread b([&] {
        for (int i = 0; i < 20; ++i)
            ChangeMood(w.context, 1, 2);
    });
    for (int i = 0; i < 20; ++i)
        ChangeSatiety(w.context, 2); // +1 mood each
    // Joined by hand because the values are read below, before the destructors would join the
    // threads.
    a.join();
    b.join();
    EXPECT_EQ(pet.satiety, 90);
    EXPECT_EQ(pet.mood, 70);
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), "90");
    EXPECT_EQ(w.context.config->ReadAttribute("心情"), "70");
}

struct CatchUpCase {
    const char *what;
    int stored, caughtUp;
    int petNow; // -1: no main pet yet
    const char *shown;
};

class ShowSatietyCaughtUpTable : public testing::TestWithParam<CatchUpCase> {};

TEST_P(ShowSatietyCaughtUpTable, TheAbsenceMovesTheSatietyOfNowAndNothingIsStored)
{
    const CatchUpCase c = GetParam();
    PetWorld w;
    if (c.petNow >= 0)
        w.addPet(10, 10).satiety = c.petNow;
    ShowSatietyCaughtUp(w.context, c.stored, c.caughtUp);
    ASSERT_EQ(w.ui.satietyTexts.size(), 1u) << c.what;
    EXPECT_EQ(w.ui.satietyTexts.back(), c.shown) << c.what;
    if (c.petNow >= 0) {
        EXPECT_EQ(w.context.pets.at(1).satiety, c.petNow) << "the pet keeps its own value";
    }
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), "") << "only shown";
}

// The loss during the absence is applied to the present value: 70 + (54 - 60) gives 64, and 2 + (0
// - 5) is held at 0. Without a pet the caught-up value itself is shown.
INSTANTIATE_TEST_SUITE_P(Cases, ShowSatietyCaughtUpTable,
                         testing::Values(CatchUpCase{"nothing meanwhile", 60, 54, 60, "54%"},
                                         CatchUpCase{"no pet yet", 60, 54, -1, "54%"},
                                         CatchUpCase{"a meal meanwhile", 60, 54, 70, "64%"},
                                         CatchUpCase{"a decay tick meanwhile", 60, 54, 59, "53%"},
                                         CatchUpCase{"a day away, then a meal", 60, 0, 75, "15%"},
                                         CatchUpCase{"never below 0", 5, 0, 2, "0%"},
                                         CatchUpCase{"full after a big meal", 10, 9, 100, "99%"}));

} // namespace
