/*
 * Carries a survivor through looting one container: opening animation, timed unlock, then a loot
 * window or automatic pickup, and a cleanup at the end. Start finds the container by the local id
 * in the sequence parameter and, on the device of the local player only, starts a coroutine that
 * waits, unlocks and goes on to FinishOpening. Update watches for the closed window or the
 * auto-loot flag, lets the animation exit and then calls End. End serves success, cancel and error
 * alike and clears the fields of the run, so the step can start again. SetOwner has to come before
 * Start, because the components used everywhere else are looked up there.
 */
#include "needs/LootingStep.h"

#include <algorithm>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/PlayerUI.h"
#include "combat/MeleeThrowableBullet.h"
#include "core/input/InputController.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryHelper.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "needs/StepComponents.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"
#include "player/AutoplayAI.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "realtime/LootableEntity.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/floating/GenericFloatingTaskUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

// Looks up the owner's components once. One that isn't found is logged but doesn't stop the step,
// so code that calls into these references has to test them first.
void LootingStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_user = owner->GetComponent<ContextualActionUser>();
    const Survivor* survivor = owner->GetComponent<Survivor>();
    m_player = survivor != nullptr ? survivor->Player() : nullptr;
    m_inputController = owner->GetComponent<InputController>();
    m_movementController = owner->GetComponent<HumanController>();
    LogIfMissing(*owner, m_actionPlayer.Get(), "ActionControllerPlayer");
    LogIfMissing(*owner, m_equipmentHelper.Get(), "EquipmentHelper");
    LogIfMissing(*owner, m_user.Get(), "ContextualActionUser");
    LogIfMissing(*owner, m_player.Get(), "SurvivorPlayer");
    LogIfMissing(*owner, m_inputController.Get(), "InputController");
    LogIfMissing(*owner, m_movementController.Get(), "HumanController");
    // Created only once and kept for later runs, also when the owner is set again. End recycles
    // this instance and doesn't destroy it.
    if (!m_lootActionControllerInstance && m_actionPlayer)
        m_lootActionControllerInstance =
            m_actionPlayer->CreateAction<ThreeStatesAnimActionController>(
                m_lootActionControllerPrefab);
    // Optional, so its absence isn't logged: without it the stat multiplier stays at 1.
    m_actorStatModule = owner->GetComponent<ActorStatModule>();
}

// True where the owner is the local player. Elsewhere the step only plays the animation and tidies
// up, while the unlock, the window, input and saving are left to the driving device.
bool LootingStep::IsDrivingDevice() const {
    const platform::GameObject* owner = Owner();
    const Survivor* survivor = owner != nullptr ? owner->GetComponent<Survivor>() : nullptr;
    return survivor != nullptr && survivor->IsLocalPlayer();
}

// A coroutine needs a component to run on, and the step borrows the sequence for that. The cast
// gives null when there is no sequence or it is no component, and Start then launches no routine.
platform::Component* LootingStep::RoutineHost() const {
    return dynamic_cast<platform::Component*>(m_sequence);
}

// Picks the animation by height. With an offset of 0.5, say, and a survivor at 2.0, a container at
// 2.3 is under 2.5 and gets the downward set, while one at exactly 2.5 gets the upward set.
const LootingStep::OverrideStartInteractionData& LootingStep::GetAutoAnimData(
    float containerHeight, float survivorHeight) const {
    return containerHeight < survivorHeight + m_offsetHeightToCheckAutoAnim
               ? m_startInteractionAnimDataDown
               : m_startInteractionAnimDataUp;
}

// The stat speeds up the unlock by division: 4 seconds at a multiplier of 2 take 2 seconds, and at
// a multiplier of 0 they stay 4. Without a container the result is 0, which means no wait.
float LootingStep::UnlockSeconds() const {
    const LootableInventory* lootable = m_mainLootableInventory.Get();
    if (lootable == nullptr)
        return 0.0f;
    // A stat total of 0 or less would stretch the unlock without end: the
    // container then unlocks in its own time.
    const float divisor = m_statMultiplier > 0.0f ? m_statMultiplier : 1.0f;
    return lootable->GetStartInteractionAnimData().m_unlockTime / divisor;
}

