/*
 * Opens a window for the local survivor and locks movement and input until it closes. Play takes
 * the locks, has OpenWindow choose the opener for the requested type, and hands the resulting
 * window to the single step. That step polls the window and ends when it's closed, StepEnded
 * passes the step's result to End, and End releases the locks. The m_locked flag ties Play to End,
 * so a play that took nothing also releases nothing.
 */
#include "actors/player/PlayerOpenWindowSequence.h"

#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "core/input/InputController.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(PlayerOpenWindowSequence);

namespace {
using LockAction = BaseMovementController::LockAction;
}  // namespace

// Lets go of the window's table and type, so a param used again doesn't carry the previous
// request.
void PlayerOpenWindowSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    WindowType = WindowTypes::None;
    WindowParams.reset();
}

// --- WindowOpenedStep ---------------------------------------------------------

void WindowOpenedStep::SetWindow(Window* openedWindow) {
    m_window = openedWindow;
}

Window* WindowOpenedStep::GetWindow() const {
    return m_window.Get();
}

// A step that can't watch a window would never finish by itself, so it ends at once with Error.
void WindowOpenedStep::Start() {
    SequenceStep::Start();
    if (!m_window) {
        platform::Debug::LogError(
            "Before starting the step WindowOpenedStep you should Set the window with method "
            "SetWindow");
        End(SequenceEndModes::Error);
    }
}

// Polling means the sequence ends on a later update, not inside the call that closes the window.
void WindowOpenedStep::Update() {
    if (Window* window = m_window.Get(); window != nullptr && !window->IsOpened())
        End(SequenceEndModes::Success);
}

// --- PlayerOpenWindowSequence -------------------------------------------------

void PlayerOpenWindowSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_baseMovementController = owner->GetComponent<BaseMovementController>();
    m_inputController = owner->GetComponent<InputController>();
    m_survivor = owner->GetComponent<Survivor>();
}

// Success needs both a true result and a filled window pointer, and the caller checks the two.
bool PlayerOpenWindowSequence::OpenWindow(const PlayerOpenWindowSequenceParam& param,
                                          Window*& window) const {
    constexpr WindowOpenModes mode = WindowOpenModes::Single;
    // The player may be null here. Crafting still opens in that case, while survivor management
    // refuses.
    SurvivorPlayer* player = m_survivor ? m_survivor->Player() : nullptr;
    switch (param.WindowType) {
        case WindowTypes::SurvivalInventory:
            return WindowDirectory::OpenSurvivorInventoryWindow(mode, m_survivor.Get(), window);
        case WindowTypes::Crafting: {
            CraftingController* crafting = CraftingController::Instance();
            if (crafting == nullptr)
                return false;
            const CraftingWindowOpenParam open(player != nullptr ? player->PlayerId() : "",
                                               "CRAFTING_WINDOW_TITLE", false, false, false);
            return WindowDirectory::OpenGeneralCraftingWindow(mode, crafting->RecipesSO(), open,
                                                              window);
        }
        case WindowTypes::Shop:
            return WindowDirectory::OpenShop("DropdownUI", ShopTapType::HardCoins, window);
        // The opener receives a pointer into the player's own city data, so without a player there
        // is nothing to point at.
        case WindowTypes::CitySurvivorsManagement: {
            if (player == nullptr)
                return false;
            return WindowDirectory::OpenCitySurvivorManagementWindow(
                mode, &player->CityData().m_citySurvivorsData, player->PlayerId(), window);
        }
        case WindowTypes::PartySystemWindow:
            return WindowDirectory::OpenPartySystemWindow(window);
        case WindowTypes::QuestSystemWindow:
            return WindowDirectory::OpenQuestSystemWindow(window);
        case WindowTypes::ShopHardCoins:
            return WindowDirectory::OpenShop("HudInboxButton", ShopTapType::Inbox, window);
        // The remaining types are looked up by their enum value, and this is the only branch that
        // passes WindowParams on. A type that can't be opened comes back as false, which Play
        // turns into an Error end.
        default:
            return WindowDirectory::OpenWindowByEnum(param.WindowType, window, mode,
                                                     param.WindowParams);
    }
}

void PlayerOpenWindowSequence::Play(int sequencePlayId,
                                    std::shared_ptr<PlayerOpenWindowSequenceParam> sequenceParam,
                                    SequencePlayer* sequencePlayer) {
    // Keeps a reference of its own, because sequenceParam is moved into the base call and can't be
    // read afterwards.
    const std::shared_ptr<PlayerOpenWindowSequenceParam> param = sequenceParam;
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    // For a remote survivor the sequence stays running without a step or locks, until something
    // calls End.
    if (!m_survivor || !m_survivor->IsLocalPlayer() || !param)
        return;
    if (m_baseMovementController)
        m_baseMovementController->ToggleAll(LockAction::Lock);
    if (m_inputController)
        m_inputController->ToggleInputExceptPauseButton(false);
    // Set before the opening is tried, so that the End call on the failure path below releases
    // movement and input too.
    m_locked = true;

    Window* window = nullptr;
    if (!OpenWindow(*param, window) || window == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] Opening the window {0} didn't succeed.",
                                                   static_cast<int>(param->WindowType)));
        End(SequenceEndModes::Error);
        return;
    }
    // The window has to be set first, since the step's Start ends with Error when it has none.
    m_windowOpenedStep.SetWindow(window);
    StartStep(m_windowOpenedStep, true);
}

void PlayerOpenWindowSequence::Update() {
    StepSequence::Update();
    // The base update may just have ended the sequence, and then the body must be left alone.
    if (RunningMode() == SequenceRunningModes::None || !m_baseMovementController)
        return;
    if (platform::Rigidbody* body = m_baseMovementController->MyRigidbody()) {
        // Only the vertical part survives: a velocity of (2, -3, 1) becomes (0, -3, 0).
        const platform::Vector3 velocity = body->velocity();
        body->SetVelocity(platform::Vector3(0.0f, velocity.y, 0.0f));
    }
}

void PlayerOpenWindowSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Compared before the base call, so the answer doesn't depend on what the base does to the
    // current step. A step that isn't current doesn't end the sequence.
    const bool current = step != nullptr && step == CurrentStep();
    StepSequence::StepEnded(step, endMode);
    if (current)
        End(endMode);
}

// A second call returns at the first check, so the locks are released once per play.
void PlayerOpenWindowSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    StepSequence::End(endMode);
    m_windowOpenedStep.SetWindow(nullptr);
    if (!m_locked)
        return;
    m_locked = false;
    if (m_baseMovementController)
        m_baseMovementController->ToggleAll(LockAction::Unlock);
    if (m_inputController)
        m_inputController->ToggleInputExceptPauseButton(true);
}

}  // namespace game
