/*
 * Plays the survivor as a state machine: Search weighs the grid's entities and picks a node, Move
 * follows a path to it, Arrive starts the action found there and Gather waits for it to end. Fight
 * and Reload interrupt this, and Leave walks to an exit. Update first refreshes weapon, enemies
 * and health, which may change the state, and then runs the state's step. Walking goes out through
 * the movement override and attacks through the input controller. A node is marked as tested when
 * chosen and unmarked when interrupted, which keeps failed nodes from being chosen again at once.
 */
#include "player/AutoplayAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/AmmoModule.h"
#include "combat/DamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "core/errors/ErrorRegistry.h"
#include "core/grid/GridManager.h"
#include "core/input/InputController.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualController.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntity.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "world_map/WorldMapConnection.h"

namespace game {

REGISTER_COMPONENT(AutoplayAI);

using platform::Vector2;
using platform::Vector3;

namespace {

// The ranged weapon sequence's steps: aiming and shooting, reloading, the
// post-shot action.
constexpr int RELOADING_STEP_INDEX = 1;

// Height is left out, so slopes do not add to the distance. The result is squared and must be
// compared with squared limits: 3 m across and 4 m along give 25.
float PlanarSqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// A slot the automatic play may fight with: bare hands, or a weapon allowed
// for it.
bool IsValidWeaponSlot(const InventorySlot* slot) {
    // An empty or absent slot means bare hands and counts as valid; an item that is not a weapon
    // fails the cast below.
    if (slot == nullptr || slot->IsEmpty())
        return true;
    const auto* weapon = dynamic_cast<const WeaponSO*>(slot->InventoryItem());
    return weapon != nullptr && weapon->CanBeUsedByAutoplay();
}

}  // namespace

AutoplayAI::AutoplayAI() = default;
AutoplayAI::~AutoplayAI() = default;

void AutoplayAI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_pickNextWaypointDist", m_pickNextWaypointDist);
    reader.Optional("m_enemyDistanceWeight", m_enemyDistanceWeight);
    reader.Optional("m_autoEquipItems", m_autoEquipItems);
    reader.Optional("m_canBackOff", m_canBackOff);
    reader.Optional("m_walkToExit", m_walkToExit);
    reader.Records("m_autoplayItems", m_autoplayItems, false);
    reader.Records("m_consumables", m_consumables, false);
}

void AutoplayAI::Awake() {
    Fetch();
}

// Runs on waking and again at each start of play, so components added or replaced in between are
// picked up.
void AutoplayAI::Fetch() {
    m_survivor = GetComponent<Survivor>();
    m_seeker = GetComponent<platform::Seeker>();
    m_sequencePlayer = GetComponent<SequencePlayer>();
    m_movementController = GetComponent<HumanController>();
    SurvivorInventoryUser* user = GetComponent<SurvivorInventoryUser>();
    // Connects again only for another user or a lost connection; a second live connection would
    // handle one use twice.
    if (user != m_inventoryUser.Get() || !m_consumableUsed.Connected()) {
        m_consumableUsed = {};
        if (user != nullptr)
            m_consumableUsed =
                user->ConsumableUsed.Connect([this](ItemIds item) { OnConsumableUsed(item); });
    }
    m_inventoryUser = user;
    m_healthComponent = GetComponent<HealthComponent>();
    m_contextualActionUser = GetComponent<ContextualActionUser>();
}

// --- Lifecycle -----------------------------------------------------------------

void AutoplayAI::Play() {
    // A second call while playing must not reset the node, the tested list or the retry count.
    if (m_isPlaying)
        return;
    platform::Camera* camera = platform::Camera::main();
    // Without a main camera play does not start, and nothing has been locked or changed yet.
    if (camera == nullptr)
        return;
    Fetch();
    if (!m_seeker)
        m_seeker = gameObject()->AddComponent<platform::Seeker>();
    m_cameraTransform = camera->transform();
    m_isPlaying = true;
    // Counts as done only once an input controller was found, so a later start tries again if
    // there was none.
    if (!m_isInit) {
        if (HumanController* movement = m_movementController.Get())
            m_inputController = movement->MyInputController();
        if (!m_inputController)
            m_inputController = GetComponent<InputController>();
        m_isInit = static_cast<bool>(m_inputController);
    }
    SetInputLock(true);
    if (InputController* input = m_inputController.Get()) {
        input->SetIsCrouching(false);
        input->SetAutoButton(false);
    }
    // Forgetting the secondary item makes the next equipment check see a change and look its
    // consumable record up anew.
    m_consumable.reset();
    m_secondaryItem = ItemIds::None;
    m_secondarySlot = nullptr;
    m_testedNodes.clear();
    if (ContextualActionUser* user = m_contextualActionUser.Get())
        user->SetIsInAutoMode(true);
    // Must follow m_isPlaying being set, because the doubled speed applies only while playing.
    ApplyTimeScale();
    m_retryCount = 0;
    // The first walking frame measures its progress from here and not from where an earlier run
    // ended.
    m_lastPosition = transform()->position();
    SetState(State::Search);
}

// Undoes what Play set up: the path request, the input lock, the contextual user's auto mode and
// the time scale. The node is dropped before the state changes, and listeners hear of the change
// last, when control is already handed back.
void AutoplayAI::Stop() {
    m_currentNode.reset();
    m_combatTarget.Reset();
    m_isPlaying = false;
    // A path still being computed would otherwise answer after the stop.
    if (platform::Seeker* seeker = m_seeker.Get())
        seeker->CancelCurrentPathRequest();
    m_interpolator.Clear();
    SetInputLock(false);
    if (ContextualActionUser* user = m_contextualActionUser.Get()) {
        user->SetIsInAutoMode(false);
        user->SetHasPreferredPoint(false);
    }
    // Only a speed-up is taken back; a slowed or paused game keeps its time scale.
    if (platform::Time::timeScale() > 1.0f)
        platform::Time::SetTimeScale(1.0f);
    SetState(State::None);
}

