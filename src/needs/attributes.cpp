/*
 * Changes satiety and mood by adding a delta to the value in memory, limiting the sum, storing it,
 * and then updating the read-out and configuration, all under attributeLock. A satiety change
 * applies the mood change that follows from it within the same lock, so no other change made here
 * comes between the two. Two helpers do less: one only writes the read-out, the other only
 * corrects the value in memory.
 */
#include "needs/attributes.h"

#include "core/appcontext.h"
#include "config/settingkeys.h"
#include "core/pet.h"
#include "core/petui.h"
#include "pets/pets.h"

#include <algorithm>

namespace {

Pet *MainPet(AppContext &context)
{
    return context.pets.count() >= 1 ? &PetAt(context, 1) : nullptr;
}

// ChangeMood's steps with attributeLock held.
void ChangeMoodLocked(AppContext &context, Pet &pet, bool isMain, int delta)
{
    int mood = pet.mood + delta;
    if (mood < 0)
        mood = 1;
    if (mood > 100)
        mood = 100;
    pet.mood = mood;
    // Only the main pet's needs are shown and stored; clones' values live in memory alone.
    if (!isMain)
        return;
    if (context.ui)
        context.ui->setMoodText(PercentText(mood));
    context.config->WriteAttribute(SettingKeys::Mood, std::to_string(mood));
}

} // namespace

std::string PercentText(int value)
{
    return std::to_string(value) + "%";
}

int MoodChangeForSatietyDelta(int delta)
{
    switch (delta) {
    case 2: return 1;
    case 10: return 5;
    case 15: return 7;
    case 20: return 10;
    case 50: return 25;
    case -10: return -10;
    default: return 0;
    }
}

void ChangeSatiety(AppContext &context, int delta)
{
    Pet *pet = MainPet(context);
    if (!pet)
        return;
    std::lock_guard lock(context.attributeLock);
    int satiety = pet->satiety + delta;
    if (satiety < 1)
        satiety = 0;
    if (satiety > 100)
        satiety = 100;
    // Stored only after limiting, so code reading satiety without the lock does not see a passing
    // value such as 115.
    pet->satiety = satiety;
    context.behaviourWake.notify(); // the resting pets' ticks may now have a hunger line to show
    if (context.ui)
        context.ui->setSatietyText(PercentText(satiety));
    context.config->WriteAttribute(SettingKeys::Satiety, std::to_string(satiety));
    // Chosen by the requested delta, not the limited one: at satiety 95, +20 stops at 100, yet
    // mood still gets +10. ChangeMood would take attributeLock a second time, hence the Locked
    // form.
    if (const int mood = MoodChangeForSatietyDelta(delta))
        ChangeMoodLocked(context, *pet, true, mood);
}

void ShowSatietyCaughtUp(AppContext &context, int storedSatiety, int caughtUp)
{
    const Pet *pet = MainPet(context);
    std::lock_guard lock(context.attributeLock);
    const int current = pet ? pet->satiety.load() : storedSatiety;
    // With 60 stored, 50 caught up and a meal that has since brought the pet to 70, this shows 70
    // + (50 - 60) = 60.
    const int shown = std::clamp(current + (caughtUp - storedSatiety), 0, 100);
    if (context.ui)
        context.ui->setSatietyText(PercentText(shown));
}

void ChangeMood(AppContext &context, int pet, int delta)
{
    if (pet < 1 || pet > context.pets.count())
        return;
    Pet &record = PetAt(context, pet);
    std::lock_guard lock(context.attributeLock);
    ChangeMoodLocked(context, record, pet == 1, delta);
}

void KeepSatietyInRange(AppContext &context)
{
    Pet *pet = MainPet(context);
    if (!pet)
        return;
    std::lock_guard lock(context.attributeLock);
    if (pet->satiety > 100)
        pet->satiety = 100;
    else if (pet->satiety <= 0)
        pet->satiety = 1;
}