void LootingStep::Start() {
    SequenceStep::Start();
    // Without a parameter the entity stays null, so the step ends with the error below instead of
    // going on without a target.
    const auto param = SequenceParam();
    ServerEntity* entity = nullptr;
    if (param != nullptr)
        ServerEntities::GetEntityByLocalId(param->LocalId, entity);
    LootableInventory* lootable = nullptr;
    if (entity != nullptr) {
        lootable = entity->GetComponent<LootableInventory>();
        // The container may sit on a child object, and the argument true also finds it on an
        // inactive one.
        if (lootable == nullptr)
            lootable = entity->gameObject()->GetComponentInChildren<LootableInventory>(true);
    }
    if (lootable == nullptr) {
        platform::Debug::LogError("[ERROR] The entity " +
                                  (entity != nullptr
                                       ? entity->ToString()
                                       : (param != nullptr ? param->LocalId : std::string("?"))) +
                                  " needs a LootableInventory to be looted");
        // Called before the container is stored, so the parts of End that deal with a container
        // are skipped, while equipment and rotation are still put back.
        End(SequenceEndModes::Error);
        return;
    }
    m_lootServerEntity = entity;
    m_mainLootableInventory = lootable;

    if (EquipmentHelper* equipment = m_equipmentHelper.Get()) {
        equipment->ToggleEquipmentAnimatorLayer(false);
        // Hiding is remembered only when there was an item to hide. End shows the primary item
        // again only in that case.
        if (equipment->HasMainEquippedItem()) {
            equipment->ToggleHidePrimaryItem(true);
            m_itemSwitchType = ItemSwitchType::HidePrimaryItem;
        }
    }
    // Set afresh because the step is reused: the multiplier of the last container must not carry
    // over to one without a stat.
    m_statMultiplier = 1.0f;
    const StartInteractionAnimData& data = lootable->GetStartInteractionAnimData();
    if (data.m_actorStatModificator != ActorStatTypes::None && m_actorStatModule)
        m_statMultiplier = m_actorStatModule->GetTotalValue(data.m_actorStatModificator);

    // The container's own animation names are the default. With m_auto they are all replaced
    // together by the set that fits the height.
    OverrideStartInteractionData chosen{data.m_animState, data.m_animLayer,
                                        data.m_animatorLootStatesTag, data.m_exitParameterName};
    if (data.m_auto && Owner() != nullptr)
        chosen = GetAutoAnimData(lootable->transform()->position().y,
                                 Owner()->transform()->position().y);
    m_actionParameter.Executer = Owner();
    m_actionParameter.SetStartStateName(chosen.m_animState);
    m_actionParameter.SetStatesTagName(chosen.m_animatorLootStatesTag);
    m_actionParameter.SetExitParameterName(chosen.m_exitParameterName);
    m_actionParameter.AnimatorLayer = chosen.m_animLayer;
    if (m_actionPlayer && m_lootActionControllerInstance) {
        // A failed animation is logged and the looting goes on. Update doesn't wait for a
        // controller that isn't running, so the step can still end.
        ErrorRegistry& errors =
            m_actionPlayer->PlayAction(m_lootActionControllerInstance.Get(), m_actionParameter);
        if (errors.HasErrors())
            platform::Debug::LogError(errors.ToString());
    }

    if (IsDrivingDevice()) {
        if (platform::Component* host = RoutineHost()) {
            // The flag is raised after the call, and the routine lowers it when it is done. The
            // routine must therefore suspend at least once before StartCoroutine returns, which
            // its opening wait provides.
            m_routine = host->StartCoroutine(OpeningRoutine());
            m_routineRunning = true;
        }
    }
    // Done on every device, not just the driving one, and released in End, so each way out of the
    // step has to pass through there.
    if (HumanController* movement = m_movementController.Get())
        movement->LockApplyRotation(BaseMovementController::LockAction::Lock);
}

