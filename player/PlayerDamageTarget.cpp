/*
 * Handles hits, death and revival of a player's survivor on top of BasicDamageTarget. A hit is
 * first applied by the base; ApplyDamageFinal_ then picks a reaction and wears down the armour.
 * Kill records the death and requests the death sequence, while ProcessPlayerDeath settles
 * inventory, needs and game flow. m_killed blocks a second Kill, and m_state selects the minimap
 * icon, so it has to be set before RefreshMiniMapIcon is called. After health changes,
 * UpdateSurvivorHealth passes the news to the Survivor.
 */
#include "player/PlayerDamageTarget.h"

#include <algorithm>

#include "actors/actions/AnimatorHelper.h"
#include "actors/player/GenericAnimationSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/stats/ActorStatTypes.h"
#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/MiniMap.h"
#include "camera_hud/PlayerUI.h"
#include "combat/DamageCalculator.h"
#include "combat/DamageManager.h"
#include "combat/DamageSequence.h"
#include "combat/DeathSequence.h"
#include "combat/HealthComponent.h"
#include "combat/HitFeedbackController.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/grid/GridEntity.h"
#include "core/pools/Prefabs.h"
#include "core/util/KQZ_Extensions.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "items/tasks/TimeManager.h"
#include "needs/ConditionController.h"
#include "needs/GenericContextualActionSource.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(PlayerDamageTarget);

// One parameter object per kind of sequence is made here and reused: ApplyDamageFinal_ recycles
// and refills the damage one, Kill overwrites the death one.
PlayerDamageTarget::PlayerDamageTarget()
    : m_damageSequenceParam(std::make_shared<DamageSequenceParam>(SequenceTypes::Damage)),
      m_deathSequenceParam(std::make_shared<DeathSequenceParam>(SequenceTypes::Death)) {}

PlayerDamageTarget::~PlayerDamageTarget() = default;

GenericContextualActionSource* PlayerDamageTarget::ReviveContextualAction() const {
    return m_reviveContextualAction.Get();
}

void PlayerDamageTarget::SetReviveContextualAction(GenericContextualActionSource* action) {
    m_reviveContextualAction = action;
}

void PlayerDamageTarget::Awake() {
    BasicDamageTarget::Awake();
    m_actorStateSwitcher = GetComponent<ActorStateSwitcher>();
    m_hitFeedbackController = GetComponent<HitFeedbackController>();
    m_survivor = GetComponent<Survivor>();
    // The path is only followed when no action has been set through SetReviveContextualAction. A
    // missing child and a child without the component end in the same error below.
    if (!m_reviveContextualActionPath.empty() && !m_reviveContextualAction) {
        if (platform::Transform* child = transform()->Find(m_reviveContextualActionPath))
            m_reviveContextualAction =
                child->gameObject()->GetComponent<GenericContextualActionSource>();
        if (!m_reviveContextualAction)
            platform::Debug::LogError("[ERROR] No revive contextual action at " +
                                      m_reviveContextualActionPath + " in " + gameObject()->name());
    }
}

void PlayerDamageTarget::Start() {
    BasicDamageTarget::Start();
    // Caches the effect that ReduceArmorDurability emits when a piece breaks, ahead of the first
    // break.
    if (platform::GameObject* effect = m_armorDestroyedParticlesPrefab.Get()) {
        if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
            particles->CacheParticleSystem(effect, false);
    }
}

void PlayerDamageTarget::Initialize(float maxHealth) {
    BasicDamageTarget::Initialize(maxHealth);
    // Must come before the feedback setup below, which asks IsLocalPlayerSurvivor and so reads
    // m_survivor. The other two components are looked up again only if Awake did not find them or
    // has not run.
    m_survivor = GetComponent<Survivor>();
    if (!m_actorStateSwitcher)
        m_actorStateSwitcher = GetComponent<ActorStateSwitcher>();
    if (!m_hitFeedbackController)
        m_hitFeedbackController = GetComponent<HitFeedbackController>();
    if (HitFeedbackController* feedback = m_hitFeedbackController.Get()) {
        // Only the local player's own device pushes its body around.
        AnimatorHelper* helper = GetComponent<AnimatorHelper>();
        feedback->Initialize(helper != nullptr ? helper->GetAnimator() : nullptr,
                             GetComponent<platform::Rigidbody>(), IsLocalPlayerSurvivor());
    }
}