// While stopped this records the wish for the next start, since the doubled speed needs both
// flags.
void AutoplayAI::SetIsDoubleSpeed(bool isDoubleSpeed) {
    m_isDoubleSpeed = isDoubleSpeed;
    ApplyTimeScale();
}

void AutoplayAI::ApplyTimeScale() const {
    platform::Time::SetTimeScale(m_isDoubleSpeed && m_isPlaying ? 2.0f : 1.0f);
}

void AutoplayAI::SetInputLock(bool lock) {
    // Repeated calls end here, so the movement controller gets one unlock for each lock.
    if (lock == m_isLocked)
        return;
    m_isLocked = lock;
    if (HumanController* movement = m_movementController.Get()) {
        movement->LockOverrideDirection(lock ? BaseMovementController::LockAction::Lock
                                             : BaseMovementController::LockAction::Unlock);
    }
    // Cleared on locking and unlocking alike, so no earlier walking direction carries over.
    SetOverrideDirection(Vector3());
    if (InputController* input = m_inputController.Get())
        input->SetAutoplayMode(lock);
}

void AutoplayAI::SetOverrideDirection(const Vector3& direction) {
    if (HumanController* movement = m_movementController.Get())
        movement->SetOverrideMovementDirection(direction);
}

void AutoplayAI::SetState(State state, bool isInterrupt) {
    // Asking for the current state changes nothing: the timer runs on, the path stays and
    // listeners are not called. The enemy check relies on this when it asks for Fight again and
    // again.
    if (state == m_state)
        return;
    // The states share one timer, each with its own meaning, so it has to start from zero on a
    // change.
    m_timer = 0.0f;
    // An interrupted node did not fail; unmarked, it can be chosen again after the fight or the
    // reload.
    if (isInterrupt && m_currentNode)
        RemoveTested(m_currentNode->m_id);
    // The path and direction belong to the state being left; kept, they would move the survivor on
    // in the new one.
    m_interpolator.Clear();
    SetOverrideDirection(Vector3());
    m_state = state;
    // Called after the new state is stored, so a listener reads the current one.
    StateChanged.Invoke(state);
}

void AutoplayAI::RemoveTested(const std::string& id) {
    std::erase(m_testedNodes, id);
}

// --- The frame -----------------------------------------------------------------

void AutoplayAI::Update() {
    if (!m_isPlaying)
        return;
    // Last frame's buttons are let go before the checks and the state's step set this frame's, so
    // a button stays down only while it is set anew.
    if (InputController* input = m_inputController.Get(); input != nullptr && input->AutoplayMode())
        input->CleanInputs();
    // The order matters: the enemy check needs m_canFight from the equipment check, and the
    // healing rule depends on the state the first two leave behind.
    CheckEquipment();
    CheckEnemies();
    CheckHealth();
    // The health check stops play when the survivor is dead; the old state's step must not run
    // after that.
    if (!m_isPlaying)
        return;
    switch (m_state) {
        case State::None:
            break;
        case State::Search:
            UpdateSearch();
            break;
        case State::Move:
            UpdateMove();
            break;
        case State::Arrive:
            UpdateArrive();
            break;
        case State::Gather:
            UpdateGather();
            break;
        case State::Fight:
            UpdateFight();
            break;
        case State::Reload:
            UpdateReload();
            break;
        case State::Leave:
            UpdateLeave();
            break;
    }
    // Stored after the step, so the next walking frame can tell how far the body moved in between.
    m_lastPosition = transform()->position();
}

void AutoplayAI::CheckEquipment() {
    // The values for bare hands come first, with fighting not yet allowed; the early return below
    // leaves exactly these.
    m_isMeleeWeapon = true;
    m_isAutomaticWeapon = false;
    m_canFight = false;
    m_weaponRange = MELEE_RANGE_MIN;
    m_attackDeltaTime = MELEE_ATTACK_TIME;
    CheckSecondarySlot();

    SurvivorInventoryUser* user = m_inventoryUser.Get();
    Survivor* survivor = m_survivor.Get();
    Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    if (user == nullptr || equipment == nullptr)
        return;
    const int i = user->EquippedItemIndex();
    // The weapon slots are 1 and 2: with 1 in hand the other is 2, otherwise it is 1.
    const int o = i == 1 ? 2 : 1;
    const InventorySlot* inHand = equipment->GetSlot(i);
    const InventorySlot* other = equipment->GetSlot(o);
    // Bare hands pass too, so the other slot is tried only when the hand holds something unfit for
    // fighting.
    if (IsValidWeaponSlot(inHand)) {
        m_canFight = true;
        const EquipmentHelper* helper = GetComponent<EquipmentHelper>();
        EquipableItem* item = helper != nullptr ? helper->PrimaryItem() : nullptr;
        // Without an item in hand both casts give null and the bare-hand values stay.
        if (auto* melee = dynamic_cast<MeleeWeapon*>(item)) {
            m_weaponRange = GetMeleeAttackDistance(*melee);
        } else if (auto* ranged = dynamic_cast<RangedWeapon*>(item)) {
            m_isMeleeWeapon = false;
            m_isAutomaticWeapon = ranged->ControlType() == WeaponControlTypes::ShootButtonPressed;
            m_attackDeltaTime = m_isAutomaticWeapon ? MELEE_ATTACK_TIME : RANGED_ATTACK_TIME;
            m_weaponRange = LONG_RANGE;
            if (const AmmoModule* ammo = ranged->Ammo();
                ammo != nullptr && m_state != State::Reload) {
                const int bullets = ammo->GetRemainingBullets();
                // An empty weapon reloads whatever else is going on, a partly filled one only on
                // the way to a node: with room for 10, 0 bullets interrupt a fight, while 4 wait
                // until the survivor walks.
                if (bullets == 0 || (bullets < ammo->GetMaxAmmo() && m_state == State::Move))
                    SetState(State::Reload, true);
            }
        }
    } else if (IsValidWeaponSlot(other)) {
        // Fighting stays off for this frame; the next one judges the item then in hand.
        user->ForceSelectItem(o);
    }
}

