#include "behaviour/interaction.h"

#include "core/appcontext.h"
#include "needs/attributes.h"
#include "needs/punishment.h"
#include "core/pet.h"
#include "core/petui.h"
#include "pets/pets.h"
#include "core/soundplayer.h"


namespace {

constexpr int BowlStep = 2;

void PlayPressSound(AppContext &context)
{
    const int n = RandomBetween(context, 1, 3);
    if (context.sounds)
        context.sounds->play(static_cast<PetSound>(static_cast<int>(PetSound::Press1) + n - 1));
}

// Arms the drag unless the button came up while the press was being handled: a quick click's release
// can arrive before the worker gets here, and arming after it would leave the pet stuck to the pointer
// with no button held. The release clears pressed before buttonHeld, so either this sees it, or the
// release's clearing of buttonHeld comes after the store here.
void HoldIfStillPressed(Pet &pet)
{
    pet.buttonHeld = 1;
    if (pet.pressed == 0)
        pet.buttonHeld = 0;
}

} // namespace

void LeftPressWorker(AppContext &context, int objectId)
{
    const int i = FindPetByObject(context, objectId);
    if (i > 0) {
        if (!PunishPress(context, i)) {
            PlayPressSound(context);
        } else {
            HoldIfStillPressed(PetAt(context, i));
            if (context.ui) {
                context.ui->setDiaryPicture(PetUi::DiaryPicture::Plain);
                if (context.ui->diaryFrameVisible()) {
                    context.ui->hideDiaryFrame();
                    ChangeMood(context, 1, -10);
                }
            }
            PlayPressSound(context);
        }
    }
}

PetInteraction::~PetInteraction()
{
    m_context.leftPressWorker.wait();
}

void PetInteraction::objectLeftPressed(int id)
{
    if (const int i = FindPetByObject(m_context, id); i > 0)
        PetAt(m_context, i).pressed = 1;
    // A press while the previous one is still being handled is dropped.
    m_context.leftPressWorker.tryStart([&context = m_context, id] { LeftPressWorker(context, id); });
}

void PetInteraction::mouseMoved(int x, int y, int idUnderCursor)
{
    const int i = FindPetByObject(m_context, idUnderCursor);
    if (i <= 0)
        return;
    Pet &pet = PetAt(m_context, i);
    if (pet.buttonHeld != 1)
        return;
    if (pet.dragging == 0) {
        pet.dragging = 1;
        SetPetAction(m_context, i, ActionKind::Dragged, 0, 0, 0);
        pet.action = ActionKind::Dragged;
    }
    const int left = static_cast<int>(x - pet.width / 2.0);
    const int top = static_cast<int>(y - pet.height * 0.5);
    std::lock_guard lock(m_context.sceneLock);
    m_context.scene->move(pet.objectId, left, top);
}

void PetInteraction::release(int id)
{
    const int i = FindPetByObject(m_context, id);
    if (i <= 0)
        return;
    Pet &pet = PetAt(m_context, i);
    pet.pressed = 0;
    pet.buttonHeld = 0;
    pet.dragging = 0;
}

void PetInteraction::objectLeftReleased(int id)
{
    release(id);
}

void PetInteraction::objectLeft(int id)
{
    release(id);
}

void PetInteraction::objectRightPressed(int id)
{
    const int i = FindPetByObject(m_context, id);
    if (i > 0 && m_context.ui)
        m_context.ui->showSettingsPanel(i);
}

void PetInteraction::keyPressed(SceneKey key)
{
    PetUi *ui = m_context.ui;
    if (!ui || (key != SceneKey::Left && key != SceneKey::Right))
        return;
    const int left = ui->bowlLeft();
    const bool toLeft = key == SceneKey::Left;
    if (toLeft ? left - BowlStep <= 0 : left + BowlStep >= m_context.screen.screenWidth - ui->bowlWidth())
        return;
    if (m_context.settings.bowlWalking == 0) {
        ui->setBowlPicture(PetUi::BowlPicture::Walking);
        m_context.settings.bowlWalking = 1;
    }
    ui->setBowlLeft(toLeft ? left - BowlStep : left + BowlStep);
}

void PetInteraction::keyReleased(SceneKey key)
{
    if (!m_context.ui || (key != SceneKey::Left && key != SceneKey::Right))
        return;
    m_context.ui->setBowlPicture(PetUi::BowlPicture::Resting);
    m_context.settings.bowlWalking = 0;
}
