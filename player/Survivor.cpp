/*
 * Drives a player's character: it binds the character to its SurvivorPlayer record, turns input
 * into item use and sequences, and keeps skills, health and looks in step with the record.
 * Initialize does the wiring once and has to succeed before Update dispatches any input. Weapons
 * become the default state of the ActorStateSwitcher, while windows, contextual actions and
 * animations are requests that the switcher may refuse. Health lives on the health component and
 * is copied to the record, from which the next Initialize restores it. Components are held in
 * references that can be empty, so they are tested at each use.
 */
#include "player/Survivor.h"

#include <cmath>

#include "actors/player/GenericAnimationSequence.h"
#include "actors/player/PlayerOpenWindowSequence.h"
#include "actors/player/SneakAttackTarget.h"
#include "actors/player/TravelSequence.h"
#include "actors/progress/SkillSO.h"
#include "actors/progress/SkillsController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorAnchorModule.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/CameraManager.h"
#include "camera_hud/MiniMap.h"
#include "camera_hud/PlayerUI.h"
#include "city/CityManager.h"
#include "combat/AttachObjectSequence.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageTarget.h"
#include "combat/FlagNames.h"
#include "combat/HealthComponent.h"
#include "combat/IAttachableObject.h"
#include "combat/ItemSequenceParam.h"
#include "combat/PlayerThrowObjectSequence.h"
#include "core/errors/ErrorRegistry.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/input/InputController.h"
#include "core/util/KQZ_Extensions.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ConditionController.h"
#include "needs/ContextualActionSequence.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/GenericContextualActionSource.h"
#include "needs/SurvivorModifiersListener.h"
#include "needs/VitalStatesController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/AimController.h"
#include "player/AutoTargetSelector.h"
#include "player/AutoplayAI.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/FeetController.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/PlayerDamageTarget.h"
#include "player/SkinnedMeshCombiner.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "presentation/RenderNotifier.h"
#include "presentation/effects/ParticleEffects.h"
#include "presentation/world/TorchLight.h"
#include "realtime/RTPlayerMovement.h"
#include "realtime/ServerEntity.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