void AutoplayAI::CheckSecondarySlot() {
    Survivor* survivor = m_survivor.Get();
    Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    m_secondarySlot = nullptr;
    ItemIds candidate = ItemIds::None;
    if (equipment != nullptr) {
        for (const auto& slot : equipment->GetSlots()) {
            // The loop does not stop at a match, so with several filled secondary slots the last
            // one is used.
            if (slot != nullptr && !slot->IsEmpty() && slot->SlotType() == SECONDARY_SLOT) {
                // A borrowed pointer into the equipment, found again on each check so that it is
                // not held across changes there.
                m_secondarySlot = slot.get();
                candidate =
                    slot->InventoryItem() != nullptr ? slot->InventoryItem()->Id() : ItemIds::None;
            }
        }
    }
    // The records are searched only when the item changes; an item without a record leaves no
    // consumable, and then no healing is tried.
    if (candidate == m_secondaryItem)
        return;
    m_secondaryItem = candidate;
    m_consumable.reset();
    for (const AutoplayConsumable& consumable : m_consumables) {
        if (consumable.m_type == candidate) {
            m_consumable = consumable;
            break;
        }
    }
}

void AutoplayAI::CheckEnemies() {
    // A reload is allowed to finish before enemies are looked at again.
    if (!m_canFight || m_state == State::Reload)
        return;
    const float now = platform::Time::time();
    if (now < m_nextEnemyCheck)
        return;
    m_nextEnemyCheck = now + ENEMY_CHECK_DELTA;
    const VisualController* vision = VisualController::Instance();
    int engaged = 0;
    float nearest = 0.0f;
    const Vector3 position = transform()->position();
    if (vision != nullptr) {
        for (const auto& target : vision->VisualTargets()) {
            platform::Component* component = target.Get();
            NPCBrain* brain = component != nullptr ? component->GetComponent<NPCBrain>() : nullptr;
            if (!IsEngaged(brain))
                continue;
            const float distance = PlanarSqrDistance(brain->transform()->position(), position);
            // The first engaged enemy has to be taken without comparing, since no squared distance
            // is below the starting zero.
            if (engaged == 0 || distance < nearest) {
                nearest = distance;
                // This is the enemy to step away from; it need not be the one being attacked.
                m_nearestEnemy = brain->transform();
            }
            ++engaged;
        }
    }
    // Entering the fight as an interrupt gives the node walked to back to the search, which runs
    // when no engaged enemy is left.
    if (engaged > 0)
        SetState(State::Fight, true);
    else if (m_state == State::Fight)
        SetState(State::Search);
}

void AutoplayAI::CheckHealth() {
    HealthComponent* health = m_healthComponent.Get();
    if (health != nullptr && health->IsDead()) {
        // Update looks at m_isPlaying right after this check and skips the state's step.
        Stop();
        return;
    }
    const SurvivorInventoryUser* user = m_inventoryUser.Get();
    // Nor while the last use still plays its animation: asked again, it would
    // only be refused with the "already using" toast.
    if (!m_consumable || health == nullptr ||
        (user != nullptr &&
         (user->IsSomeHealthCooldownActive() || user->WaitingForConsumable() != ItemIds::None)))
        return;
    const float fraction = health->GetHealthProgress();
    bool heal = false;
    // Walking, the survivor heals below three quarters of health; fighting, below half and only
    // with an item marked as safe in combat. At 0.6 he heals on the way but not in a fight, and
    // other states do not heal.
    if (m_state == State::Move)
        heal = fraction < 0.75f && m_consumable->m_isHealingItem;
    else if (m_state == State::Fight)
        heal = fraction < 0.5f && m_consumable->m_isHealingItem && m_consumable->m_isCombatSafe;
    const float now = platform::Time::time();
    if (!heal || now < m_nextHeal)
        return;
    // The wait starts with the attempt, so a refused use is not asked for again on the next frame.
    m_nextHeal = now + MIN_HEAL_TIME;
    if (Survivor* survivor = m_survivor.Get()) {
        // The use may be refused, or wait for its animation: HealUsed comes
        // with the use itself.
        m_healAskedFor = m_secondaryItem;
        survivor->UseInventorySlotItem(m_secondarySlot, true);
    }
}

void AutoplayAI::OnConsumableUsed(ItemIds item) {
    // A use not asked for here, such as the player's own, is passed over. None is tested
    // separately because it is also the value of the field when nothing was asked.
    if (item == ItemIds::None || item != m_healAskedFor)
        return;
    // Forgotten before listeners run, so one request reports at most one use.
    m_healAskedFor = ItemIds::None;
    HealUsed.Invoke(item);
}

// --- The node choice -------------------------------------------------------------