void PlayerDamageTarget::Recycle(bool recycleAll) {
    BasicDamageTarget::Recycle(recycleAll);
    // Without this reset a reused survivor could not die again, as Kill would log an error and
    // return.
    m_killed = false;
    m_state = PlayerDeathStates::Alive;
}

void PlayerDamageTarget::UpdateSurvivorHealth() {
    if (Survivor* survivor = m_survivor.Get())
        survivor->UpdateHealthData();
}

// The base changes the value first, so that the Survivor is updated from the new health.
void PlayerDamageTarget::OverrideHealth(float newHealth, bool clampToMaxHealth) {
    BasicDamageTarget::OverrideHealth(newHealth, clampToMaxHealth);
    UpdateSurvivorHealth();
}

bool PlayerDamageTarget::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                           bool affectMovement, bool sendPacketToServer,
                                           bool skipInvulnerability) {
    // The base works on a copy, so the caller's damage stays as it came in, and the reaction and
    // armour wear below read those incoming values.
    Damage copy = damage;
    if (!BasicDamageTarget::ApplyDamageFinal_(copy, removeHealth, showFx, affectMovement,
                                              sendPacketToServer, skipInvulnerability))
        return false;
    // The type needs its namespace here because the member function HealthComponent() hides the
    // class of the same name.
    const game::HealthComponent* health = HealthComponent();
    // Only a target still alive reacts to the hit; for a dead one the sequence to play is the
    // death sequence that Kill requests.
    if (health != nullptr && health->GetCurrentHealth() > 0.0f) {
        const HitForceTypes force = damage.HitForce();
        // A light additive hit with effects goes to the feedback controller and leaves the running
        // sequence alone. Stronger hits ask for a damage sequence instead. The comparison below
        // uses the numeric order of HitForceTypes, so reordering that enum changes which hits
        // interrupt the player.
        if (force == HitForceTypes::LightAdditive && showFx) {
            if (HitFeedbackController* feedback = m_hitFeedbackController.Get();
                feedback != nullptr && !SkipFX())
                feedback->ReceiveAttack(damage.AttackDirection(), HitForceTypes::LightAdditive,
                                        damage.WeaponDamageOrigin());
        } else if (static_cast<int>(force) >= static_cast<int>(HitForceTypes::Light) &&
                   affectMovement) {
            // The object still holds the previous hit, so it is recycled before the new values go
            // in; recycling later could wipe them.
            m_damageSequenceParam->Recycle(false);
            m_damageSequenceParam->SetSequenceType(SequenceTypes::Damage);
            m_damageSequenceParam->HitForce = DamageSequence::PlayableHitForce(force);
            m_damageSequenceParam->AttackDirection = damage.AttackDirection();
            m_damageSequenceParam->DamageOrigin = damage.WeaponDamageOrigin();
            m_damageSequenceParam->DamageSourceId = damage.DamageDoerId();
            // A refused change (a sequence that does not yield) is no fault.
            if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
                switcher->TryToChangeState(m_damageSequenceParam, false);
        }
    }
    // Reached for every hit the base accepted, including one that caused no reaction or took the
    // last health.
    ReduceDurabilityOfEquippedArmorParts(damage, removeHealth);
    UpdateSurvivorHealth();
    return true;
}

