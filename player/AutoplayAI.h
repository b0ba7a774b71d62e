// The survivor's automatic play: while it plays, it walks to the most
// worthwhile thing it can use, triggers its contextual action, fights the
// enemies after the survivor, reloads, heals, and leaves by a level exit when
// nothing is left. It drives the survivor only through its inputs (the input
// controller's flags, the movement controller's override direction) and two
// survivor operations; it never plays sequences itself.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/IGridEntity.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/PathInterpolator.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "player/AutoplayNode.h"

namespace platform {
class Seeker;
class Transform;
struct Path;
}  // namespace platform

namespace game {

class ContextualActionUser;
class HealthComponent;
class HumanController;
class InputController;
class Inventory;
class InventorySlot;
class MeleeWeapon;
class NPCBrain;
class SequencePlayer;
class Survivor;
class SurvivorInventoryUser;

class AutoplayAI : public platform::Component {
public:
    enum class State : int32_t {
        None = 0,
        Search = 1,
        Move = 2,
        Arrive = 3,
        Gather = 4,
        Fight = 5,
        Reload = 6,
        Leave = 7
    };

    static constexpr std::string_view CANT_GATHER_MORE_KEY = "CANT_GATHER_MORE_KEY";
    // Squared metres of planar movement per frame that count as moving.
    static constexpr float MIN_MOVEMENT_PER_FRAME = 0.01f;
    // The frame MIN_MOVEMENT_PER_FRAME is measured for: at any other frame
    // time the threshold scales with the distance a survivor covers, so that
    // walking counts as moving at any frame rate.
    static constexpr float MOVEMENT_REFERENCE_FRAME_TIME = 1.0f / 30.0f;
    static constexpr float MOVEMENT_TIMEOUT = 1.0f;
    static constexpr float MAX_GATHER_TIME = 20.0f;
    static constexpr float MAX_RELOAD_TIME = 5.0f;
    static constexpr float ACTION_TIMEOUT = 0.5f;
    static constexpr float MELEE_RANGE_MIN = 1.75f;
    static constexpr float MELEE_RANGE_FUDGE = 0.75f;
    static constexpr float MELEE_ATTACK_TIME = 0.1f;
    static constexpr float STEP_BACK_DIST = 2.5f;
    static constexpr float RANGED_ATTACK_TIME = 0.75f;
    static constexpr float LONG_RANGE = 6.25f;
    static constexpr float MIN_HEAL_TIME = 1.0f;
    static constexpr int RETRY_LIMIT = 2;
    static constexpr float HEURISTIC_TOLERANCE = 1.0f;
    static constexpr float ENEMY_CHECK_DELTA = 0.25f;
    static constexpr std::array<EntityType, 2> ENTITY_TYPES{EntityType::ContextualAction,
                                                            EntityType::SpawnPoint};
    // The equipment slot type of the secondary item.
    static constexpr InventorySlotType SECONDARY_SLOT = static_cast<InventorySlotType>(132);

    AutoplayAI();
    ~AutoplayAI() override;

    // Starts playing; nothing while playing or without a main camera.
    void Play();
    // Ends it: input unlocked, automatic mode left, a time scale above 1 back
    // to 1 (a lower one, such as a pause, stays).
    void Stop();

    bool IsPlaying() const { return m_isPlaying; }
    // Only the flag, with no lock and no search: for readers that merely
    // follow whether automatic play runs.
    void SetIsPlaying(bool isPlaying) { m_isPlaying = isPlaying; }
    // Double speed doubles the game's time scale while automatic play runs.
    bool IsDoubleSpeed() const { return m_isDoubleSpeed; }
    void SetIsDoubleSpeed(bool isDoubleSpeed);
    void ToggleSpeed() { SetIsDoubleSpeed(!m_isDoubleSpeed); }
    bool CanBackOff() const { return m_canBackOff; }
    void SetCanBackOff(bool value) { m_canBackOff = value; }
    // Looted items may be equipped while automatic play runs.
    bool AutoEquipItems() const { return m_autoEquipItems; }
    void SetAutoEquipItems(bool value) { m_autoEquipItems = value; }
    bool WalkToExit() const { return m_walkToExit; }
    void SetWalkToExit(bool value) { m_walkToExit = value; }
    float EnemyDistanceWeight() const { return m_enemyDistanceWeight; }
    void SetEnemyDistanceWeight(float weight) { m_enemyDistanceWeight = weight; }

    std::vector<AutoplayItem>& AutoplayItems() { return m_autoplayItems; }
    std::vector<AutoplayConsumable>& Consumables() { return m_consumables; }

    // The node choice. The weight of a grid entity, 0 with the reason in the
    // node's message when it cannot or need not be used; `item` is its entry.
    float GetWeight(IGridEntity& entity, const AutoplayItem*& item, AutoplayNode& node);
    // The candidate of lowest score (max(heuristic, path length) - weight)
    // among those of positive weight; with a nodeToIgnore of positive weight,
    // only one scoring strictly lower than it. Ties keep the earlier one.
    std::optional<AutoplayNode> Search(const AutoplayNode* nodeToIgnore = nullptr) const;