void AutoplayAI::UpdateSearch() {
    GridManager* grid = GridManager::Instance();
    // The state stays Search, so the next frame simply tries again.
    if (grid == nullptr)
        return;
    Survivor* survivor = m_survivor.Get();
    InventoryItemDataPtr tool;
    const Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    const Inventory* bag = survivor != nullptr ? survivor->GetBag() : nullptr;
    // Equipped tools are looked at before the bag. The item found is of no interest here, only
    // that there is one.
    auto hasTool = [&](ToolFamilyTypes family) {
        return (equipment != nullptr && SurvivorUtils::HasToolEquiped(*equipment, family, tool)) ||
               (bag != nullptr && SurvivorUtils::GetBestToolItemInFamily(*bag, family, tool));
    };
    // Worked out once per search and read by GetWeight for the entities that require a tool.
    m_hasCuttingTool = hasTool(ToolFamilyTypes::Cut);
    m_hasMiningTool = hasTool(ToolFamilyTypes::Mining);

    const Vector3 position = transform()->position();
    // A radius larger than any grid: every cell.
    grid->Search(position, ENTITY_TYPES, std::numeric_limits<float>::max(), m_result);
    m_nodesToSearch.clear();
    for (IGridEntity* entity : m_result) {
        if (entity == nullptr || entity->SceneObject() == nullptr)
            continue;
        AutoplayNode node = AutoplayNode::FromEntity(*entity, position);
        const AutoplayItem* item = nullptr;
        // Refused entities stay in the list with weight zero and the reason in their message;
        // Search skips them by that weight.
        node.m_weight = GetWeight(*entity, item, node);
        node.m_radius = item != nullptr ? item->m_radius : 0.0f;
        m_nodesToSearch.push_back(std::move(node));
    }

    std::optional<AutoplayNode> node = Search();
    if (node) {
        m_currentNode = std::move(node);
        // Marked on being chosen and not on arrival, so a node that cannot be reached or used is
        // not picked again straight away.
        m_testedNodes.push_back(m_currentNode->m_id);
        GoToCurrentNode();
        return;
    }
    // The tested nodes may have become usable since, so they are forgotten and looked at again on
    // the next frame. The count is reset in Play and not by a success, so it limits the retries of
    // the whole run.
    if (m_retryCount < RETRY_LIMIT) {
        ++m_retryCount;
        m_testedNodes.clear();
        return;
    }
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowMessage(VantorLocalization::Get(CANT_GATHER_MORE_KEY), true);
    if (m_walkToExit)
        SetState(State::Leave);
    else
        Stop();
}

// Zero means the entity cannot be chosen, and a message mostly says why. The tests go from what
// the node itself tells to what its components, the bag and finally its own target say. The
// matching record comes back through item, which the caller needs for the radius even when the
// weight is zero.
float AutoplayAI::GetWeight(IGridEntity& entity, const AutoplayItem*& item, AutoplayNode& node) {
    item = nullptr;
    platform::GameObject* object = entity.SceneObject();
    if (!entity.IsComponent() || object == nullptr)
        return 0.0f;
    const bool isSpawnPoint = entity.Type() == EntityType::SpawnPoint;
    node.m_messageOffset = isSpawnPoint ? 1.5f : 0.0f;
    // Tested first, which spares the component lookups for nodes already tried.
    if (std::find(m_testedNodes.begin(), m_testedNodes.end(), node.m_id) != m_testedNodes.end()) {
        node.m_message = "Already Tested";
        return 0.0f;
    }

    ItemIds id = ItemIds::None;
    ContextualActionSource* source = nullptr;
    if (isSpawnPoint) {
        const BaseSpawnPoint* spawnPoint = object->GetComponent<BaseSpawnPoint>();
        if (spawnPoint == nullptr || spawnPoint->IgnoreForAutoplay())
            return 0.0f;
        if (spawnPoint->m_itemToSpawn == nullptr) {
            node.m_message = "Item to spawn is null";
            return 0.0f;
        }
        // A spawn point is judged by the item it will bring, as that object need not exist yet;
        // other entities are judged by their own type.
        id = spawnPoint->m_itemToSpawn->Id();
    } else {
        source = object->GetComponent<ContextualActionSource>();
        const ServerEntity* serverEntity =
            source != nullptr ? source->GetComponent<ServerEntity>() : nullptr;
        if (serverEntity == nullptr) {
            node.m_message = "Has no server entity";
            return 0.0f;
        }
        id = serverEntity->Type();
    }

    // An unknown type is kept from matching a record that was itself left at None.
    if (id != ItemIds::None) {
        for (const AutoplayItem& candidate : m_autoplayItems) {
            if (candidate.m_type == id) {
                item = &candidate;
                break;
            }
        }
    }
    if (item == nullptr) {
        node.m_message = platform::Format("No data for {0}", ItemIdsName(id));
        return 0.0f;
    }
    Survivor* survivor = m_survivor.Get();
    const Inventory* bag = survivor != nullptr ? survivor->GetBag() : nullptr;
    // Room for a single piece is enough. A record without a reward type skips this test, and a
    // survivor without a bag fails it.
    if (item->m_rewardType != ItemIds::None &&
        (bag == nullptr || !bag->ThereIsSpaceForItem(item->m_rewardType, 1))) {
        node.m_message = platform::Format("No space for: {0}", ItemIdsName(item->m_rewardType));
        return 0.0f;
    }
    if ((item->m_requiresTool == ToolFamilyTypes::Cut && !m_hasCuttingTool) ||
        (item->m_requiresTool == ToolFamilyTypes::Mining && !m_hasMiningTool)) {
        node.m_message = "Requires tool";
        return 0.0f;
    }
    // There is no contextual source to ask at a spawn point before its item has come, so the
    // record's weight decides.
    if (isSpawnPoint)
        return item->m_weight;
    if (source != nullptr && CanInteract(source->gameObject())) {
        // The target's own refusal (a gathering whose whole yield does not
        // fit, a tool missing) is known before the walk: arriving there would
        // only log the refusal and search again.
        if (IContextualActionTarget* target = source->ContextualTarget()) {
            const ErrorRegistry& errors = target->CheckForErrorsBeforeTriggered(gameObject());
            if (errors.HasErrors()) {
                node.m_message = "Refuses: " + errors.ToString();
                return 0.0f;
            }
        }
        if (!item->m_hasLootableInventory)
            return item->m_weight;
        const LootableInventory* loot = source->GetComponent<LootableInventory>();
        // An emptied container gives nothing to walk for.
        if (loot == nullptr || loot->m_inventory.IsEmpty())
            return 0.0f;
        if (LootCanBeTaken(loot->m_inventory))
            return item->m_weight;
        node.m_message = "No space for items";
        return 0.0f;
    }
    node.m_message = "Can't interact";
    return 0.0f;
}