// Wears every worn armour piece by the same amount. The calculator gets the raw damage and the
// number of worn pieces: with only a helmet and boots on, it is asked for 2 parts and both receive
// the resulting reduction. Poison, vital damage and hits that remove no health cost no durability.
void PlayerDamageTarget::ReduceDurabilityOfEquippedArmorParts(const Damage& damage,
                                                              bool removeHealth) {
    if (!removeHealth || damage.DamageType() == DamageTypes::Poison ||
        damage.DamageType() == DamageTypes::Vital)
        return;
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    Inventory* equipment = player != nullptr ? player->Equipment() : nullptr;
    if (equipment == nullptr)
        return;
    constexpr InventorySlotType ARMOR_SLOTS[] = {InventorySlotType::Head, InventorySlotType::Chest,
                                                 InventorySlotType::Legs, InventorySlotType::Feet};
    // Slots start as null, and an empty slot may stay in the array; ReduceArmorDurability turns
    // both away, so the second loop needs no filter.
    InventorySlot* slots[4] = {};
    int wornParts = 0;
    for (int i = 0; i < 4; ++i) {
        if (equipment->GetSlot(ARMOR_SLOTS[i], slots[i]) && slots[i] != nullptr &&
            !slots[i]->IsEmpty())
            ++wornParts;
    }
    if (wornParts == 0)
        return;
    const DamageManager* manager = DamageManager::Instance();
    const DamageCalculator* calculator =
        manager != nullptr ? manager->GetDamageCalculator() : nullptr;
    if (calculator == nullptr)
        return;
    const float reduction =
        calculator->GetDurabilityReductionToArmorParts(damage.RawDamageQuantity(), wornParts);
    // The survivor needs no null check here: the equipment was reached through it, and a null
    // equipment has already returned.
    SurvivorInventoryUser* user = survivor->UserInventory();
    // A piece that breaks here must not rebuild the model between two pieces.
    if (user != nullptr)
        user->SetRecreatePlayerBasedOnEquipmentModifications(false);
    for (InventorySlot* slot : slots)
        ReduceArmorDurability(slot, reduction, user);
    // No return may be added between the two calls. Leaving early would keep the rebuild switched
    // off, and the model would stop following equipment changes.
    if (user != nullptr)
        user->SetRecreatePlayerBasedOnEquipmentModifications(true);
}

// Returns true only when this call broke the piece. False covers a piece that still holds as well
// as an empty slot or an item without a durability stat.
bool PlayerDamageTarget::ReduceArmorDurability(InventorySlot* inventorySlot,
                                               float durabilityReduction,
                                               SurvivorInventoryUser* survivorInventoryUser) {
    if (inventorySlot == nullptr || inventorySlot->IsEmpty() ||
        inventorySlot->InventoryItemData() == nullptr)
        return false;
    const auto* definition = dynamic_cast<const EquipableItemSO*>(inventorySlot->InventoryItem());
    const SerializableActorStats* durability = nullptr;
    if (definition == nullptr || !definition->SearchStat(ActorStatTypes::Durability, durability) ||
        durability == nullptr)
        return false;
    // Converts the wear into a share of the item's full durability: a reduction of 5 on a base of
    // 50 takes 0.1, and one of 80 is capped at 1. A base of zero or less cannot be divided by, so
    // such a piece loses everything at once.
    const float normalized =
        durability->m_baseValue > 0.0f
            ? std::clamp(durabilityReduction / durability->m_baseValue, 0.0f, 1.0f)
            : 1.0f;
    // The slot may lose its stack when the piece breaks.
    const InventoryItemDataPtr stack = inventorySlot->InventoryItemData();
    const InventorySlotType slotType = inventorySlot->SlotType();
    stack->ReduceDurability(normalized);
    const bool broken = stack->DurabilityNormalized() <= 0.0f;
    if (broken && survivorInventoryUser != nullptr)
        survivorInventoryUser->ItemBreak(*stack, true);
    // Refreshed for each piece, broken or not, and after ItemBreak, so the HUD reads the slot as
    // the break left it.
    if (PlayerUI* hud = PlayerUI::Instance()) {
        if (ArmorStatusUI* armor = hud->ArmorStatus())
            armor->Refresh();
    }
    if (!broken)
        return false;
    // Feet has no branch of its own: the height stays 0 and the particles appear at the survivor's
    // own position.
    float height = 0.0f;
    if (slotType == InventorySlotType::Head)
        height = ARMOR_PARTICLES_HEAD_HEIGHT;
    else if (slotType == InventorySlotType::Chest)
        height = ARMOR_PARTICLES_CHEST_HEIGHT;
    else if (slotType == InventorySlotType::Legs)
        height = ARMOR_PARTICLES_LEGS_HEIGHT;
    if (platform::GameObject* effect = m_armorDestroyedParticlesPrefab.Get()) {
        if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
            particles->Emit(effect, transform()->position() + platform::Vector3::up() * height,
                            false);
    }
    return true;
}