namespace {

// The worn slots put on at initialisation, in this order.
constexpr InventorySlotType WORN_SLOT_TYPES[] = {InventorySlotType::Bag, InventorySlotType::Head,
                                                 InventorySlotType::Chest, InventorySlotType::Legs,
                                                 InventorySlotType::Feet};

// Gives null for missing data, and the data itself may yield no item, so the result has to be
// checked before use.
const InventoryItemSO* ItemOf(const InventoryItemDataPtr& data) {
    return data != nullptr ? data->ItemAndQuantity().InventoryItem() : nullptr;
}

// A null slot, an empty slot and a slot without an item definition all count as not holding the
// category.
bool HoldsCategory(const InventorySlot* slot, ItemCategories category) {
    const InventoryItemSO* item =
        slot != nullptr && !slot->IsEmpty() ? slot->InventoryItem() : nullptr;
    return item != nullptr && item->Category() == category;
}

// The object's first component of type T that is not being destroyed, as
// GetComponent finds it, kept in `held` between frames. Components are only
// ever appended, so the one found stays the first until it goes; a miss is
// asked again each time.
template <class T>
T* FirstComponent(const platform::Component& owner, platform::Ref<T>& held) {
    if (T* kept = held.Get(); kept != nullptr && !kept->IsPendingDestroy())
        return kept;
    T* found = owner.GetComponent<T>();
    held = found;
    return found;
}

// The health stat's total as the health component's integer maximum.
int32_t RoundHalfToEven(float value) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 32.5 becomes 32 and 33.5 becomes 34.
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

// Both parameter objects are made once and refilled for each request, so equipping an item or
// opening a window does not allocate a new one.
Survivor::Survivor()
    : m_itemSequenceParam(std::make_shared<ItemSequenceParam>()),
      m_openWindowSequenceParam(std::make_shared<PlayerOpenWindowSequenceParam>()) {}

Survivor::~Survivor() = default;

// The lookup serves calls made before CacheComponents has run or after the cached reference went
// empty. Its result is not stored. UserInventory and MyDamageTarget work the same way.
ActorStatModule* Survivor::GetActorStatModule() const {
    if (ActorStatModule* cached = m_actorStatModule.Get())
        return cached;
    return GetComponent<ActorStatModule>();
}

SurvivorInventoryUser* Survivor::UserInventory() const {
    if (SurvivorInventoryUser* cached = m_userInventory.Get())
        return cached;
    return GetComponent<SurvivorInventoryUser>();
}

void Survivor::SetColor(const platform::Color& color) {
    if (!m_skinRendererSearched) {
        // Set before the search, so a model without the skin mesh is searched once and not again
        // at every colour change.
        m_skinRendererSearched = true;
        for (platform::SkinnedMeshRenderer* renderer :
             gameObject()->GetComponentsInChildren<platform::SkinnedMeshRenderer>(true))
            if (renderer->gameObject()->name() == SkinnedMeshCombiner::SKIN_MESH_NAME) {
                m_skinRenderer = renderer;
                break;
            }
    }
    if (platform::SkinnedMeshRenderer* renderer = m_skinRenderer.Get())
        renderer->material().SetMainColor(color);
}

DamageTarget* Survivor::MyDamageTarget() const {
    if (DamageTarget* cached = m_damageTarget.Get())
        return cached;
    return GetComponent<DamageTarget>();
}

SurvivorPlayer* Survivor::Player() const {
    return m_player.Get();
}

void Survivor::SetPlayer(SurvivorPlayer* player) {
    m_player = player;
}

IInputPlayerRecord* Survivor::InputPlayerRecord() const {
    return Player();
}

Inventory* Survivor::GetEquipment() const {
    const SurvivorPlayer* player = m_player.Get();
    return player != nullptr ? player->Equipment() : nullptr;
}

// The stats are plain pointers taken from the stat module. They are cleared before the module is
// asked, so a survivor without a module ends up with null stats instead of pointers from an
// earlier pass.
void Survivor::CacheComponents() {
    m_inputController = GetComponent<InputController>();
    m_actorStateSwitcher = GetComponent<ActorStateSwitcher>();
    m_sequencePlayer = GetComponent<SequencePlayer>();
    m_actorStatModule = GetComponent<ActorStatModule>();
    m_userInventory = GetComponent<SurvivorInventoryUser>();
    m_damageTarget = GetComponent<DamageTarget>();
    m_collider = GetComponent<platform::Collider>();
    m_damageStat = nullptr;
    m_berserkMultiplier = nullptr;
    m_sneakAttackMultiplier = nullptr;
    m_healthStat = nullptr;
    if (ActorStatModule* stats = m_actorStatModule.Get()) {
        m_damageStat = stats->GetActorStat(ActorStatTypes::Damage, false);
        m_berserkMultiplier = stats->GetActorStat(ActorStatTypes::BerserkMultiplier, false);
        m_sneakAttackMultiplier = stats->GetActorStat(ActorStatTypes::SneakAttackMultiplier, false);
        m_healthStat = stats->GetActorStat(ActorStatTypes::Health, false);
    }
}

// Wires the survivor in order of dependency: components, stats, needs, skills, health,
// controllers, inventory, worn items, then map and HUD. A repeated call or a null record is logged
// and stops before the wiring. After a null record m_initialized is still false, so a later call
// with a record can succeed.
void Survivor::Initialize(SurvivorPlayer* player) {
    CacheComponents();
    m_player = player;
    if (m_initialized) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] You can't Initialize the Survivor twice id: {0} isPlayer: {1} name: {2}",
            player != nullptr ? player->PlayerId() : std::string(), m_isLocalPlayer,
            gameObject()->name()));
        return;
    }
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] Can't initialize the survivor " + gameObject()->name() +
                                  " without a player");
        return;
    }
    m_initialized = true;
    m_isLocalPlayer = player->IsLocalPlayer();

    if (FeetController* feet = gameObject()->GetComponentInChildren<FeetController>())
        feet->SetIsLocalPlayer(m_isLocalPlayer);
    // Only the local player's torch lights the shaders' torch values.
    if (TorchLight* torch = gameObject()->GetComponentInChildren<TorchLight>(true))
        torch->SetIsLocalPlayer(m_isLocalPlayer);
    gameObject()->SetName(gameObject()->name() +
                          platform::Format(" {0} {1} human: {2}", player->PlayerLocalIndex(),
                                           player->PlayerName(), m_isLocalPlayer));

    ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    if (switcher != nullptr)
        switcher->Initialize(gameObject());
    platform::Rigidbody* rigidbody = GetComponent<platform::Rigidbody>();

    ActorStatModule* stats = m_actorStatModule.Get();
    // The first CacheComponents asked a module that was not initialised yet, so the stat pointers
    // are fetched again once it is.
    if (stats != nullptr && !stats->Initialized()) {
        stats->Initialize(nullptr, nullptr);
        CacheComponents();
    }
    // TODO: the boosters from the record's saved data wait for the booster
    // controller to take the record's shared list.
    // The needs are bound to the record: the saved values are the live ones.
    VitalStatesController* vitals = GetComponent<VitalStatesController>();
    if (vitals != nullptr)
        vitals->Initialize(&player->VitalStatesData());
    // Once the needs are bound: their statuses and the multiplier stats reach
    // the stats and the conditions from here on.
    if (auto* listener = GetComponent<SurvivorModifiersListener>())
        listener->Initialize(GetComponent<BasicDamageTarget>(), stats, vitals,
                             GetComponent<ConditionController>());
    // Receives the needs too, so it comes after they have been bound to the record.
    if (SkillsController* skills = GetComponent<SkillsController>())
        skills->Initialize(switcher, m_sequencePlayer.Get(), m_inputController.Get(), vitals);

    if (DamageTarget* target = MyDamageTarget())
        target->SetDamageGroup(DamageGroups::Player);

    // Skills go in before the Health stat is read, so a skill that raises Health counts towards
    // the starting maximum. They also go in before the callback below is attached, so these first
    // changes do not reach OnMaxHealthChanged while the health is still being set up.
    SetSkills(player->Skills());
    if (m_healthStat != nullptr) {
        // The callback holds a reference instead of a bare this, so a stat change that arrives
        // after the survivor is gone finds null and does nothing.
        platform::Ref<Survivor> self(this);
        m_healthStat->SetOnValueChanged([self](float maxHealth) {
            if (Survivor* survivor = self.Get())
                survivor->OnMaxHealthChanged(maxHealth);
        });
    }
    // Paired with RemoveLevelUpListener in OnDestroy; the record can outlive the survivor and
    // would otherwise keep calling it.
    player->AddLevelUpListener(this);
    // The health lives on the survivor's health component: its maximum is the
    // Health stat's total, and the survivor comes back with the fraction the
    // record carried between scenes (a dead one is refilled below).
    if (DamageTarget* target = MyDamageTarget();
        target != nullptr && !target->Initialized() && m_healthStat != nullptr) {
        // The starting maximum is cut to a whole number, so 100.7 gives 100. Later changes go
        // through OnMaxHealthChanged, which rounds to the nearest instead.
        target->Initialize(std::trunc(m_healthStat->TotalValue()));
        if (HealthComponent* health = GetComponent<HealthComponent>())
            health->SetCurrentHealthNormalized(
                platform::Mathf::Clamp01(player->HealthNormalized()));
    }

    // The aim IK toggle is the one on the aim solver's object; without an
    // aim controller the survivor aims straight from the sticks.
    HumanController* human = GetComponent<HumanController>();
    if (human != nullptr)
        human->Initialize(m_inputController.Get(), nullptr, rigidbody,
                          GetComponent<AimController>());
    // In a match the local survivor sends its movement and the copies of the
    // other players' survivors follow what they receive.
    if (RTPlayerMovement* movement = GetComponent<RTPlayerMovement>())
        movement->Initialize(human, this);

    // The local survivor registers under its player id (offline it is given
    // a locally generated server id at once, so it can take damage); another
    // player's asks the match for the record its device registered.
    if (ServerEntity* entity = GetComponent<ServerEntity>()) {
        entity->SetIsManagedLocally(m_isLocalPlayer);
        if (m_isLocalPlayer)
            entity->RegisterInServer(player->PlayerId(), false);
        else
            entity->RequestDataFromServer(player->PlayerId());
    }

    if (EquipmentHelper* equipmentHelper = GetComponent<EquipmentHelper>())
        equipmentHelper->Initialize(GetComponent<HumanAnimatorHelper>(),
                                    GetComponent<ActorAnchorModule>(),
                                    gameObject()->GetComponentInChildren<platform::AimIK>(true));

    // The stick is read along the main camera, the one the camera manager
    // drives.
    if (InputController* input = m_inputController.Get())
        input->Initialize(m_isLocalPlayer, transform(), platform::Camera::main(),
                          player->PlayerLocalIndex());
    if (human != nullptr) {
        human->ToggleAutoAim(false);
        human->ToggleCalculateAimDirection(m_isLocalPlayer);
    }

    if (ContextualActionUser* contextual = GetComponent<ContextualActionUser>();
        contextual != nullptr && m_isLocalPlayer)
        contextual->Initialize(player->PlayerId());

    m_bagInventory = nullptr;
    if (!player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, m_bagInventory) ||
        m_bagInventory == nullptr) {
        // The lookup writes through this member, so it is nulled again on failure and holds either
        // a found bag or null.
        m_bagInventory = nullptr;
        platform::Debug::LogError(platform::Format(
            "[ERROR] Inventory of type {0} wasn't found in the InventoryPool of the player: {1}",
            "Bag", player->PlayerName()));
    }

    // The worn items below rebuild the visual model at most once, when the
    // rebuilds resume.
    SurvivorInventoryUser* user = UserInventory();
    if (user != nullptr) {
        user->Initialize(this);
        user->SetRecreatePlayerBasedOnEquipmentModifications(false);
    }

    Inventory* equipment = player->Equipment();
    m_itemInventorySlot1 = equipment != nullptr ? equipment->GetSlot(1) : nullptr;
    m_itemInventorySlot2 = equipment != nullptr ? equipment->GetSlot(2) : nullptr;
    const bool slot1Filled = m_itemInventorySlot1 != nullptr && !m_itemInventorySlot1->IsEmpty();
    const bool slot2Filled = m_itemInventorySlot2 != nullptr && !m_itemInventorySlot2->IsEmpty();
    const bool slot2Weapon = HoldsCategory(m_itemInventorySlot2, ItemCategories::Weapon);
    // Chooses what the survivor starts with in hand. Two empty slots give the default weapon, and
    // a single filled slot is used by itself, slot 2 only if it holds a weapon. Everything else
    // uses slot 1 with force and then a weapon in slot 2 without force. For example, an empty slot
    // 1 beside a non-weapon in slot 2 ends in the last branch, where the empty slot 1 is simply
    // selected.
    if (!slot1Filled && !slot2Filled) {
        // Bare hands at once, without waiting a frame.
        if (user != nullptr && user->DefaultWeapon() != nullptr)
            ChangeStateForEquippedItemImmediately(user->DefaultWeapon());
    } else if (slot1Filled && !slot2Filled) {
        UseInventorySlotItem(m_itemInventorySlot1, true);
    } else if (!slot1Filled && slot2Weapon) {
        UseInventorySlotItem(m_itemInventorySlot2, true);
    } else {
        UseInventorySlotItem(m_itemInventorySlot1, true);
        if (slot2Weapon)
            UseInventorySlotItem(m_itemInventorySlot2, false);
    }

    if (equipment != nullptr) {
        for (InventorySlotType type : WORN_SLOT_TYPES) {
            InventorySlot* slot = nullptr;
            // Empty worn slots have to be skipped: UseInventorySlotItem would take one as a
            // request to select an empty slot and would clear m_currentItemInUse, which was set
            // for the weapon above.
            if (equipment->GetSlot(type, slot) && slot != nullptr && !slot->IsEmpty())
                UseInventorySlotItem(slot, false);
        }
    }

    if (user != nullptr)
        user->SetRecreatePlayerBasedOnEquipmentModifications(true);

    RegisterOnMapAndHud(*player);
    if (m_isLocalPlayer && player->IsMainLocalPlayer())
        AutoTargetSelector::SetMainPlayer(this);

    // A survivor that died last time comes back with full health.
    if (std::abs(player->HealthNormalized()) < 0.01f) {
        // Anything under one percent counts as dead: a carried 0.004 is refilled, while 0.02 stays
        // as it is. This comes after the health has been set from the record, which would
        // otherwise overwrite the refill.
        if (PlayerDamageTarget* target = GetComponent<PlayerDamageTarget>())
            target->RefillHealthAfterDead();
    }
}