// Waits for the opening delay, then for the unlock if one is still due. The container and its
// entity are fetched again after each wait, since either may have been destroyed in the meantime.
platform::Routine LootingStep::OpeningRoutine() {
    co_await platform::WaitForSeconds(m_openInventoryDelay);
    LootableInventory* lootable = m_mainLootableInventory.Get();
    ServerEntity* entity = m_lootServerEntity.Get();
    if (lootable == nullptr || entity == nullptr) {
        m_routineRunning = false;
        co_return;
    }
    // The state belongs to the entity and not to this run, so a container that was unlocked before
    // skips the wait, the ring, the sound and the experience.
    if (entity->LocalEntityData().state < UNLOCKED_STATE) {
        const float seconds = UnlockSeconds();
        AudioCue& loop = lootable->GetStartInteractionAnimData().m_loopSoundAction;
        // With no unlock time there is no ring, sound or wait, but the experience and the unlocked
        // state below still follow.
        if (seconds > 0.0f) {
            if (FloatingUIManager* floating = FloatingUIManager::Instance())
                m_genericFloatingTaskUIInstance =
                    floating->CreateGenericTask(lootable->transform(), m_floatingOffset, seconds);
            if (loop.GetAudioCueSO() != nullptr) {
                loop.PlaySound(lootable->transform()->position(), DamageGroups::None,
                               HearingIntensities::None);
                // Tells End that a loop is playing, so that it can stop the sound if the step is
                // interrupted during the wait.
                m_loopSoundPlaying = true;
            }
            // If End stops the routine here, no experience has been given and the state is
            // unchanged, so the next attempt starts the whole unlock from the beginning.
            co_await platform::WaitForSeconds(seconds);
            // Full by now, it fades by itself: only an interrupted ring unwinds.
            m_genericFloatingTaskUIInstance.Reset();
        }
        if (m_loopSoundPlaying) {
            loop.StopSound();
            m_loopSoundPlaying = false;
        }
        lootable = m_mainLootableInventory.Get();
        entity = m_lootServerEntity.Get();
        if (lootable == nullptr || entity == nullptr) {
            m_routineRunning = false;
            co_return;
        }
        if (SurvivorPlayer* player = m_player.Get())
            player->AddExperience(lootable->ExperienceToAddWhenUnlock(), UNLOCK_LOOT);
        // Set right after the experience, which keeps the reward to one per unlock. End writes the
        // state to the level data, so it also holds on a later visit.
        entity->LocalEntityData().state = UNLOCKED_STATE;
    }
    // Lowered before FinishOpening because a window that fails to open calls End from inside this
    // routine. With the flag still up, End would stop the coroutine that is running it.
    m_routineRunning = false;
    FinishOpening();
}

// Moves what fits into the player's bag or equipment and leaves the rest in the container. Without
// a container, a player or a bag nothing is moved, and FinishOpening decides what happens next.
void LootingStep::AutoLoot(bool canAutoEquip) {
    LootableInventory* lootable = m_mainLootableInventory.Get();
    SurvivorPlayer* player = m_player.Get();
    if (lootable == nullptr || player == nullptr)
        return;
    Inventory* bag = nullptr;
    player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    if (bag == nullptr)
        return;
    platform::GameObject* owner = Owner();
    auto* user = owner != nullptr ? owner->GetComponent<SurvivorInventoryUser>() : nullptr;
    // The helper takes the equipment by reference, so a player without one is given this local
    // inventory with no slots. Equipping is switched off in the same call for that case.
    Inventory noEquipment(InventoryTypes::Equipment, 0, "Equipment", 0);
    Inventory* equipment = player->Equipment();
    bool newBackpack = false;
    InventoryHelper::AddAndEquipAllItemsIntelligent(
        lootable->m_inventory, equipment != nullptr ? *equipment : noEquipment, *bag, user, true,
        m_equipmentHelper.Get(), newBackpack, canAutoEquip && equipment != nullptr);
    lootable->CheckIfConsumed(false);
    // Only a container marked for auto equip that is now empty ends the step without a window. If
    // something didn't fit, the flag stays down and FinishOpening shows the rest to the player.
    if (lootable->AutoEquipIfPossible() && lootable->m_inventory.IsEmpty()) {
        m_autoLoot = true;
        if (ContextualActionUser* contextual = m_user.Get())
            contextual->SampleNow();
        if (m_autoEquipSound.GetAudioCueSO() != nullptr && owner != nullptr)
            m_autoEquipSound.PlaySound(owner->transform()->position(), DamageGroups::None,
                                       HearingIntensities::None);
    }
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->RefreshEquipmentButtons();
}