// Depends on m_survivor, which Awake and Initialize fill in; without a Survivor the answer is
// false.
bool PlayerDamageTarget::IsLocalPlayerSurvivor() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

namespace {

// The killer as the death report names it: the damage group of its damage
// target, or else its entity's item type; "" when the match does not know
// the killer (it already left, or none was recorded).
std::string KillerName(const Damage& damage) {
    ServerEntity* killer = nullptr;
    if (!ServerEntities::GetEntityByServerId(damage.DamageDoerId(), killer) || killer == nullptr)
        return {};
    if (const DamageTarget* target = killer->GetComponent<DamageTarget>())
        return KQZ_Extensions::NameOf(target->DamageGroup());
    return ToString(killer->Type());
}

}  // namespace

void PlayerDamageTarget::Kill(const Damage& damage) {
    if (m_killed) {
        platform::Debug::LogError("[ERROR] Can't kill " + gameObject()->name() +
                                  " because it's already killed'");
        return;
    }
    // Raised before the base's Kill runs, so a further Kill triggered from inside it would stop at
    // the check above.
    m_killed = true;
    m_state = PlayerDeathStates::FinalDeath;
    RefreshMiniMapIcon();
    BasicDamageTarget::Kill(damage);
    UpdateSurvivorHealth();

    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    // Only the device that owns this survivor reports the death and touches its conditions and
    // needs; the same death seen on other devices skips this block. The needs are only paused
    // here, and ProcessPlayerDeath resets their values.
    if (IsLocalPlayerSurvivor()) {
        MerkaAnalyticsUtils::SendDiePlayerAnalytics(
            KillerName(damage), platform::SceneManager::GetActiveScene().name());
        if (auto* conditions = GetComponent<ConditionController>())
            conditions->RemoveAll(true);
        if (auto* vitals = GetComponent<VitalStatesController>())
            vitals->PauseAll(true);
    }

    m_deathSequenceParam->SetSequenceType(SequenceTypes::Death);
    m_deathSequenceParam->SetDeathOptions(
        DeathOptions(damage.DamageReducedByArmor(), GetMaxHealth(), damage.WeaponDeathType(),
                     damage.HitPoint(), damage.DeathDeathHitPresetType(), damage.RandomValue(),
                     damage.WeaponAmputableOptionTypes(), damage.Direction(), IsExecution()));
    m_deathSequenceParam->SetTargetID(Id());
    bool canBeRevived = false;
    if (const GameController* controller = GameController::Instance(); controller != nullptr) {
        const Teams team = player != nullptr ? player->Team() : Teams::None;
        // The flag given to the death sequence is true when the controller counts at least one
        // player for this team. Without a controller it stays false, and a survivor without a
        // player is counted under Teams::None.
        canBeRevived = controller->GetPlayersOfTeam(true, team, player) > 0;
    }
    m_deathSequenceParam->SetCanBeRevived(canBeRevived);
    m_deathSequenceParam->SetDeathTime(TimeManager::ServerNow());
    // The result is not looked at: the target counts as killed even if the switcher refuses the
    // sequence.
    if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->TryToChangeState(m_deathSequenceParam, false);
}

// Null means that no sequence is running or that the running one is not a death, as the cast fails
// for other kinds. Callers can treat both as "not dying".
DeathSequence* PlayerDamageTarget::RunningDeathSequence() const {
    const ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    return switcher != nullptr ? dynamic_cast<DeathSequence*>(switcher->RunningSequence())
                               : nullptr;
}