// Every survivor with a grid entity owns a near zone. Another player's survivor also gets an ally
// marker and stops there. Only the main local player goes on to the mini map and the HUD, so a
// second local player on the same device is registered with neither.
void Survivor::RegisterOnMapAndHud(SurvivorPlayer& player) {
    GridEntity* grid = GetComponent<GridEntity>();
    if (grid != nullptr) {
        if (GridManager* manager = GridManager::Instance())
            manager->RegisterNearZoneOwner(grid);
    }
    if (!m_isLocalPlayer) {
        if (grid != nullptr) {
            grid->SetIcon(EntityIconType::Ally);
            grid->SetIsLongRangedMarker(true);
        }
        return;
    }
    if (!player.IsMainLocalPlayer())
        return;
    // The map turns with the camera the manager drives.
    if (MiniMap* map = MiniMap::Instance())
        map->RegisterPlayer(transform(), CameraManager::IsAvailable()
                                             ? CameraManager::Instance()->MainCamera()
                                             : nullptr);
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->CheckBatteryAndClock();
}

void Survivor::OnDestroy() {
    if (SurvivorPlayer* player = m_player.Get())
        player->RemoveLevelUpListener(this);
    // The stat is reached only while the module reference is still alive, because the module may
    // be destroyed before the survivor and the stat pointer would then dangle.
    if (m_healthStat != nullptr && m_actorStatModule)
        m_healthStat->SetOnValueChanged(nullptr);
}

void Survivor::Deserialize(platform::JsonReader& reader) {
    ReadFlagNames(reader, "m_doDamageTo", m_doDamageTo);
    reader.Optional("m_inventoryBlobShadows", m_inventoryBlobShadows);
    // Only paths are read here. LevelUpEffect resolves this one when the effect is first needed,
    // and SetInventoryMode resolves the shadow paths on each call, both relative to the survivor's
    // transform.
    reader.Optional("m_particleShakeCamera", m_particleShakeCameraPath);
    m_levelUpCue.Deserialize(reader, "m_levelUpCue");
}

// --- The frame ---------------------------------------------------------------