// Chooses between automatic pickup and the window. A container marked for auto equip tries the
// pickup first and falls back to the window, and during automatic play each container is handled
// this way but without the fallback.
void LootingStep::FinishOpening() {
    LootableInventory* lootable = m_mainLootableInventory.Get();
    if (lootable == nullptr)
        return;
    const platform::GameObject* owner = Owner();
    const AutoplayAI* autoplay = owner != nullptr ? owner->GetComponent<AutoplayAI>() : nullptr;
    const bool autoplaying = autoplay != nullptr && autoplay->IsPlaying();
    // Automatic play brings its own setting for equipping. A player who loots by hand always
    // allows it here.
    if (lootable->AutoEquipIfPossible() || autoplaying)
        AutoLoot(autoplaying ? autoplay->AutoEquipItems() : true);
    // Automatic play never stops at a window: what did not fit stays.
    if (autoplaying)
        m_autoLoot = true;
    // When the flag is up no window opens, and the next Update sees the flag and starts the exit.
    if (!m_autoLoot)
        OpenInventory();
}

// Returns true only the first time a source is opened with a chest in the list. The first
// inventory must be present and have a type, because it is the one reported: for an enemy body
// followed by a chest, the report names the enemy type.
bool LootingStep::MarkFirstChestOpening(ContextualActionSource* source,
                                        const std::vector<Inventory*>& inventories) {
    if (source == nullptr || source->Opened() || inventories.empty() ||
        inventories.front() == nullptr ||
        inventories.front()->InventoryType() == InventoryTypes::None)
        return false;
    const bool anyChest =
        std::any_of(inventories.begin(), inventories.end(), [](const Inventory* inventory) {
            // Only the first entry was checked for null above, so the others are checked here.
            return inventory != nullptr && inventory->InventoryType() == InventoryTypes::Chest;
        });
    if (!anyChest)
        return false;
    // Recorded on the source itself, so a later call for it returns at the top and reports nothing
    // more.
    source->SetOpened(true);
    MerkaAnalyticsUtils::SendOpenChestAnalytics(inventories.front()->InventoryType(),
                                                platform::SceneManager::GetActiveScene().name());
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // Only the tutorial flag depends on the player's progress. The opening is marked and reported
    // either way, also without a main local player.
    if (player != nullptr && !player->IsFirstFtueSceneCompleted()) {
        if (GameController* game = GameController::Instance())
            game->SetFTUEChestInteracted(true);
    }
    return true;
}

// Does nothing after an unlock that ran to its end, because the routine has let go of the ring by
// then. End can therefore call it in all cases.
void LootingStep::CancelUnlockRing() {
    if (GenericFloatingTaskUI* ring = m_genericFloatingTaskUIInstance.Get())
        ring->Cancel();
    m_genericFloatingTaskUIInstance.Reset();
}