void PlayerDamageTarget::Revive(bool fromLocalSource) {
    // Dead for good (the time ran out, or nobody was left to revive it): a
    // revive that comes late, as a packet sent before the end, brings
    // nobody back; the death was already processed.
    if (m_killed && m_state == PlayerDeathStates::FinalDeath)
        return;
    BasicDamageTarget::Revive(fromLocalSource);
    // When the revive goes out as a packet, the method stops here and leaves the sequence, state
    // and icon below untouched.
    if (SendAsPacket(fromLocalSource))
        return;
    if (IsLocalPlayerSurvivor()) {
        // The death sequence is cancelled before the revive animation starts, so that the two do
        // not compete for the character. m_survivor can be used unchecked because
        // IsLocalPlayerSurvivor has just found it.
        if (DeathSequence* death = RunningDeathSequence();
            death != nullptr && death->RunningMode() != SequenceRunningModes::None)
            death->End(SequenceEndModes::Cancel);
        m_survivor->PlayAnimation(REVIVE_ANIM, 1.0f, true, std::string(), SequenceTypes::None,
                                  nullptr, {});
    }
    // Both fields change before the refresh, which picks the icon from m_state.
    m_state = PlayerDeathStates::Alive;
    m_killed = false;
    RefreshMiniMapIcon();
    UpdateSurvivorHealth();
}

GridEntity* PlayerDamageTarget::OwnGridEntity() const {
    return GetComponent<GridEntity>();
}

void PlayerDamageTarget::RefreshMiniMapIcon() {
    GridEntity* grid = OwnGridEntity();
    if (grid == nullptr)
        return;
    // Any flash from the previous state ends first, so only the Dying case leaves the icon
    // flashing. The local player keeps the Survivor icon while alive and dying, whereas others
    // switch from Ally to DyingAlly. FinalDeath removes the icon and the long-range marker for
    // both.
    StopFlash();
    const bool local = IsLocalPlayerSurvivor();
    switch (m_state) {
        case PlayerDeathStates::Alive:
            grid->SetIcon(local ? EntityIconType::Survivor : EntityIconType::Ally);
            grid->SetIsLongRangedMarker(true);
            break;
        case PlayerDeathStates::Dying:
            grid->SetIcon(local ? EntityIconType::Survivor : EntityIconType::DyingAlly);
            grid->SetIsLongRangedMarker(true);
            StartFlash();
            break;
        case PlayerDeathStates::FinalDeath:
            grid->SetIcon(EntityIconType::None);
            grid->SetIsLongRangedMarker(false);
            break;
    }
}

void PlayerDamageTarget::StartFlash() {
    GridEntity* grid = OwnGridEntity();
    if (MiniMap* map = MiniMap::Instance(); grid != nullptr && map != nullptr)
        map->Flash(grid, FLASH_AMPLITUDE, FLASH_DURATION, FLASH_FREQUENCY, false,
                   platform::Color(1.0f, 0.0f, 0.0f, 1.0f), true);
}

// Also called when nothing flashes, since each icon refresh begins with it. Without a grid entity
// or a minimap it does nothing.
void PlayerDamageTarget::StopFlash() {
    GridEntity* grid = OwnGridEntity();
    if (MiniMap* map = MiniMap::Instance(); grid != nullptr && map != nullptr)
        map->StopFlash(grid, FLASH_FADE_OUT);
}

// Besides refilling health, restarts the player's time alive from the current server time.
void PlayerDamageTarget::RefillHealthAfterDead() {
    RefillHealth();
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr)
        player->SetStartAliveDate(TimeManager::ServerNow());
}

float PlayerDamageTarget::DyingTimeLeftNormalized() const {
    if (const DeathSequence* death = RunningDeathSequence())
        return death->GetNormalizedDyingTime();
    // With no death sequence running, the whole dying time counts as left.
    return 1.0f;
}

void PlayerDamageTarget::DyingToDie() {
    DeathSequence* death = RunningDeathSequence();
    // A death sequence whose mode is None is not in progress, so it is refused in the same way as
    // a missing one.
    if (death == nullptr || death->RunningMode() == SequenceRunningModes::None) {
        platform::Debug::Log("[ERROR] Player: " + gameObject()->name() +
                             " can't be revived because isn't dying");
        return;
    }
    death->DieNow();
}