void Survivor::Update() {
    if (m_pendingItemToEquip != nullptr) {
        // The pending item is taken out before the state changes, so an item queued during that
        // change stays for the next frame instead of being wiped.
        InventoryItemDataPtr pending = std::move(m_pendingItemToEquip);
        m_pendingItemToEquip = nullptr;
        ChangeStateForEquippedItemImmediately(pending);
    }
    // Input and the level-up sound belong to the initialised local survivor. The pending item
    // above and the grid and camera steps below run for other players' survivors as well.
    if (m_isLocalPlayer && m_initialized) {
        if (InputController* input = m_inputController.Get())
            DispatchInput(*input);
        // OnLevelUp raises this flag. The sound is moved along with the survivor until the cue
        // stops playing, and then the flag drops.
        if (m_updateLevelUpPositionFX) {
            if (m_levelUpCue.IsPlaying())
                m_levelUpCue.UpdatePositionSound(transform()->position());
            else
                m_updateLevelUpPositionFX = false;
        }
    }
    // The survivor's cell follows it, and with it its near zone and whatever
    // listens to its cell changes.
    if (GridEntity* grid = FirstComponent(*this, m_gridEntity))
        grid->CheckGridPosition();
    UpdateCameraTargetGlide();
}

// Reads the buttons for one frame. Autoplay is sampled once at the top, so the press that takes
// control back from it only stops it and does not also open a window or swap an item in the same
// frame.
void Survivor::DispatchInput(InputController& input) {
    AutoplayAI* autoplay = FirstComponent(*this, m_autoplayAI);
    const bool autoplaying = autoplay != nullptr && autoplay->IsPlaying();
    // The auto button is left out of this test because the toggle at the end handles it. If it
    // stopped autoplay here, the toggle would find it stopped and start it again at once.
    if (autoplaying) {
        // Any input of the player's own takes the survivor back.
        if (input.AnyUserInput() && !input.AutoButton())
            autoplay->Stop();
    } else {
        // These tests are independent of each other, so two buttons pressed in the same frame both
        // act, in this order.
        if (input.ItemButton1())
            UseInventorySlotItem(m_itemInventorySlot1, true);
        if (input.ItemButton2())
            UseInventorySlotItem(m_itemInventorySlot2, true);
        if (input.InventoryButton())
            ChangeStateToOpenWindow(WindowTypes::SurvivalInventory);
        if (input.CraftingButton())
            ChangeStateToOpenWindow(WindowTypes::Crafting);
        if (input.CitySurvivorsManagementButton())
            ChangeStateToOpenWindow(WindowTypes::CitySurvivorsManagement);
        // Without a user component or an active source the press has no effect.
        if (input.ContextualActionButton()) {
            const ContextualActionUser* user = GetComponent<ContextualActionUser>();
            if (ContextualActionSource* source =
                    user != nullptr ? user->ActiveContextualActionSource() : nullptr)
                ChangeStateForContextualAction(source);
        }
        // An attack press interrupts a running contextual action. The result is ignored, since
        // nothing below depends on whether one was ended.
        if (input.RangedButtonAutomatic() || input.RangedButtonOneShot() || input.AttackButton())
            CancelContextualActionByAttack();
        if (input.OptionsButton())
            ChangeStateToOpenWindow(WindowTypes::OptionsWindow);
        if (input.ConstructionButton()) {
            if (CityManager* city = CityManager::Instance())
                city->GoToCommanderMode(-1, nullptr);
        }
        if (input.QuestButton())
            ChangeStateToOpenWindow(WindowTypes::QuestSystemWindow);
    }
    if (input.AutoButton() && autoplay != nullptr) {
        if (autoplay->IsPlaying())
            autoplay->Stop();
        else
            autoplay->Play();
    }
}

// --- Item use and the default sequence ------------------------------------------

bool Survivor::IsWeaponSlot(const InventorySlot& slot) const {
    // An empty slot is judged by its own type, which must contain all the MainWeapon bits. A
    // filled one is judged by its item, so a tool or weapon counts in whatever slot it lies.
    if (slot.IsEmpty())
        return (slot.SlotType() & InventorySlotType::MainWeapon) == InventorySlotType::MainWeapon;
    return HoldsCategory(&slot, ItemCategories::Weapon) ||
           HoldsCategory(&slot, ItemCategories::Tool);
}

// A negative step index means the sequence has not entered a step yet. Such an attack does not
// block a weapon swap.
bool Survivor::IsMeleeAttackRunning() const {
    const SequencePlayer* sequences = m_sequencePlayer.Get();
    BaseSequence* melee = nullptr;
    return sequences != nullptr &&
           sequences->IsSequenceRunning(SequenceTypes::MeleeWeapon, SequenceRunningModes::Running,
                                        melee) &&
           melee != nullptr && melee->GetCurrentStepIndex() >= 0;
}

// Entry point for a slot button and for the initial equipment. The melee test comes before the
// empty test, so an attack in progress can neither be swapped to another weapon nor dropped to an
// empty weapon slot. Worn items such as a helmet pass it, as they are neither weapon nor tool.
void Survivor::UseInventorySlotItem(InventorySlot* slot, bool forceItemUse) {
    if (slot == nullptr)
        return;
    if (IsWeaponSlot(*slot) && IsMeleeAttackRunning()) {
        platform::Debug::Log("Can't swap weapons during a melee attack");
        return;
    }
    SurvivorInventoryUser* user = UserInventory();
    if (slot->IsEmpty()) {
        if (user != nullptr)
            user->ForceSelectItem(slot);
        // Forgets the old item so that it can be chosen again. If item A is in use, an empty slot
        // is selected and A is pressed again, an uncleared id would match below and A would be
        // ignored.
        m_currentItemInUse = nullptr;
        return;
    }
    const InventoryItemDataPtr& data = slot->InventoryItemData();
    // Compares item instances by id, so pressing the button of the item already in hand does
    // nothing, while a second copy with its own id is still used.
    if (m_currentItemInUse != nullptr && data != nullptr && data->Id() == m_currentItemInUse->Id())
        return;
    if (user != nullptr)
        user->DelayedRefresh();
    UseInventoryItem(slot, forceItemUse);
}

void Survivor::UseInventoryItem(InventorySlot* slot, bool forceItemUse) {
    SurvivorInventoryUser* user = UserInventory();
    if (user == nullptr || slot == nullptr)
        return;
    std::string error;
    // CanUseItem writes the reason for a refusal into the string, and that text is what the toast
    // shows.
    if (user->CanUseItem(slot->InventoryItemData().get(), error, nullptr, false)) {
        user->UseItem(slot, false, forceItemUse);
        return;
    }
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowError(error, true, true);
}