// The object's contextual target decides, as it does for the contextual button.
bool AutoplayAI::CanInteract(platform::GameObject* object) const {
    if (object == nullptr)
        return false;
    // A missing source or target counts as a refusal, so callers need no null tests of their own.
    const auto* source = object->GetComponent<ContextualActionSource>();
    const IContextualActionTarget* target =
        source != nullptr ? source->ContextualTarget() : nullptr;
    return target != nullptr && target->CanBeInteracted(m_contextualActionUser.Get());
}

bool AutoplayAI::LootCanBeTaken(const Inventory& loot) const {
    Survivor* survivor = m_survivor.Get();
    const Inventory* bag = survivor != nullptr ? survivor->GetBag() : nullptr;
    const Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    // One item that fits is enough to make the container worth the walk; the rest may stay behind.
    for (const auto& slot : loot.GetSlots()) {
        if (slot == nullptr || slot->IsEmpty() || slot->InventoryItem() == nullptr)
            continue;
        const InventoryItemSO* itemSo = slot->InventoryItem();
        // A stackable item may top up an equipped stack of its own kind even when the bag is full,
        // so this comes before the bag is asked.
        if (equipment != nullptr && itemSo->MaxStackPerSlot() > 1) {
            for (int index = 0; index < equipment->SlotCount(); ++index) {
                const InventorySlot* held = equipment->GetSlot(index);
                if (held != nullptr && !held->IsEmpty() && held->InventoryItem() == itemSo &&
                    equipment->CanMerge(index, *slot))
                    return true;
            }
        }
        if (bag != nullptr && bag->ThereIsSpaceForItem(itemSo, 1))
            return true;
    }
    return false;
}

// The lowest score wins. The node passed in competes with the path length learned so far, and if
// it wins the result is empty: the caller changes its goal only for a strictly better one.
std::optional<AutoplayNode> AutoplayAI::Search(const AutoplayNode* nodeToIgnore) const {
    const AutoplayNode* best = nullptr;
    float bestScore = 0.0f;
    if (nodeToIgnore != nullptr && nodeToIgnore->m_weight > 0.0f) {
        best = nodeToIgnore;
        bestScore = nodeToIgnore->Score();
    }
    for (const AutoplayNode& node : m_nodesToSearch) {
        if (node.m_weight <= 0.0f)
            continue;
        // The list holds the same node too; it must not win against itself.
        if (nodeToIgnore != nullptr && node.m_id == nodeToIgnore->m_id)
            continue;
        const float score = node.Score();
        // On equal scores the one found first stays.
        if (best == nullptr || score < bestScore) {
            best = &node;
            bestScore = score;
        }
    }
    if (best == nullptr || best == nodeToIgnore)
        return std::nullopt;
    // A copy, so the chosen node outlives the next rebuilding of the list.
    return *best;
}

// --- Walking ---------------------------------------------------------------------

void AutoplayAI::GoToCurrentNode() {
    // Without a place to walk to the state is left as it is; the node is already marked, so the
    // next search takes another.
    if (!m_currentNode || !m_currentNode->HasTransform())
        return;
    const Vector3 target = m_currentNode->m_transform->position();
    if (platform::Seeker* seeker = m_seeker.Get()) {
        // An answer to the earlier request would put the way to the old node under the new one.
        seeker->CancelCurrentPathRequest();
        seeker->StartPath(transform()->position(), target,
                          [this](const platform::Path& path) { OnPathComplete(path); });
    }
    if (ContextualActionUser* user = m_contextualActionUser.Get()) {
        // Tells the contextual user which point the survivor is heading for, so it can prefer the
        // source there over its neighbours.
        user->SetPreferredPoint(target);
        user->SetHasPreferredPoint(true);
    }
    SetState(State::Move);
}

void AutoplayAI::OnPathComplete(const platform::Path& path) {
    if (!path.IsPointToPoint())
        return;
    if (path.error || path.vectorPath.empty()) {
        // Move would wait for this path for ever: the node stays tested, so
        // the next search picks another one.
        if (m_state == State::Move) {
            platform::Debug::Log(
                platform::Format("No path to the autoplay target {0}; finding a new target",
                                 m_currentNode ? m_currentNode->m_id : std::string()));
            // A failed way to an exit leads to the next exit and not back to gathering.
            SetState(m_currentNode && m_currentNode->m_type == AutoplayNodeType::Exit
                         ? State::Leave
                         : State::Search);
        }
        return;
    }
    std::vector<Vector3> corners = path.vectorPath;
    // A start that is already the goal can give one corner; doubled, it forms a segment of length
    // zero that can be followed like the others.
    if (corners.size() == 1)
        corners.push_back(corners.front());
    m_interpolator.SetPath(corners);
    if (!m_currentNode)
        return;
    // From here on the node is scored by its real way instead of the straight distance.
    m_currentNode->m_pathLength = m_interpolator.RemainingDistance();
    // The candidate keeps what was learned of its way too: were it scored by
    // its straight distance again, two nodes whose ways both bend would take
    // turns being the better one on every answer, and the survivor would
    // stand between them for good.
    for (AutoplayNode& candidate : m_nodesToSearch)
        if (candidate.m_id == m_currentNode->m_id)
            candidate.m_pathLength = m_currentNode->m_pathLength;
    // A way about as long as expected cannot have changed the order much, so the other nodes are
    // not compared again.
    if (m_currentNode->m_pathLength <= m_currentNode->m_heuristic + HEURISTIC_TOLERANCE)
        return;
    // The way is longer than it looked: another node may now score better.
    std::optional<AutoplayNode> better = Search(&*m_currentNode);
    if (!better)
        return;
    // The node given up was not tried, only found to be farther than thought, so it stays open for
    // a later search.
    RemoveTested(m_currentNode->m_id);
    m_currentNode = std::move(better);
    m_testedNodes.push_back(m_currentNode->m_id);
    // Done by hand because the state is already Move, and asking for the same state again clears
    // nothing.
    m_interpolator.Clear();
    SetOverrideDirection(Vector3());
    GoToCurrentNode();
}