// Opens one window for the main container and the loot sources within the user's reach. Returns
// false without a container, or when the window can't be opened, in which case the step has
// already ended with an error.
bool LootingStep::OpenInventory() {
    LootableInventory* main = m_mainLootableInventory.Get();
    if (main == nullptr)
        return false;
    m_inventories.clear();
    // The list borrows pointers into the containers and End clears it. The main container goes
    // first, so its type is the one reported for a first opening.
    m_inventories.push_back(&main->m_inventory);
    // Taken before the player can move anything, so Update can tell whether the window changed the
    // container from filled to empty or back.
    m_isEmpty = main->m_inventory.IsEmpty();
    std::string title = std::string(CHEST_TITLE);
    std::string opener = std::string(CHEST_OPENER);
    // A locked container opens on its own: the neighbours wait for their own
    // unlock.
    if (main->GetStartInteractionAnimData().m_unlockTime <= 0.0f && m_user) {
        // An object may appear with more than one loot source, and its inventory must be listed
        // only once.
        std::vector<platform::GameObject*> seen;
        for (ContextualActionSource* source : m_user->UsableContextualActions()) {
            if (source == nullptr || source->Type() != ContextualActionTypes::Loot)
                continue;
            platform::GameObject* object = source->gameObject();
            if (std::find(seen.begin(), seen.end(), object) != seen.end())
                continue;
            seen.push_back(object);
            ServerEntity* entity = source->GetServerEntity();
            auto* lootable = object->GetComponent<LootableInventory>();
            if (entity == nullptr || lootable == nullptr)
                continue;
            // A neighbour that still needs its timed unlock is left out, so nobody reaches its
            // loot without the wait. One without an unlock time is listed even if its state was
            // never raised.
            if (entity->LocalEntityData().state < UNLOCKED_STATE &&
                lootable->GetStartInteractionAnimData().m_unlockTime > 0.0f)
                continue;
            const bool enemy = lootable->m_inventory.InventoryType() == InventoryTypes::Enemy;
            // Set again for each source that gets this far, the main container included if it is
            // among them, so the last one gives the window its title and opener.
            title = std::string(enemy ? LOOT_TITLE : CHEST_TITLE);
            opener = std::string(enemy ? ENEMY_OPENER : CHEST_OPENER);
            // The main container is already in the list. The access check keeps out containers
            // that this user may not loot, such as a body limited to another player.
            if (lootable != main && lootable->CanBeInteracted(m_user.Get()))
                m_inventories.push_back(&lootable->m_inventory);
        }
    }
    Window* window = nullptr;
    // Counts as open only if the call succeeds and also hands back a window, since Update needs
    // that window to notice when it closes.
    const bool opened = WindowDirectory::OpenLootWindow(WindowOpenModes::Single, m_player.Get(),
                                                        m_inventories, main->ChestSprite(), title,
                                                        opener, window, main->gameObject()) &&
                        window != nullptr;
    if (!opened) {
        platform::Debug::LogError("[ERROR] Can't open the loot window for " +
                                  main->gameObject()->name());
        End(SequenceEndModes::Error);
        return false;
    }
    m_inventoryWindow = window;
    m_windowOpened = true;
    bool anyChest = false;
    for (const Inventory* inventory : m_inventories)
        anyChest = anyChest || inventory->InventoryType() == InventoryTypes::Chest;
    // One chest among several bodies is enough for the chest sound.
    AudioCue& sound = anyChest ? m_openChestSound : m_openLootSound;
    if (sound.GetAudioCueSO() != nullptr && Owner() != nullptr)
        sound.PlaySound(Owner()->transform()->position(), DamageGroups::None,
                        HearingIntensities::None);
    if (InputController* input = m_inputController.Get()) {
        input->ToggleInputExceptPauseButton(false);
        // Remembered so that End turns the input back on only if this step turned it off.
        m_inputOff = true;
    }
    // Comes after the window is open, so a failed attempt doesn't use up the first opening of the
    // chest.
    MarkFirstChestOpening(main->GetComponent<ContextualActionSource>(), m_inventories);
    return true;
}

void LootingStep::Update() {
    if (!IsDrivingDevice())
        return;
    Window* window = m_inventoryWindow.Get();
    // A window that has been destroyed counts as closed. m_windowOpened tells that apart from the
    // time before any window was opened, when the pointer is null as well.
    const bool windowClosed = m_windowOpened && (window == nullptr || !window->IsOpened());
    if ((windowClosed || m_autoLoot) && !m_startExitting) {
        // Makes this block run only once, although the exit animation may take many more frames
        // before End is reached.
        m_startExitting = true;
        if (LootableInventory* lootable = m_mainLootableInventory.Get()) {
            const bool empty = lootable->m_inventory.IsEmpty();
            // The map icon and kind depend on whether anything is left, so a refresh is needed
            // only when that differs from the value remembered at opening.
            if (empty != m_isEmpty)
                lootable->RefreshMiniMap();
            // The bag lying on the ground goes once the loot is gone. The container's pointer and
            // the source's origin are cleared with it, so neither keeps pointing at a destroyed
            // object.
            if (empty && lootable->LootBagDummy() != nullptr) {
                platform::Object::Destroy(lootable->LootBagDummy());
                lootable->SetLootBagDummy(nullptr);
                if (auto* source = lootable->GetComponent<ContextualActionSource>())
                    source->SetOriginOverride(nullptr);
            }
            if (m_lootActionControllerInstance && m_lootActionControllerInstance->IsRunning())
                m_lootActionControllerInstance->StartExiting();
            lootable->OnHitEvent();
        }
        if (platform::GameObject* owner = Owner()) {
            if (auto* entity = owner->GetComponent<ServerEntity>();
                entity != nullptr && entity->IsManagedLocally() && entity->IsLinkedWithServer())
                entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
        }
    }
    // Kept apart from the block above because the animation needs time to leave. Without a running
    // animation the step ends in the same frame in which the exit began.
    if (m_startExitting &&
        (!m_lootActionControllerInstance || !m_lootActionControllerInstance->IsRunning()))
        End(SequenceEndModes::Success);
}