// Leaves the change to the next Update. Only one item is kept, so a second one queued before then
// replaces the first. Items that are neither weapon nor tool are ignored without a log entry.
void Survivor::ChangeStateForEquippedItemInNextFrame(const InventoryItemDataPtr& data) {
    const InventoryItemSO* item = ItemOf(data);
    if (item == nullptr ||
        (item->Category() != ItemCategories::Weapon && item->Category() != ItemCategories::Tool))
        return;
    // Tools must be defined as WeaponSO too, because the change of state takes its sequence type
    // from that class. Checking now reports the problem where the item was queued.
    if (dynamic_cast<const WeaponSO*>(item) == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The ResultType {0} doesn't match with the type: {1}",
                             KQZ_Extensions::NameOf(item->Category()), "InventoryItemSO"));
        return;
    }
    m_pendingItemToEquip = data;
}

// Makes a weapon or tool the switcher's default state. An item that is null or not a WeaponSO is
// logged and leaves the current item and state as they were.
void Survivor::ChangeStateForEquippedItemImmediately(const InventoryItemDataPtr& data) {
    const InventoryItemSO* item = ItemOf(data);
    const auto* weapon = dynamic_cast<const WeaponSO*>(item);
    if (weapon == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The ResultType {0} doesn't match with the type: {1}",
            item != nullptr ? static_cast<int>(item->Category()) : 0, "InventoryItemSO"));
        return;
    }
    // Recorded here and not in UseInventorySlotItem, so bare hands and queued items are covered as
    // well. UseInventorySlotItem compares against this id to ignore a repeated press.
    m_currentItemInUse = data;
    m_itemSequenceParam->Recycle(false);
    m_itemSequenceParam->OverrideParams(weapon->GetSequenceType(), weapon->Id(), data);
    if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->SetDefaultState(m_itemSequenceParam);
}

// Returns true only when an action was really ended. The bridge tutorial never lets an attack
// interrupt, and with no action running there is nothing to do.
bool Survivor::CancelContextualActionByAttack() {
    const SequencePlayer* sequences =
        m_sequencePlayer ? m_sequencePlayer.Get() : GetComponent<SequencePlayer>();
    ContextualActionSequence* running = nullptr;
    if (sequences == nullptr ||
        !sequences->TryGetRunningSequence(SequenceTypes::ContextualAction, running))
        return false;
    if (const GameController* game = GameController::Instance();
        game != nullptr && game->IsBridgeTutorial())
        return false;
    // An action that has run no longer than the delay is kept, so an attack button still down from
    // a moment before does not end it as soon as it starts.
    if (platform::Time::time() - running->TimeWhenPlayed() <= CONTEXTUAL_ACTION_CANCEL_DELAY)
        return false;
    running->End(SequenceEndModes::Cancel);
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->CanShowContextual = false;
    return true;
}

// Starts the action a source offers. The checks go from the target's own errors, shown to the
// player, to a target that can no longer be used, to an action already running. After them the
// kind of source decides: a generic one starts itself, a sneak attack is played by its target, and
// the rest become a ContextualActionSequence request. A source without a target skips the first
// two checks.
void Survivor::ChangeStateForContextualAction(ContextualActionSource* source) {
    if (source == nullptr)
        return;
    IContextualActionTarget* target = source->ContextualTarget();
    if (target != nullptr) {
        const ErrorRegistry& errors = target->CheckForErrorsBeforeTriggered(gameObject());
        if (errors.HasErrors()) {
            // The first error is the player's message, already in its language.
            const std::string& message = errors.GetError(0).Description;
            platform::Debug::LogWarning(message);
            if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
                toasts->ShowError(message, true, false);
            return;
        }
        // Taken since the contextual-action user last looked (in a match,
        // another player's device was granted it): the press does nothing,
        // and the user's next look no longer offers it.
        if (!target->CanBeInteracted(GetComponent<ContextualActionUser>()))
            return;
    }
    BaseSequence* running = nullptr;
    if (const SequencePlayer* sequences = m_sequencePlayer.Get();
        sequences != nullptr &&
        sequences->IsSequenceRunning(SequenceTypes::ContextualAction, SequenceRunningModes::Running,
                                     running))
        return;
    const ContextualActionTypes type = source->Type();
    // Counts attempts that passed the checks above, whether or not the switcher later accepts the
    // action. Outside a mission there is no data to count in.
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        level != nullptr && level->MissionData() != nullptr)
        level->MissionData()->MissionMetrics()[ToString(type)] += 1;
    // A generic source of no type (revives, window openers) is started like a
    // Dummy one: the sequence would refuse it.
    if (auto* generic = dynamic_cast<GenericContextualActionSource*>(source);
        generic != nullptr &&
        (type == ContextualActionTypes::Dummy || type == ContextualActionTypes::None)) {
        // A generic source with any other type does not come here and goes on to the normal
        // sequence below.
        generic->StartAction(this);
        return;
    }
    // The target plays this one itself, so no sequence parameter is built. A target of another
    // class or a missing user component makes the press do nothing, and it still returns so that
    // the normal path is not tried.
    if (type == ContextualActionTypes::SneakAttack) {
        auto* sneak = dynamic_cast<SneakAttackTarget*>(target);
        ContextualActionUser* user = GetComponent<ContextualActionUser>();
        if (sneak != nullptr && user != nullptr)
            sneak->PlaySneakAttack(*user, source);
        return;
    }
    const ServerEntity* entity = source->GetServerEntity();
    auto param = std::make_shared<ContextualActionSequenceParam>(
        entity != nullptr ? std::string_view(entity->LocalId()) : std::string_view(), type);
    // Gathering by hand needs no tool and skips this block. For any other tool family the
    // parameter must name the tool before the sequence is requested.
    if (const auto* gather = dynamic_cast<const GatherSourceWithHealth*>(target);
        gather != nullptr && gather->ToolFamily() != ToolFamilyTypes::Hands) {
        InventoryItemDataPtr tool;
        const Inventory* equipment = GetEquipment();
        const Inventory* bag = GetBag();
        // The equipment is asked first and the bag only if that fails. A fitting tool in hand is
        // therefore used even when the bag holds a better one.
        const bool found = (equipment != nullptr && SurvivorUtils::HasToolEquiped(
                                                        *equipment, gather->ToolFamily(), tool)) ||
                           (bag != nullptr && SurvivorUtils::GetBestToolItemInFamily(
                                                  *bag, gather->ToolFamily(), tool));
        const InventoryItemSO* item =
            found && tool ? tool->ItemAndQuantity().InventoryItem() : nullptr;
        if (item == nullptr) {
            platform::Debug::LogError("[ERROR] Can't start a gather action without tool in " +
                                      source->name());
            return;
        }
        // The parameter carries both the tool instance the survivor owns and the id of its
        // definition.
        param->LocalPlayerItemData = tool;
        param->ToolItemId = item->Id();
    }
    if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->TryToChangeState(param);
}