bool AutoplayAI::IsHeldInPlace() const {
    const HumanController* movement = m_movementController.Get();
    if (movement != nullptr && !movement->CanApplyAnimatorMovement())
        return true;
    // A bandage being put on may stand the survivor still for its animation.
    const SurvivorInventoryUser* user = m_inventoryUser.Get();
    return user != nullptr && user->WaitingForConsumable() != ItemIds::None;
}

void AutoplayAI::UpdateMove() {
    // Until the path arrives the survivor stands still, and this waiting does not count towards
    // being stuck.
    if (!m_interpolator.Valid())
        return;
    const float r = m_currentNode ? m_currentNode->m_radius : 0.25f;
    const Vector3 position = transform()->position();
    // Moves the point to walk to along the path, keeping it ahead of the body by the pick distance
    // so that corners are cut smoothly.
    m_interpolator.MoveToCircleIntersection(position, m_pickNextWaypointDist);
    const Vector3 point = m_interpolator.Position();
    const Vector2 v(point.x - position.x, point.z - position.z);
    const float remaining = m_interpolator.RemainingDistance();

    Vector3 direction = Vector3(v.x, 0.0f, v.y).normalized();
    const float slowDown = remaining - r / 2.0f;
    // Within the last metre before half the radius the pace drops, but not below 0.35. With radius
    // 0.5, 1 m left gives 0.75, and 0.3 m left would give 0.05 and is raised to 0.35.
    if (slowDown < 1.0f)
        direction = direction * std::max(slowDown, 0.35f);
    SetOverrideDirection(direction);

    bool stuck = false;
    const float dt = platform::Time::deltaTime();
    const float frames = dt / MOVEMENT_REFERENCE_FRAME_TIME;
    // The expected movement grows with the frame's length, and it is squared because the distance
    // is: a frame twice as long must show four times the squared distance.
    if (PlanarSqrDistance(position, m_lastPosition) >= MIN_MOVEMENT_PER_FRAME * frames * frames) {
        // Moving pays the stuck time back three times as fast as standing adds it: 0.6 s of
        // standing is forgotten after 0.2 s of walking.
        m_timer = std::max(m_timer - 3.0f * dt, 0.0f);
    } else if (IsHeldInPlace()) {
        // The rest of an attack's animation holds the body; that is no wall,
        // and counted as stuck it would give up a node in reach.
    } else {
        m_timer += dt;
        stuck = m_timer >= MOVEMENT_TIMEOUT;
    }
    // The way left is the stretch to the point plus the path behind it. Being stuck counts as
    // arriving too, since the node may be within reach anyway; if not, Arrive finds that out and
    // searches on.
    const bool arrived = stuck || v.magnitude() + std::max(remaining, 0.0f) <= r;
    if (!arrived)
        return;
    if (m_currentNode && m_currentNode->m_type == AutoplayNodeType::Exit) {
        // An exit that cannot be reached stays marked, so Leave picks another one; an exit reached
        // ends the play.
        if (stuck)
            SetState(State::Leave);
        else
            Stop();
        return;
    }
    SetState(State::Arrive);
}

// --- Acting ----------------------------------------------------------------------

void AutoplayAI::UpdateArrive() {
    ContextualActionUser* user = m_contextualActionUser.Get();
    // The user samples its sources a few times a second only: its last pick
    // may have been made metres back on the way, next to another source (a
    // tree beside the log walked to), and would start that one instead.
    if (m_timer == 0.0f && user != nullptr)
        user->SampleNow();
    m_timer += platform::Time::deltaTime();
    ContextualActionSource* source =
        user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    if (source != nullptr) {
        if (IContextualActionTarget* target = source->ContextualTarget()) {
            // Asked again after the weighing before the walk, because the bag or the object may
            // have changed on the way.
            const ErrorRegistry& errors = target->CheckForErrorsBeforeTriggered(gameObject());
            if (errors.HasErrors()) {
                // What a spawn point holds comes only as the survivor nears
                // it, so its refusal (a chest with the bag full) could not be
                // weighed before the walk: no fault, it finds the next target.
                if (WalkedToASpawnPoint())
                    platform::Debug::Log(platform::Format(
                        "Autoplay: what the spawn point brought refuses the survivor ({0}); "
                        "finding a new target",
                        errors.GetError(0).Description));
                else
                    platform::Debug::LogError(platform::Format(
                        "[ERROR] This contextual has errors: {0}", errors.ToString()));
                SetState(State::Search);
                return;
            }
        }
        // The state change begins the action; Gather then follows the sequence that it starts.
        if (Survivor* survivor = m_survivor.Get())
            survivor->ChangeStateForContextualAction(source);
        SetState(State::Gather);
        return;
    }
    // Another player took it first (a pickup both walked to in a match): no
    // fault of this survivor's, so it looks for the next target at once.
    if (WalkedToTargetIsTaken()) {
        platform::Debug::Log("Autoplay: its target was taken first; finding a new target");
        SetState(State::Search);
        return;
    }
    // Until this time is up the survivor waits, which lets an item that appears late still be
    // used.
    if (m_timer >= ACTION_TIMEOUT) {
        platform::Debug::LogError(
            "[ERROR] This contextual action is not usable. Finding a new target");
        SetState(State::Search);
    }
}

// The node's object is gone, switched off, or its target no longer accepts
// this survivor. A node without a source of its own (a spawn point, whose
// item comes when the survivor is near) is never taken.
bool AutoplayAI::WalkedToTargetIsTaken() const {
    if (!m_currentNode || m_currentNode->m_type == AutoplayNodeType::Exit)
        return false;
    // Walked to, so it had one: destroyed since.
    platform::Transform* at = m_currentNode->m_transform.Get();
    if (at == nullptr)
        return true;
    // Climbs from the node's transform, since the source may sit on a parent; the nearest one
    // found decides.
    for (platform::Transform* t = at; t != nullptr; t = t->parent()) {
        if (auto* source = t->gameObject()->GetComponent<ContextualActionSource>())
            return !source->gameObject()->activeInHierarchy() || !CanInteract(source->gameObject());
    }
    return false;
}