    // The combat choice.
    float GetWeight(NPCBrain* enemy, const platform::Vector3& position) const;
    NPCBrain* FindCombatTarget() const;
    // Alive, after the survivor and dangerous to the player.
    bool IsEngaged(const NPCBrain* enemy) const;
    bool IsStruckByCopy(const NPCBrain& enemy) const;
    static float GetMeleeAttackDistance(const MeleeWeapon& weapon);

    // Inspection.
    State CurrentState() const { return m_state; }
    const std::optional<AutoplayNode>& CurrentNode() const { return m_currentNode; }
    std::vector<AutoplayNode>& NodesToSearch() { return m_nodesToSearch; }
    std::vector<std::string>& TestedNodes() { return m_testedNodes; }
    int RetryCount() const { return m_retryCount; }
    NPCBrain* CombatTarget() const;
    float WeaponRange() const { return m_weaponRange; }
    bool IsMeleeWeapon() const { return m_isMeleeWeapon; }
    bool CanFight() const { return m_canFight; }
    const platform::PathInterpolator& Interpolator() const { return m_interpolator; }

    // Changes the state; an interruption lets the current node be chosen
    // again. The path is dropped and the survivor stands still.
    void SetState(State state, bool isInterrupt = false);

    // Raised on every change of state, after it (CurrentNode and CombatTarget
    // already tell what the new state is about).
    platform::Event<State> StateChanged;
    // Raised when the secondary slot's item a heal asked for has been used:
    // at once or at the end of its animation; never for a use the inventory
    // user refused or cut short.
    platform::Event<ItemIds> HealUsed;

    // "m_pickNextWaypointDist", "m_enemyDistanceWeight", "m_autoEquipItems",
    // "m_canBackOff", "m_walkToExit", "m_autoplayItems", "m_consumables".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    void Fetch();
    void SetInputLock(bool lock);
    void SetOverrideDirection(const platform::Vector3& direction);
    void ApplyTimeScale() const;

    void CheckEquipment();
    void CheckSecondarySlot();
    void CheckEnemies();
    void CheckHealth();
    void OnConsumableUsed(ItemIds item);

    void UpdateSearch();
    void UpdateMove();
    void UpdateArrive();
    void UpdateGather();
    void UpdateFight();
    void UpdateReload();
    void UpdateLeave();

    void GoToCurrentNode();
    void OnPathComplete(const platform::Path& path);
    // An animation holds the body (its root motion locked, as for the rest
    // of an attack): standing still is then no sign of being stuck.
    bool IsHeldInPlace() const;
    bool TryStepBack();
    bool CanInteract(platform::GameObject* object) const;
    bool WalkedToTargetIsTaken() const;
    bool WalkedToASpawnPoint() const;
    bool LootCanBeTaken(const Inventory& loot) const;
    void RemoveTested(const std::string& id);

    float m_pickNextWaypointDist = 0.5f;
    float m_enemyDistanceWeight = 1.0f;
    bool m_autoEquipItems = false;
    bool m_canBackOff = false;
    bool m_walkToExit = false;
    std::vector<AutoplayItem> m_autoplayItems;
    std::vector<AutoplayConsumable> m_consumables;
    bool m_isPlaying = false;
    bool m_isLocked = false;
    bool m_isInit = false;
    bool m_hasCuttingTool = false;
    bool m_hasMiningTool = false;
    bool m_isMeleeWeapon = true;
    bool m_isAutomaticWeapon = false;
    bool m_isDoubleSpeed = false;
    bool m_canFight = false;
    float m_timer = 0.0f;
    float m_weaponRange = MELEE_RANGE_MIN;
    float m_attackDeltaTime = MELEE_ATTACK_TIME;
    float m_nextHeal = 0.0f;
    float m_nextEnemyCheck = 0.0f;
    int m_retryCount = 0;
    State m_state = State::None;
    platform::Vector3 m_lastPosition;
    platform::Ref<platform::Transform> m_cameraTransform;
    platform::Ref<platform::Transform> m_nearestEnemy;
    platform::Ref<platform::Seeker> m_seeker;
    platform::Ref<NPCBrain> m_combatTarget;
    platform::Ref<Survivor> m_survivor;
    std::optional<AutoplayNode> m_currentNode;
    ItemIds m_secondaryItem = ItemIds::None;
    // The item of the last heal asked for, until the inventory user uses it.
    ItemIds m_healAskedFor = ItemIds::None;
    platform::ScopedConnection m_consumableUsed;
    InventorySlot* m_secondarySlot = nullptr;
    std::optional<AutoplayConsumable> m_consumable;
    platform::Ref<SequencePlayer> m_sequencePlayer;
    platform::Ref<InputController> m_inputController;
    platform::Ref<HumanController> m_movementController;
    platform::Ref<SurvivorInventoryUser> m_inventoryUser;
    platform::Ref<HealthComponent> m_healthComponent;
    platform::Ref<ContextualActionUser> m_contextualActionUser;
    std::vector<IGridEntity*> m_result;
    platform::PathInterpolator m_interpolator;
    std::vector<std::string> m_testedNodes;
    std::vector<AutoplayNode> m_nodesToSearch;
};

}  // namespace game