void Survivor::ChangeStateToOpenWindow(WindowTypes windowType) {
    // One parameter object serves every window, so its sequence type and window type are both
    // written before the switcher gets it.
    m_openWindowSequenceParam->SetSequenceType(SequenceTypes::PlayerOpenWindow);
    m_openWindowSequenceParam->WindowType = windowType;
    if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->TryToChangeState(m_openWindowSequenceParam, true);
}

// --- Skills, health and level-ups -----------------------------------------------

void Survivor::SetSkills(const std::vector<const SkillSO*>& skills) {
    // Replaces the whole skill set. The home flag, the modifiers in the Skill context and the
    // local player's extra stack size are reset first, so calling this again with the same list
    // gives the same totals and not doubled bonuses.
    m_hasHomeSweetHomeSkill = false;
    ActorStatModule* stats = GetActorStatModule();
    if (stats != nullptr)
        stats->ResetAllModifiersWithContext(ActorStatModifierType::Skill);
    m_skills = skills;
    // Items in hand get the full list and apply the skills that concern them. This happens on each
    // call, so that they follow a changed skill set.
    if (EquipmentHelper* equipment = GetComponent<EquipmentHelper>()) {
        for (EquipableItem* item : {equipment->PrimaryItem(), equipment->SecondaryItem()})
            if (item != nullptr)
                item->ApplySkillBonuses(m_skills, true);
    }
    // The extra stack size is a single static value shared by all item definitions, so a copy of
    // another player's survivor must not write it.
    if (m_isLocalPlayer)
        InventoryItemSO::SetExtraStackSize(0);
    for (const SkillSO* skill : m_skills) {
        // Skills that act on equipped items were handed to those items above. Adding their
        // modifiers to the survivor's own stats as well would count them in the wrong place.
        if (skill == nullptr || skill->Type() == SkillType::None ||
            skill->AffectsEquippedItemStats())
            continue;
        if (stats != nullptr)
            stats->AddModifiers(skill->Modifiers(), ActorStatModifierType::Skill);
        if (skill->Type() == SkillType::HomeSweetHome)
            m_hasHomeSweetHomeSkill = true;
    }
    // Read only after the loop has added all modifiers. The cast drops the fraction, so a bonus of
    // 5.9 gives 5 extra.
    if (m_isLocalPlayer && stats != nullptr && !m_skills.empty())
        InventoryItemSO::SetExtraStackSize(
            static_cast<int>(stats->GetTotalValue(ActorStatTypes::StackSizeBonus)));
    // Hunger and thirst stand still exactly while the home skill is learned
    // and the survivor is in the city.
    if (VitalStatesController* vitals = GetComponent<VitalStatesController>()) {
        // The result is passed on when false too, so needs paused earlier start running again once
        // the skill is gone or the city is left and the skills are set anew.
        const bool pause = m_hasHomeSweetHomeSkill && CityManager::Instance() != nullptr;
        for (VitalStateTypes type : {VitalStateTypes::Hungry, VitalStateTypes::Thirst}) {
            for (const auto& need : vitals->GetAllVitalStates()) {
                if (need != nullptr && need->VitalStateType() == type)
                    need->SetPause(pause);
            }
        }
    }
}

// The record owns the skills and the survivor receives the complete list through SetSkills. A
// skill added only here would be lost at the next SetSkills, so the call is refused with an error.
void Survivor::AddSkill(const SkillSO* /*skill*/) {
    platform::Debug::LogError("[ERROR] Modify the SurvivorPlayer skills instead");
}

void Survivor::RemoveSkill(const SkillSO* /*skill*/) {
    platform::Debug::LogError("[ERROR] Modify the SurvivorPlayer skills instead");
}

// Copies the live health fraction into the record, from which Initialize restores it for the next
// survivor. Without a record or a damage target nothing is written.
void Survivor::UpdateHealthData() {
    SurvivorPlayer* player = m_player.Get();
    const DamageTarget* target = MyDamageTarget();
    if (player != nullptr && target != nullptr)
        player->SetHealthNormalized(target->GetHealthProgress());
}

// Reads the fraction stored in the record and not the live component, so it is as fresh as the
// last UpdateHealthData. Without a record it reports full health.
float Survivor::GetHealthNormalizedData() const {
    const SurvivorPlayer* player = m_player.Get();
    return player != nullptr ? player->HealthNormalized() : 1.0f;
}

// Keeps the health fraction when the maximum changes: 50 of 100 becomes 60 of 120. With 25 of 100
// and a new maximum of 130 the exact value is 32.5, which rounds to 32.
void Survivor::OnMaxHealthChanged(float maxHealth) {
    HealthComponent* health = GetComponent<HealthComponent>();
    if (health == nullptr)
        return;
    // Has to be read before the maximum is modified, as the fraction depends on it.
    const float fraction = health->GetHealthProgress();
    const int32_t newMax = RoundHalfToEven(maxHealth);
    health->ModifyMaxHealth(newMax, false);
    health->SetCurrentHealth(RoundHalfToEven(fraction * static_cast<float>(newMax)));
    // A survivor at zero health leaves the record untouched.
    if (fraction > 0.0f)
        UpdateHealthData();
}

// The list holds plain pointers it does not own, so an object has to unregister before it is
// destroyed. Null and duplicates are refused, which keeps each object to one trigger per round.
void Survivor::RegisterRemotelyTriggeredObject(IAttachableObject* object) {
    if (object == nullptr ||
        std::ranges::find(m_remotelyTriggeredObjects, object) != m_remotelyTriggeredObjects.end())
        return;
    m_remotelyTriggeredObjects.push_back(object);
}

void Survivor::UnregisterRemotelyTriggeredObject(IAttachableObject* object) {
    std::erase(m_remotelyTriggeredObjects, object);
}