bool AutoplayAI::WalkedToASpawnPoint() const {
    // The node keeps its grid entity's type by the grid's name for it.
    return m_currentNode && m_currentNode->m_type == AutoplayNodeType::Default &&
           m_currentNode->m_typeStr == "SpawnPoint";
}

void AutoplayAI::UpdateGather() {
    m_timer += platform::Time::deltaTime();
    // The upper limit frees the survivor from an action whose sequence does not end.
    if (m_timer >= MAX_GATHER_TIME) {
        platform::Debug::LogError("[ERROR] The gathering step is taking too long. Aborting!");
        SetState(State::Search);
        return;
    }
    BaseSequence* running = nullptr;
    const SequencePlayer* sequences = m_sequencePlayer.Get();
    const bool acting = sequences != nullptr &&
                        sequences->IsSequenceRunning(SequenceTypes::ContextualAction,
                                                     SequenceRunningModes::Running, running);
    // The sequence may need a moment to begin, so its absence means the action is over only after
    // the first stretch of time.
    if (m_timer < ACTION_TIMEOUT || acting)
        return;
    SetState(State::Search);
}

// --- Fighting --------------------------------------------------------------------

bool AutoplayAI::IsEngaged(const NPCBrain* enemy) const {
    if (enemy == nullptr || !enemy->IsAlive() || !enemy->IsDangerousToPlayer())
        return false;
    // A creature that has a target is judged by it alone; the strikes of a copy are considered
    // only when there is none.
    if (enemy->Target() != nullptr)
        return enemy->Target() == gameObject();
    return IsStruckByCopy(*enemy);
}

// A creature that another device of a match runs thinks only there: its copy
// here has no target of its own. What reaches this device of its intent is
// its strikes, replayed with their damage target; one aimed at this survivor
// engages it, so the auto play defends itself as it does against a creature
// this device runs.
bool AutoplayAI::IsStruckByCopy(const NPCBrain& enemy) const {
    const ServerEntity* entity = enemy.GetComponent<ServerEntity>();
    // A creature run on this device would have a target of its own if it were after somebody, so
    // its strikes are not consulted.
    if (entity == nullptr || entity->IsManagedLocally())
        return false;
    const DamageTarget* target = enemy.StrikeTarget();
    return target != nullptr && target->gameObject() == gameObject();
}

// Zero means not engaged. The one in the divisor avoids dividing by zero, and the one added keeps
// a far enemy above zero. With a distance weight of 10, an enemy at 2 m gets 10 / 5 + 1 = 3, one
// at 3 m gets 2, and the current target gets 5 on top.
float AutoplayAI::GetWeight(NPCBrain* enemy, const Vector3& position) const {
    if (!IsEngaged(enemy))
        return 0.0f;
    const float nearness = std::clamp(m_enemyDistanceWeight, 0.0f, 100.0f) /
                           (PlanarSqrDistance(enemy->transform()->position(), position) + 1.0f);
    float weight = nearness + 1.0f;
    if (enemy == m_combatTarget.Get())
        weight += 5.0f;
    return weight;
}

NPCBrain* AutoplayAI::FindCombatTarget() const {
    const VisualController* vision = VisualController::Instance();
    if (vision == nullptr)
        return nullptr;
    const Vector3 position = transform()->position();
    NPCBrain* best = nullptr;
    // Starting at zero leaves out enemies that are not engaged as well as visual targets without a
    // brain.
    float bestWeight = 0.0f;
    for (const auto& target : vision->VisualTargets()) {
        platform::Component* component = target.Get();
        NPCBrain* brain = component != nullptr ? component->GetComponent<NPCBrain>() : nullptr;
        const float weight = GetWeight(brain, position);
        if (weight > bestWeight) {
            best = brain;
            bestWeight = weight;
        }
    }
    return best;
}

NPCBrain* AutoplayAI::CombatTarget() const {
    return m_combatTarget.Get();
}

float AutoplayAI::GetMeleeAttackDistance(const MeleeWeapon& weapon) {
    // The lower bound keeps a very short weapon from demanding a distance the bodies may not
    // allow.
    return std::max(weapon.GetAttackDistance() + MELEE_RANGE_FUDGE, MELEE_RANGE_MIN);
}

// True means that a direction away from the nearest enemy was set; on false the direction is
// untouched, and the fight then has to stop the walk itself.
bool AutoplayAI::TryStepBack() {
    const platform::Transform* enemy = m_nearestEnemy.Get();
    if (m_isMeleeWeapon || !m_canBackOff || enemy == nullptr)
        return false;
    const Vector3 position = transform()->position();
    if (PlanarSqrDistance(enemy->position(), position) > STEP_BACK_DIST * STEP_BACK_DIST)
        return false;
    const Vector3 away = position - enemy->position();
    // The height difference is dropped, so an enemy on a slope does not add a vertical part to the
    // movement.
    SetOverrideDirection(Vector3(away.x, 0.0f, away.z));
    return true;
}

