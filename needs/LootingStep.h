// Looting a container or body: the survivor plays the opening, waits out the
// first opening's unlock time, then either everything moves into its
// equipment and bag (auto-equip containers) or the loot window opens with
// the container and the usable containers around it. Closing the window
// plays the exit; the step succeeds when the exit animation ends.
#pragma once

#include <string>
#include <vector>

#include "actors/actions/ThreeStatesAnimActionController.h"
#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/IStepWithExitAnimation.h"
#include "needs/LootableInventory.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/AudioCue.h"
#include "ui/floating/GenericFloatingTaskUI.h"
#include "ui/windows/Window.h"

namespace game {

class ActionControllerPlayer;
class ActorStat;
class ActorStatModule;
class ContextualActionSource;
class ContextualActionUser;
class EquipmentHelper;
class HumanController;
class InputController;
class Inventory;
class ServerEntity;
class SurvivorPlayer;

class LootingStep : public SequenceStep<ContextualActionSequenceParam>,
                    public IStepWithExitAnimation {
public:
    // The opening the step plays instead of the container's own, chosen by
    // height when the container asks for it.
    struct OverrideStartInteractionData {
        std::string m_animState = "Gather Loot Start";
        int m_animLayer = 0;
        std::string m_animatorLootStatesTag = "GatherActions";
        std::string m_exitParameterName = "FinishedContextualAction";
    };
    enum class ItemSwitchType : int32_t {
        None = 0,
        HidePrimaryItem = 1,
        PrimaryMovedToSecondary = 2
    };

    // The entity state of a container opened (and unlocked) once.
    static constexpr int UNLOCKED_STATE = 2;
    // Localisation keys and analytics openers of the window.
    static constexpr std::string_view CHEST_TITLE = "CHEST_MANAGEMENT_WINDOW_TITLE";
    static constexpr std::string_view LOOT_TITLE = "LOOT_WINDOW_TITLE";
    static constexpr std::string_view CHEST_OPENER = "CHEST";
    static constexpr std::string_view ENEMY_OPENER = "LOOT_ENEMY";
    static constexpr std::string_view UNLOCK_LOOT = "UNLOCK_LOOT";

    // The owner's action player, equipment, contextual user, player, input
    // and movement (required, logged), its stats; the opening action is made
    // once from its template.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Finds the container by the record's local id (on the entity's object
    // or a child; Error without one), hides the main item, plays the
    // opening and, on the driving device, starts the opening routine.
    void Start() override;
    // Driving device: the window closed (or the looting done without one)
    // starts the exit once; the step succeeds once the opening action ends.
    void Update() override;
    void End(SequenceEndModes endMode) override;

    bool HasStartedToExit() const override { return m_startExitting; }
    // From the sync stream: starts the exit of a running opening.
    void StartExit(bool startToExit) override;
    // Opens the loot window (see the header comment); false, with the step
    // ended as Error, when it cannot open.
    bool OpenInventory();
    // The opening for a container at that height: the "down" data below
    // the survivor's height plus m_offsetHeightToCheckAutoAnim, else "up".
    const OverrideStartInteractionData& GetAutoAnimData(float containerHeight,
                                                        float survivorHeight) const;
    // Seconds of the unlock at the first opening: the container's unlock
    // time divided by the stat's total (1 without a stat).
    float UnlockSeconds() const;
    // The first opening of a chest through `source`: when a listed inventory
    // is a Chest, the first one's type is not None and the source was never
    // opened, marks it opened, reports "open_chest" with the first type and
    // the active scene's name, and, while the main local player has not
    // completed the first tutorial scene, sets the game's tutorial chest
    // flag. True when it marked the source.
    static bool MarkFirstChestOpening(ContextualActionSource* source,
                                      const std::vector<Inventory*>& inventories);

    float m_openInventoryDelay = 0.4f;
    AudioCue m_openLootSound;
    AudioCue m_autoEquipSound;
    AudioCue m_openChestSound;
    platform::Vector3 m_floatingOffset;
    std::string m_lootActionControllerPrefab = "ThreeStatesAnimActionController";
    float m_offsetHeightToCheckAutoAnim = 1.0f;
    OverrideStartInteractionData m_startInteractionAnimDataUp;
    OverrideStartInteractionData m_startInteractionAnimDataDown;

    LootableInventory* MainLootableInventory() const { return m_mainLootableInventory.Get(); }
    Window* InventoryWindow() const { return m_inventoryWindow.Get(); }
    const std::vector<Inventory*>& Inventories() const { return m_inventories; }
    ItemSwitchType GetItemSwitchType() const { return m_itemSwitchType; }
    bool IsEmptyWhenOpened() const { return m_isEmpty; }
    bool LootedWithoutWindow() const { return m_autoLoot; }
    // The unlock's progress ring over the container, while it runs.
    GenericFloatingTaskUI* UnlockRing() const { return m_genericFloatingTaskUIInstance.Get(); }

private:
    platform::Routine OpeningRoutine();
    void FinishOpening();
    // Moves the container's items into the player's equipment and bag,
    // equipping them when `canAutoEquip`.
    void AutoLoot(bool canAutoEquip);
    void CancelUnlockRing();
    bool IsDrivingDevice() const;
    platform::Component* RoutineHost() const;

    ThreeStatesAnimActionParameter m_actionParameter;
    std::vector<Inventory*> m_inventories;
    platform::Ref<Window> m_inventoryWindow;
    platform::Ref<ActionControllerPlayer> m_actionPlayer;
    platform::Ref<ThreeStatesAnimActionController> m_lootActionControllerInstance;
    bool m_startExitting = false;
    bool m_windowOpened = false;
    platform::Coroutine m_routine;
    bool m_routineRunning = false;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<ContextualActionUser> m_user;
    platform::Ref<SurvivorPlayer> m_player;
    platform::Ref<LootableInventory> m_mainLootableInventory;
    platform::Ref<InputController> m_inputController;
    platform::Ref<ServerEntity> m_lootServerEntity;
    bool m_isEmpty = false;
    bool m_autoLoot = false;
    ItemSwitchType m_itemSwitchType = ItemSwitchType::None;
    platform::Ref<HumanController> m_movementController;
    platform::Ref<GenericFloatingTaskUI> m_genericFloatingTaskUIInstance;
    platform::Ref<ActorStatModule> m_actorStatModule;
    float m_statMultiplier = 1.0f;
    bool m_inputOff = false;
    bool m_loopSoundPlaying = false;
};

}  // namespace game
