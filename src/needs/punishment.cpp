/*
 * Decides whether a press on a pet is accepted and, on a refusal, sets off one of two reactions.
 * The draw is compared with pet 1's mood whichever pet was pressed, while a pet already in its
 * flight is refused before any draw. The shake blocks its thread through its pauses, so it is
 * handed to a worker; the flight is started on the calling thread.
 */
#include "needs/punishment.h"

#include "core/appcontext.h"
#include "pets/motion.h"
#include "core/pet.h"
#include "core/petui.h"
#include "pets/pets.h"

#include <array>
#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr std::array<std::pair<int, int>, 8> ShakePattern{{
    {-3, -3}, {-5, 0}, {-3, 3}, {0, 5}, {3, 3}, {5, 0}, {3, -3}, {0, -5},
}};
constexpr int ShakePasses = 2;
constexpr int ShakePauseMs = 10;

} // namespace

void ScreenShake(AppContext &context)
{
    PetUi *ui = context.ui;
    if (!ui)
        return;
    ui->showScreenshot();
    for (int pass = 0; pass < ShakePasses; ++pass) {
        for (size_t move = 0; move < ShakePattern.size(); ++move) {
            ui->moveScreenshot(ShakePattern[move].first, ShakePattern[move].second);
            if (move + 1 < ShakePattern.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(ShakePauseMs));
        }
    }
    ui->moveScreenshot(0, 0);
    ui->hideScreenshot();
}

bool PunishPress(AppContext &context, int pet)
{
    if (!context.settings.punishMode)
        return true;
    if (PetAt(context, pet).action == ActionKind::PunishFlight)
        return false;
    const int c = RandomBetween(context, 1, 100);
    // A mood of 70 accepts draws of 1 to 70 and refuses 71 to 100; from 100 up nothing is refused.
    if (PetAt(context, 1).mood >= c)
        return true;
    if (RandomBetween(context, 1, 2) == 1) {
        // The screen already shaking is shake enough for a second refusal.
        context.screenShakeWorker.tryStart([&context] { ScreenShake(context); });
    } else {
        FlyToRandomTarget(context, pet);
    }
    return false;
}