void AutoplayAI::UpdateFight() {
    // The target is kept as long as it is engaged, so the survivor finishes one enemy instead of
    // turning to whichever is nearest.
    if (!IsEngaged(m_combatTarget.Get()))
        m_combatTarget = FindCombatTarget();
    InputController* input = m_inputController.Get();
    if (input != nullptr) {
        // Both buttons are released before a new decision, so each later press starts from a
        // button that is up.
        input->SetAttackButton(false);
        input->SetFireButton(false);
    }
    NPCBrain* target = m_combatTarget.Get();
    // Nothing to attack at the moment; the next enemy check decides whether the fight is over.
    if (target == nullptr)
        return;
    if (!m_nearestEnemy)
        m_nearestEnemy = target->transform();
    m_timer += platform::Time::deltaTime();

    const Vector3 position = transform()->position();
    const Vector3 targetPosition = target->transform()->position();
    const Vector3 d(targetPosition.x - position.x, 0.0f, targetPosition.z - position.z);
    const float a = d.magnitude();
    const Vector3 forward = transform()->forward();
    // A product of 0.25 corresponds to about 75 degrees to either side of the facing.
    const bool facing = Vector3::Dot(forward, d.normalized()) >= 0.25f;
    bool inRange = false;
    // A melee fighter turns by walking towards the enemy, so he does so even within range. A
    // ranged one turns by aiming and walks only when too far away.
    if ((m_isMeleeWeapon && !facing) || a > m_weaponRange) {
        // Beyond 1 m this is full speed; closer, the pace falls with the distance, so 0.5 m gives
        // half.
        SetOverrideDirection(Vector3::ClampMagnitude(d, 1.0f));
    } else {
        inRange = true;
        if (!TryStepBack())
            SetOverrideDirection(Vector3());
    }
    if (!m_isMeleeWeapon && input != nullptr) {
        input->SetIsAiming(true);
        Vector2 stick(d.x, d.z);
        // The stick is read relative to the camera, so the direction is split along its flattened
        // axes: with the camera looking along +x, a target towards +x becomes (0, 1). Without a
        // camera the world axes have to do.
        if (const platform::Transform* camera = m_cameraTransform.Get()) {
            const Vector3 right = Vector3(camera->right().x, 0.0f, camera->right().z).normalized();
            const Vector3 ahead =
                Vector3(camera->forward().x, 0.0f, camera->forward().z).normalized();
            const Vector3 toTarget = d.normalized();
            stick = Vector2(Vector3::Dot(toTarget, right), Vector3::Dot(toTarget, ahead));
        }
        input->SetAimAxisInput(stick);
    }
    // An automatic weapon fires while its trigger is held: under simple
    // controls only the fire button holds it (the aim stick alone fires it
    // only without them), so the button stays down while in range.
    if (!m_isMeleeWeapon && m_isAutomaticWeapon && inRange && input != nullptr)
        input->SetFireButton(true);
    // The timer also runs while out of range, so the first attack can come as soon as the range is
    // reached.
    if (!inRange || m_timer < m_attackDeltaTime)
        return;
    // Restarted even without an input controller, so the pace of the attacks stays the same.
    m_timer = 0.0f;
    if (input == nullptr)
        return;
    // Pressed for this frame; the release at the top of the next one turns it into a single stroke
    // or shot.
    if (m_isMeleeWeapon)
        input->SetAttackButton(true);
    else if (!m_isAutomaticWeapon)
        input->SetFireButton(true);
}

void AutoplayAI::UpdateReload() {
    m_timer += platform::Time::deltaTime();
    // Set on each frame, since Update cleans the inputs before the state's step.
    if (InputController* input = m_inputController.Get())
        input->SetReload(true);
    // Enemies are not looked for during a reload, so the step back uses the nearest one found
    // earlier.
    TryStepBack();
    // The ranged weapon sequence's reloading step, or a weapon that reloads
    // on its own.
    bool reloading = false;
    BaseSequence* sequence = nullptr;
    if (const SequencePlayer* sequences = m_sequencePlayer.Get();
        sequences != nullptr &&
        sequences->IsSequenceRunning(SequenceTypes::RangeWeapon, SequenceRunningModes::Running,
                                     sequence) &&
        sequence != nullptr)
        reloading = sequence->GetCurrentStepIndex() == RELOADING_STEP_INDEX;
    const EquipmentHelper* helper = GetComponent<EquipmentHelper>();
    if (const auto* ranged =
            dynamic_cast<const RangedWeapon*>(helper != nullptr ? helper->PrimaryItem() : nullptr))
        reloading = reloading || ranged->WeaponState() == WeaponStates::Reloading;
    // The short wait gives the reload time to begin before its absence is taken for its end; the
    // long limit ends one that hangs. Search is entered even if enemies are near, as the enemy
    // check works again from there.
    if (m_timer >= MAX_RELOAD_TIME || (m_timer >= ENEMY_CHECK_DELTA && !reloading))
        SetState(State::Search);
}

// --- Leaving ---------------------------------------------------------------------

void AutoplayAI::UpdateLeave() {
    const SceneConnectionManager* connections = SceneConnectionManager::Instance();
    if (connections == nullptr) {
        Stop();
        return;
    }
    const Vector3 position = transform()->position();
    // The list now holds exits alone, so a change of goal while walking to one compares it with
    // other exits and not with gathering nodes.
    m_nodesToSearch.clear();
    for (const auto& ref : connections->Connections()) {
        WorldMapConnection* connection = ref.Get();
        if (connection == nullptr)
            continue;
        AutoplayNode node = AutoplayNode::FromConnection(*connection, position);
        // Exits tried without success are left out, so the choice runs dry after the last one and
        // ends the play.
        if (std::find(m_testedNodes.begin(), m_testedNodes.end(), node.m_id) != m_testedNodes.end())
            continue;
        m_nodesToSearch.push_back(std::move(node));
    }
    std::optional<AutoplayNode> node = Search();
    if (!node) {
        platform::Debug::LogError(
            "[ERROR] Unable to reach any of the level exits. Exiting autoplay!");
        Stop();
        return;
    }
    // The survivor already stands at the exit, and there is nothing left to walk.
    if (node->m_heuristic <= 0.25f) {
        Stop();
        return;
    }
    m_currentNode = std::move(node);
    // Marked before walking, so that a failed way or a blocked walk brings the next exit instead
    // of this one.
    m_testedNodes.push_back(m_currentNode->m_id);
    GoToCurrentNode();
}

}  // namespace game
