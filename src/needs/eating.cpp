#include "needs/eating.h"

#include "core/appcontext.h"
#include "core/serialworker.h"
#include "needs/attributes.h"
#include "platform/destroyfile.h"
#include "platform/recyclebin.h"
#include "core/pet.h"
#include "core/petui.h"
#include "pets/pets.h"
#include "pets/motion.h"

#include <array>
#include <cctype>
#include <functional>
#include <utility>

namespace {

struct Food {
    std::string_view text; // "QQ" and "bilibili" are matched in any letter case, kept lower case here
    int satiety;
};

constexpr std::array<Food, 6> FoodTable{{
    {"鸡腿", 10},
    {"猪腿", 15},
    {"烤全羊", 20},
    {"qq", -10},
    {"bilibili", 50},
    {"新建", 2},
}};
constexpr int PlainFood = 1;

void ShowBowl(AppContext &context, PetUi::BowlPicture picture)
{
    if (context.ui)
        context.ui->setBowlPicture(picture);
}

// The file goes to the trash, or is destroyed with the force-delete switch on: on the disposal worker
// when there is one, since a big folder takes long and the ticks must not wait for it.
void DisposeOf(AppContext &context, const std::string &path)
{
    std::function<void()> job;
    if (context.settings.forceDelete)
        job = [path] { FileDestroyer::DestroyFile(path); };
    else
        job = [path] { RecycleBin::RecycleFile(path); };
    if (context.fileDisposal)
        context.fileDisposal->post(std::move(job));
    else
        job();
}

} // namespace

int FoodValue(std::string_view path)
{
    // Folding ASCII letters leaves the bytes of other UTF-8 characters alone, so the Chinese texts
    // still match exactly while "QQ" and "bilibili" match in any case.
    std::string folded(path);
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Food &food : FoodTable) {
        if (folded.find(food.text) != std::string::npos)
            return food.satiety;
    }
    return PlainFood;
}

void EatNextFile(AppContext &context)
{
    std::string path;
    {
        std::lock_guard lock(context.eatQueueLock);
        if (context.eatQueue.empty())
            return;
        path = std::move(context.eatQueue.front());
        context.eatQueue.pop_front();
    }
    context.eatingFile = path;
    ShowBowl(context, PetUi::BowlPicture::Full);
    if (context.pets.count() >= 1) {
        Pet &pet = PetAt(context, 1);
        if (pet.satiety >= 1 && pet.satiety <= 100) {
            // A new meal counts its frames from the first; one eaten while the last still runs does not
            // lengthen it. A meal cut short by a drag left its count behind, so start again from 0.
            if (pet.action != ActionKind::Eat)
                pet.eatFrame = 0;
            ChangeAction(context, pet, ActionKind::Eat); // a punishment flight under way ends here
            pet.busy = 1;
            DisposeOf(context, path);
            ChangeSatiety(context, FoodValue(path));
        }
    }
    ShowBowl(context, PetUi::BowlPicture::Resting);
}