// True when at least one object is registered and no running sequence stands in the way. A
// contextual action always blocks, while a running attach sequence decides for itself. Without a
// sequence player nothing can block.
bool Survivor::CanTriggerObjects() const {
    if (m_remotelyTriggeredObjects.empty())
        return false;
    const SequencePlayer* sequences = m_sequencePlayer.Get();
    if (sequences == nullptr)
        return true;
    BaseSequence* running = nullptr;
    if (sequences->IsSequenceRunning(SequenceTypes::ContextualAction, SequenceRunningModes::Running,
                                     running))
        return false;
    AttachObjectSequence* attach = nullptr;
    return !sequences->TryGetRunningSequence(SequenceTypes::Attach, attach) ||
           attach->CanTriggerObjects();
}

void Survivor::RemotelyTriggerAllObjects() {
    // A firing object may unregister itself or another (a blast that kills
    // a neighbour): walk a copy and skip what has left the list.
    const std::vector<IAttachableObject*> objects = m_remotelyTriggeredObjects;
    for (IAttachableObject* object : objects)
        if (object != nullptr && std::ranges::find(m_remotelyTriggeredObjects, object) !=
                                     m_remotelyTriggeredObjects.end())
            object->Trigger(false, false);
    // Drops whatever is still listed, so an object that did not unregister itself while firing is
    // not triggered again by the next call.
    m_remotelyTriggeredObjects.clear();
}

// Looks the effect up at first use and keeps it. A failed lookup clears the path, so the search
// and its warning happen once and not at every level-up. If a found effect is destroyed later, the
// path is still there and it is looked up again.
ParticleShakeCamera* Survivor::LevelUpEffect() {
    if (m_particleShakeCamera.Get() == nullptr && !m_particleShakeCameraPath.empty()) {
        platform::Transform* found = transform()->Find(m_particleShakeCameraPath);
        m_particleShakeCamera =
            found != nullptr ? found->GetComponent<ParticleShakeCamera>() : nullptr;
        if (m_particleShakeCamera.Get() == nullptr) {
            platform::Debug::LogWarning(
                platform::Format("[WARNING] {0} has no level-up effect at '{1}'",
                                 gameObject()->name(), m_particleShakeCameraPath));
            m_particleShakeCameraPath.clear();
        }
    }
    return m_particleShakeCamera.Get();
}

// An effect set here takes precedence over the configured path, because LevelUpEffect searches
// only while the reference is empty.
void Survivor::SetLevelUpEffect(ParticleShakeCamera* effect, const AudioCueSO* cue) {
    m_particleShakeCamera = effect;
    m_levelUpCue.SetAudioCueSO(cue);
}

void Survivor::OnLevelUp(int /*oldLevel*/, int newLevel, PointsData /*pointsData*/) {
    const platform::Vector3 position = transform()->position();
    m_levelUpCue.PlaySound(position, DamageGroups::None, HearingIntensities::None);
    // Lets Update carry the sound along with the survivor while the cue plays.
    m_updateLevelUpPositionFX = true;
    if (ParticleShakeCamera* effect = LevelUpEffect())
        effect->Play(position, platform::Vector3::up(), CameraImpulseType::Explosion, 1.0f);
    if (HealthComponent* health = GetComponent<HealthComponent>())
        health->RefillHealth();
    // Follows the refill, so the record stores the restored health and not the value from before
    // the level-up.
    UpdateHealthData();
    if (const CraftingController* crafting = CraftingController::Instance()) {
        for (const CraftRecipeSO* recipe : crafting->GetNewRecipesInLevel(newLevel)) {
            if (recipe != nullptr)
                MerkaAnalyticsUtils::SendUnlockRecipeAnalytics(*recipe);
        }
    }
}

// --- Camera target -----------------------------------------------------------------

void Survivor::DetachCameraTarget() {
    // Both flags are cleared below, so detaching in the middle of a glide also stops it; otherwise
    // UpdateCameraTargetGlide would go on moving a target that no longer belongs to the survivor.
    if (!m_cameraTarget)
        return;
    m_isCameraTargetConnected = false;
    m_isCameraTargetReconnecting = false;
    m_cameraTarget->SetParent(nullptr, true);
}

void Survivor::ReconnectCameraTarget(float duration) {
    // Only a fully connected target is refused. A call during a glide restarts the timer with the
    // new duration from wherever the target is.
    if (!m_cameraTarget || m_isCameraTargetConnected)
        return;
    // Parented before the glide starts, because the glide works on the local position and a local
    // zero is the survivor itself.
    m_cameraTarget->SetParent(transform(), true);
    // Without a duration the target snaps into place. This branch also keeps a zero duration out
    // of the division in UpdateCameraTargetGlide.
    if (duration <= 0.0f) {
        m_cameraTarget->SetLocalPosition(platform::Vector3::zero());
        m_isCameraTargetReconnecting = false;
        m_isCameraTargetConnected = true;
        return;
    }
    m_cameraReconnectTimer = 0.0f;
    m_cameraReconnectDuration = duration;
    m_isCameraTargetReconnecting = true;
}

void Survivor::UpdateCameraTargetGlide() {
    platform::Transform* target = m_cameraTarget.Get();
    if (!m_isCameraTargetReconnecting || target == nullptr)
        return;
    // Unscaled: a slowed or paused game does not hold the camera back. Each
    // frame blends from where the target now is, so the glide eases out.
    m_cameraReconnectTimer += platform::Time::unscaledDeltaTime();
    // The fraction is applied to the offset that remains. With a duration of 1 second and frames
    // of 0.1, an offset of 10 goes to 9, then 7.2, then 5.04. At a fraction of 1 the target lands
    // exactly on zero, whatever the frame rate was.
    const float t = platform::Mathf::Clamp01(m_cameraReconnectTimer / m_cameraReconnectDuration);
    target->SetLocalPosition(
        platform::Vector3::Lerp(target->localPosition(), platform::Vector3::zero(), t));
    if (t >= 1.0f) {
        m_isCameraTargetConnected = true;
        m_isCameraTargetReconnecting = false;
    }
}

// --- Visual model, options, animations ----------------------------------------------