void PlayerDamageTarget::PlayKillCue() {
    m_killCue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

// Works in widening steps of restriction: state and icon change for any survivor, needs and game
// flow only for the main local player, and the inventory only if that player is also in a mission
// whose recovery mode is not KeepInventory.
void PlayerDamageTarget::ProcessPlayerDeath() {
    m_state = PlayerDeathStates::FinalDeath;
    RefreshMiniMapIcon();
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    const bool mainLocalPlayer = player != nullptr && player == SurvivorPlayer::MainLocalPlayer();
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    const MissionConfig* mission = level != nullptr ? level->MissionConfig() : nullptr;
    // mainLocalPlayer also proves that player and survivor are not null, which the block relies on
    // when it uses them without checks.
    if (mission != nullptr && mainLocalPlayer &&
        mission->m_recoveryMode != DeadBodyRecoveryModeEnum::KeepInventory) {
        Inventory* equipment = player->Equipment();
        Inventory* bag = nullptr;
        player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag);
        PlayerDeadBodyData& body = player->PlayerDeadBodyData();
        switch (mission->m_recoveryMode) {
            case DeadBodyRecoveryModeEnum::LoseInventoryOnKill:
                body.ClearDeadBody();
                break;
            case DeadBodyRecoveryModeEnum::RecoverInLevel:
            case DeadBodyRecoveryModeEnum::RecoverInCity:
                // The body is generated from the equipment and the bag, so this has to happen
                // before both are cleared below. The bag is null here if the player has none.
                body.GenerateFromPlayer(equipment, bag, survivor->transform()->position(),
                                        mission->m_missionId);
                if (mission->m_recoveryMode == DeadBodyRecoveryModeEnum::RecoverInCity)
                    body.RecoverInCity();
                break;
            case DeadBodyRecoveryModeEnum::KeepInventory:
                break;
        }
        if (equipment != nullptr)
            equipment->Clear();
        if (bag != nullptr) {
            bag->Clear();
            const auto* bootstrap = GetComponent<PlayerInitBootstrap>();
            const InventorySO* bagTemplate =
                bootstrap != nullptr ? bootstrap->BagInventoryTemplate() : nullptr;
            const Inventory* templateInventory =
                bagTemplate != nullptr ? &bagTemplate->Content() : nullptr;
            // Takes a bag that had grown back to its template's size: 30 slots against a template
            // of 20 removes 10. A bag of equal or smaller size is left alone. The bag is cleared
            // first, so the slots cut off no longer hold items.
            if (templateInventory != nullptr && bag->SlotCount() > templateInventory->SlotCount())
                bag->RemoveSlotsToInventory(bag->SlotCount() - templateInventory->SlotCount());
        }
    }
    if (!mainLocalPlayer)
        return;
    if (auto* vitals = GetComponent<VitalStatesController>()) {
        // Every need back to its start, then hunger and thirst at half.
        for (const auto& need : vitals->GetAllVitalStates())
            vitals->ResetVitalState(need.get());
        for (const auto& need : vitals->GetAllVitalStates()) {
            const VitalStateTypes type = need->VitalStateType();
            if (type == VitalStateTypes::Hungry || type == VitalStateTypes::Thirst)
                vitals->RefillValueToVitalState(type, 0.5f);
        }
    }
    // Told last, so whatever the controller starts finds the inventory and the needs already
    // settled.
    if (GameController* controller = GameController::Instance())
        controller->PlayerDeath();
}

void PlayerDamageTarget::Deserialize(platform::JsonReader& reader) {
    BasicDamageTarget::Deserialize(reader);
    // Only the path is stored here; Awake looks up the child object it names.
    reader.Optional("m_reviveContextualAction", m_reviveContextualActionPath);
    std::string particles;
    // An empty name means no effect. A name that cannot be loaded is reported to the reader and
    // leaves the prefab null, which Start and ReduceArmorDurability both check for.
    if (reader.Optional("m_armorDestroyedParticlesPrefab", particles) && !particles.empty()) {
        m_armorDestroyedParticlesPrefab = Prefabs::Get(particles);
        if (!m_armorDestroyedParticlesPrefab)
            reader.Error("m_armorDestroyedParticlesPrefab",
                         "'" + particles + "' couldn't be loaded");
    }
}

}  // namespace game