// Leaves early through the exit animation. It raises the same flag as Update, which then skips the
// steps for a closed window and ends with success once the animation has stopped.
void LootingStep::StartExit(bool startToExit) {
    if (!IsRunning() || !startToExit || m_startExitting || !m_lootActionControllerInstance ||
        !m_lootActionControllerInstance->IsRunning())
        return;
    m_startExitting = true;
    m_lootActionControllerInstance->StartExiting();
}

void LootingStep::End(SequenceEndModes endMode) {
    LootableInventory* lootable = m_mainLootableInventory.Get();
    // On success the animation has already run out. After a cancel or an error it is stopped by
    // force, and an open window is closed on the player's behalf.
    if (endMode != SequenceEndModes::Success) {
        if (m_lootActionControllerInstance && m_lootActionControllerInstance->IsRunning())
            m_lootActionControllerInstance->Stop(true);
        if (Window* window = m_inventoryWindow.Get(); window != nullptr && window->IsActive())
            window->Close(WindowCloseModes::NonUserControlled);
    }
    // Without this the waiting routine could still unlock the container and open a window after
    // the step is over.
    if (m_routineRunning) {
        if (platform::Component* host = RoutineHost())
            host->StopCoroutine(m_routine);
        m_routineRunning = false;
    }
    // The sound belongs to the container, so it has to be stopped before the container reference
    // is dropped further down.
    if (m_loopSoundPlaying && lootable != nullptr) {
        lootable->GetStartInteractionAnimData().m_loopSoundAction.StopSound();
        m_loopSoundPlaying = false;
    }
    CancelUnlockRing();
    if (EquipmentHelper* equipment = m_equipmentHelper.Get()) {
        if (m_itemSwitchType == ItemSwitchType::HidePrimaryItem)
            equipment->ToggleHidePrimaryItem(false);
        equipment->ToggleEquipmentAnimatorLayer(true);
    }
    if (m_inputOff) {
        if (InputController* input = m_inputController.Get())
            input->ToggleInputExceptPauseButton(true);
        m_inputOff = false;
    }
    const bool driving = IsDrivingDevice();
    // Stored also after a cancel: the unlock and what was taken stay.
    if (driving) {
        // A lootable entity stores its loot state, and another entity only its general state. If
        // the entity is gone the cast gives null, the second test fails too, and nothing is
        // stored.
        if (LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
            if (auto* entity = dynamic_cast<LootableEntity*>(m_lootServerEntity.Get()))
                entity->SaveLootState(&level->m_levelData);
            else if (ServerEntity* plain = m_lootServerEntity.Get())
                plain->SaveLocalEntityState(&level->m_levelData);
        }
    }
    // A thrown weapon lying on the ground is gone once someone picked it up.
    if (lootable != nullptr && (endMode == SequenceEndModes::Success ||
                                (endMode == SequenceEndModes::OnlineSync && !driving))) {
        // The weapon is an ancestor of the container. Besides success, this also runs when an
        // online sync ends the step on a device that isn't driving, so the weapon disappears there
        // as well.
        if (auto* weapon = lootable->gameObject()->GetComponentInParent<MeleeThrowableBullet>())
            platform::Object::Destroy(weapon->gameObject());
    }
    // Runs after the loot state was stored and while the container is still known. A cancel or an
    // error doesn't make this check here.
    if (endMode == SequenceEndModes::Success && lootable != nullptr)
        lootable->CheckIfConsumed(false);
    // From here on the container is no longer needed. All fields of this run go back to their
    // starting values, because the same step object serves the next container.
    m_mainLootableInventory.Reset();
    m_lootServerEntity.Reset();
    m_inventories.clear();
    m_inventoryWindow.Reset();
    m_windowOpened = false;
    m_startExitting = false;
    m_autoLoot = false;
    m_itemSwitchType = ItemSwitchType::None;
    if (HumanController* movement = m_movementController.Get())
        movement->LockApplyRotation(BaseMovementController::LockAction::Unlock);
    // Returns the controller to a reusable state. The reference is kept, so SetOwner doesn't
    // create a second one.
    if (m_lootActionControllerInstance)
        m_lootActionControllerInstance->Recycle(false);
    m_actionParameter.Recycle(false);
    SequenceStep::End(endMode);
    // Comes last, so the level data written above is already up to date. Only a successful loot on
    // the driving device asks for a save, while a cancelled one has just updated the level data.
    if (endMode == SequenceEndModes::Success && driving) {
        if (SaveGameManager* save = SaveGameManager::Instance())
            save->AutoSave(false);
    }
}

}  // namespace game