void Survivor::CreateVisualSurvivor(std::function<void(bool)> callback, bool firstTime) {
    // The callback may be empty. It gets false at once when there is no record to take the looks
    // from.
    SurvivorPlayer* player = m_player.Get();
    if (player == nullptr) {
        if (callback)
            callback(false);
        return;
    }
    m_look.isMale = player->IsMale();
    m_look.hairIndex = player->HairIndex();
    m_look.beardIndex = player->BeardIndex();
    m_look.hairColorIndex = player->HairColorIndex();
    m_look.skinColorIndex = player->SkinColorIndex();
    // Counts builds that were started: it goes up before the helper answers, and also for a
    // survivor that is its own model.
    ++m_visualBuilds;
    // A survivor assembled from body parts answers once its model is built;
    // one that is its own model answers at once.
    if (InstantiatePlayerHelper* helper = GetComponent<InstantiatePlayerHelper>()) {
        // The callback is moved into the helper, which now has to answer it. The method returns
        // right after, so the direct call below never uses the emptied one.
        helper->CreatePlayer(gameObject(), player->GetInstantiatePlayerData(),
                             ActorAnchorModule::GetHip(transform()), VisualParent()->gameObject(),
                             firstTime, std::move(callback));
        return;
    }
    if (callback)
        callback(true);
}

// Switches the survivor between the inventory display and normal play. The helper's animator is
// preferred, and any animator among the children serves as a fallback.
void Survivor::SetInventoryMode(bool state) {
    platform::Animator* animator = nullptr;
    if (HumanAnimatorHelper* helper = GetComponent<HumanAnimatorHelper>())
        animator = helper->GetAnimator();
    if (animator == nullptr)
        animator = gameObject()->GetComponentInChildren<platform::Animator>();
    if (animator != nullptr) {
        const InputController* input = m_inputController.Get();
        // In the inventory the survivor stands upright. On leaving, the pose is taken from the
        // input again, so a player who was crouching goes back to it.
        const bool crouching = !state && input != nullptr && input->IsCrouching();
        animator->SetFloat("Crouching", crouching ? 1.0f : 0.0f);
    }
    for (const std::string& path : m_inventoryBlobShadows) {
        platform::Transform* shadow = transform()->Find(path);
        if (shadow == nullptr) {
            platform::Debug::LogError("[ERROR] Inventory blob shadow not found: " + path);
            // One missing shadow does not keep the others from being switched.
            continue;
        }
        shadow->gameObject()->SetActive(state);
    }
}

void Survivor::OptionsChanged() {
    SurvivorPlayer* player = m_player.Get();
    if (!m_isLocalPlayer || player == nullptr)
        return;
    // Kept in the member as well as passed on, so the setting is still known when there is no aim
    // controller.
    m_autoAim360 = player->OptionsData().UseSimpleControllers();
    if (AimController* aim = GetComponent<AimController>())
        aim->ToggleAutoAim360(m_autoAim360);
    const SequencePlayer* sequences = m_sequencePlayer.Get();
    BaseSequence* running = nullptr;
    if (sequences != nullptr &&
        sequences->IsSequenceRunning(SequenceTypes::ThrowGrenade, SequenceRunningModes::Running,
                                     running)) {
        // A throw that is already running began under the old control setting, so it is told to
        // check its aim step again right away.
        if (auto* throwSequence = dynamic_cast<ThrowObjectSequence*>(running))
            throwSequence->CheckAimStepStatusWithSimpleControls(this);
    }
}

GenericAnimationSequence* Survivor::PlayAnimation(const std::string& animName, float duration,
                                                  bool showProgressBar, const std::string& sprite,
                                                  SequenceTypes sequenceType,
                                                  const AudioCue* /*audioCue*/,
                                                  std::function<void(bool)> callback) {
    ActorStateSwitcher* switcher = GetComponent<ActorStateSwitcher>();
    SequencePlayer* player =
        switcher != nullptr ? switcher->Player() : GetComponent<SequencePlayer>();
    // A caller that does not know the sequence type can pass None, and the type is taken from a
    // sequence that has the animation. The loop does not stop at a match, so with several
    // candidates the last one counts.
    if (sequenceType == SequenceTypes::None && player != nullptr) {
        for (const auto& instance : player->Sequences()) {
            auto* generic = dynamic_cast<GenericAnimationSequence*>(instance.Get());
            if (generic != nullptr && generic->HasAnim(animName))
                sequenceType = generic->SequenceType();
        }
    }
    // Reached with None only when no sequence has the animation. Here, as after a refused change
    // below, the callback gets false and the result is null.
    if (sequenceType == SequenceTypes::None || switcher == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] No GenericAnimationSequence handles {0}", animName));
        if (callback)
            callback(false);
        return nullptr;
    }
    if (m_animationParam == nullptr)
        m_animationParam = std::make_shared<GenericAnimationSequenceParam>(sequenceType);
    // The callback is handed over as a copy, because the refused path below still has to call it.
    m_animationParam->OverrideParams(sequenceType, animName, duration, showProgressBar, sprite,
                                     callback);
    // When the wanted sequence is already the current state, it is first offered the new request.
    // If it merges it, the running sequence is returned and nothing is restarted; otherwise a
    // normal change of state follows.
    if (switcher->GetCurrentStateType() == sequenceType) {
        auto* running = dynamic_cast<GenericAnimationSequence*>(switcher->RunningSequence());
        if (running != nullptr && running->TryMerge(*m_animationParam))
            return running;
    }
    if (!switcher->TryToChangeState(m_animationParam)) {
        if (callback)
            callback(false);
        return nullptr;
    }
    // Can be null even after an accepted change, if the running sequence is of another class, so
    // callers have to test the result.
    return dynamic_cast<GenericAnimationSequence*>(switcher->RunningSequence());
}

// Reports whether the switcher accepted the travel. A missing switcher or a null parameter counts
// as a refusal.
bool Survivor::TravelToEnterOrExitLevel(std::shared_ptr<TravelSequenceParam> param) {
    ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    return switcher != nullptr && param != nullptr &&
           switcher->TryToChangeState(std::move(param), false);
}

bool Survivor::ToggleIntroMode(bool toggle) {
    ActorStateSwitcher* switcher = GetComponent<ActorStateSwitcher>();
    // Starting returns the switcher's answer without logging a refusal.
    if (toggle)
        return switcher != nullptr &&
               switcher->TryToChangeState(std::make_shared<SequenceParam>(SequenceTypes::Intro));
    // Stopping succeeds only if the intro is the current state and the switcher agrees to end it.
    // The conditions run left to right, so the switcher is not asked to stop an intro that is not
    // there.
    if (switcher == nullptr || switcher->GetCurrentStateType() != SequenceTypes::Intro ||
        !switcher->TryToStopState(SequenceTypes::Intro)) {
        platform::Debug::LogError("[ERROR] There isn't an intro sequence running in player: " +
                                  gameObject()->name());
        return false;
    }
    return true;
}

}  // namespace game
