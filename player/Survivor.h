// The survivor actor in a scene: the player's body, built from the player's
// record in every scene, whose controllers it wires once and, for the local
// player, drives from the input every frame.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/SequenceTypes.h"
#include "combat/DamageGroups.h"
#include "combat/IDamageDoer.h"
#include "core/grid/IGridPlayer.h"
#include "core/input/IInputSurvivor.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/ILevelUpListener.h"
#include "player/SurvivorLook.h"
#include "presentation/AudioCue.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class Collider;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class ActorStat;
class ActorStateSwitcher;
class AutoplayAI;
class ContextualActionSource;
class ActorStatModule;
class ParticleShakeCamera;
class DamageTarget;
class GenericAnimationSequence;
class GenericAnimationSequenceParam;
class GridEntity;
class IAttachableObject;
class Inventory;
class InventorySlot;
class InputController;
class ItemSequenceParam;
class PlayerOpenWindowSequenceParam;
class SequencePlayer;
class TravelSequenceParam;
class SkillSO;
class SurvivorInventoryUser;
class SurvivorPlayer;

class Survivor : public platform::Component,
                 public IDamageDoer,
                 public ILevelUpListener,
                 public IGridPlayer,
                 public IInputSurvivor {
public:
    // Below this health fraction berserk multiplies the weapon's damage.
    static constexpr float BERSERK_HEALTH_THRESHOLD = 0.2f;
    static constexpr int ATTACHABLE_LIMIT_PER_SCENE = 7;
    // Seconds of scaled time an attack input leaves a new contextual action
    // alone, so the press that started it does not end it at once.
    static constexpr float CONTEXTUAL_ACTION_CANCEL_DELAY = 0.5f;

    Survivor();
    ~Survivor() override;

    // Once per scene, after the record took the survivor (SetSurvivor):
    // caches the object's controllers and wires them in a fixed order (later
    // steps read what earlier ones set), then equips the record's weapons
    // and worn items. A second call only refreshes the cache and `Player`,
    // and warns.
    void Initialize(SurvivorPlayer* player);
    bool Initialized() const { return m_initialized; }

    // Set when the survivor is initialised from its player record.
    bool IsLocalPlayer() const override { return m_isLocalPlayer; }
    void SetIsLocalPlayer(bool isLocalPlayer) { m_isLocalPlayer = isLocalPlayer; }

    // The survivor's stats (its object's stat module), or null.
    ActorStatModule* GetActorStatModule() const;
    // The survivor's item use, or null.
    SurvivorInventoryUser* UserInventory() const;

    // The survivor's player record, or null; set by the record when it
    // takes the survivor.
    SurvivorPlayer* Player() const;
    void SetPlayer(SurvivorPlayer* player);
    // Player(), for the survivor's input controller.
    IInputPlayerRecord* InputPlayerRecord() const override;

    // The record's equipment, and the Bag inventory of its pool as taken at
    // initialisation; null when there is none.
    Inventory* GetEquipment() const;
    Inventory* GetBag() const { return m_bagInventory; }

    // Item buttons and the equip paths. A weapon slot is refused during a
    // melee attack step; an empty slot becomes the hand slot; the item
    // already in use does nothing.
    void UseInventorySlotItem(InventorySlot* slot, bool forceItemUse);
    // Asks the inventory user; a refusal shows its error as a toast.
    void UseInventoryItem(InventorySlot* slot, bool forceItemUse);
    // Weapons and tools only (others are ignored silently); the weapon's
    // sequence becomes the default at the start of the next frame.
    void ChangeStateForEquippedItemInNextFrame(const InventoryItemDataPtr& data);
    // The weapon's sequence, with an ItemSequenceParam naming the item,
    // becomes the state switcher's default sequence; anything but a weapon
    // definition is logged and changes nothing.
    void ChangeStateForEquippedItemImmediately(const InventoryItemDataPtr& data);
    // A weapon waits for the next frame to become the default sequence, or
    // the item's object is still loading.
    bool IsPendingItemToBeEquipped() const {
        return m_pendingItemToEquip != nullptr || m_pendingItemToBeEquipped;
    }
    void SetPendingItemToBeEquipped(bool pending) { m_pendingItemToBeEquipped = pending; }
    // The item whose sequence is the default state, or null.
    const InventoryItemDataPtr& CurrentItemInUse() const { return m_currentItemInUse; }
    // The record the default item sequence plays with.
    const ItemSequenceParam* ItemSequenceParameters() const { return m_itemSequenceParam.get(); }

    // Asks the state switcher for the open-window sequence, in the
    // background.
    void ChangeStateToOpenWindow(WindowTypes windowType);
    // Starts the action of an interaction point (the contextual button and
    // automatic play): the target's first error stops it; nothing while a
    // contextual action sequence runs; a Dummy (or untyped) generic source
    // runs its own action, a sneak attack its sequence, anything else the
    // contextual action sequence, with the best tool of a tool gathering
    // (none: logged, nothing starts).
    void ChangeStateForContextualAction(ContextualActionSource* source);
    // A contextual action that runs for more than
    // CONTEXTUAL_ACTION_CANCEL_DELAY seconds ends as cancelled, unless the
    // bridge tutorial is on; the HUD then hides the contextual button until
    // the user loses the source. The input dispatch calls it while any attack
    // button (melee, automatic or one-shot ranged) is down. True when one was
    // cancelled.
    bool CancelContextualActionByAttack();

    // Plays a generic body animation: with type None, the type of the last
    // generic animation instance that knows `animName`. A request for the
    // animation already running merges into it. The playing sequence, or
    // null with `callback` told false. `audioCue` is carried for callers
    // that name one; the animation's own step plays its sound.
    GenericAnimationSequence* PlayAnimation(const std::string& animName, float duration,
                                            bool showProgressBar, const std::string& sprite,
                                            SequenceTypes sequenceType, const AudioCue* audioCue,
                                            std::function<void(bool)> callback);
    GenericAnimationSequence* PlayAnimation(const std::string& animName,
                                            std::function<void(bool)> callback,
                                            float duration = 1.0f, bool showProgressBar = true) {
        return PlayAnimation(animName, duration, showProgressBar, std::string(),
                             SequenceTypes::None, nullptr, std::move(callback));
    }

    // The object the camera follows; a child of the survivor while attached.
    platform::Transform* CameraTarget() const { return m_cameraTarget.Get(); }
    void SetCameraTarget(platform::Transform* target) {
        m_cameraTarget = target;
        m_isCameraTargetConnected = target != nullptr;
        m_isCameraTargetReconnecting = false;
    }
    // False from a detach until a reconnection has reached the survivor.
    bool IsCameraTargetConnected() const { return m_isCameraTargetConnected; }
    bool IsCameraTargetReconnecting() const { return m_isCameraTargetReconnecting; }
    // Unparents the camera target where it is, so the camera stops following.
    void DetachCameraTarget();
    // Parents the camera target back where it is and glides it to the
    // survivor's origin over `duration` seconds of unscaled time, easing out
    // (at once for 0 or less); connected once it arrives. Nothing while
    // connected; a call during a glide starts it again from where it is.
    void ReconnectCameraTarget(float duration = 1.0f);

    // True asks the state switcher for the intro sequence; false stops it,
    // and logs when no intro runs. Whether the intro started or stopped.
    bool ToggleIntroMode(bool toggle);
    // Asks the state switcher for the travel into or out of the level
    // (without running in the background); whether it changed.
    bool TravelToEnterOrExitLevel(std::shared_ptr<TravelSequenceParam> param);

    // The groups the survivor's attacks may hit.
    DamageGroups DoDamageTo() const { return m_doDamageTo; }
    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

    // The player's options changed: for the local player, 360-degree
    // auto-aim follows the simple-controls option, and the aim step of a
    // running throw re-checks its automatic aim direction.
    void OptionsChanged();
    // The inventory screen shows the survivor (state true) or lets it go:
    // the animator stands up while shown and follows the crouch input
    // otherwise; the inventory blob shadows show exactly while shown.
    void SetInventoryMode(bool state = true);
    // Simple controls aim at targets all around the survivor.
    bool AutoAim360() const { return m_autoAim360; }

    // Refreshes the look from the player record and rebuilds the visual
    // model with it; the callback (may be empty) gets the success, false
    // without a player record.
    void CreateVisualSurvivor(std::function<void(bool)> callback, bool firstTime);
    // The look the visual model was last built with, and how often it was
    // built.
    const SurvivorLook& Look() const { return m_look; }
    int VisualBuilds() const { return m_visualBuilds; }
    // The model's root; the survivor's own object when none is set.
    platform::Transform* VisualParent() const {
        return m_visualParent ? m_visualParent.Get() : transform();
    }
    void SetVisualParent(platform::Transform* visualParent) { m_visualParent = visualParent; }

    // Skills change through the record, which hands the whole list here:
    // the skill modifiers replace those of the last list.
    void SetSkills(const std::vector<const SkillSO*>& skills);
    const std::vector<const SkillSO*>& Skills() const { return m_skills; }
    // Only logged: skills change through the record.
    void AddSkill(const SkillSO* skill);
    void RemoveSkill(const SkillSO* skill);
    bool HasHomeSweetHomeSkill() const { return m_hasHomeSweetHomeSkill; }

    // Copies the damage target's health fraction into the record.
    void UpdateHealthData();
    // The record's health fraction; 1 without a record.
    float GetHealthNormalizedData() const;
    // The Health stat changed: the maximum follows it (rounded, halves to
    // even) and the current health keeps its fraction.
    void OnMaxHealthChanged(float maxHealth);

    // Placed objects.
    bool CanPlaceAttachable() const {
        return m_attachablesPlacedInScene < ATTACHABLE_LIMIT_PER_SCENE;
    }
    int AttachablesPlacedInScene() const { return m_attachablesPlacedInScene; }
    void SetAttachablesPlacedInScene(int count) { m_attachablesPlacedInScene = count; }
    // The placed objects the HUD's remote-trigger button fires, in
    // registration order. An object unregisters itself when it goes, so the
    // list holds only live objects; registering one twice, or unregistering
    // one not held, does nothing.
    void RegisterRemotelyTriggeredObject(IAttachableObject* object);
    void UnregisterRemotelyTriggeredObject(IAttachableObject* object);
    const std::vector<IAttachableObject*>& RemotelyTriggeredObjects() const {
        return m_remotelyTriggeredObjects;
    }
    // Some object is registered, no contextual action runs and no running
    // attach sequence refuses triggering.
    bool CanTriggerObjects() const;
    // Triggers every registered object (not as server, not by damage), then
    // empties the list, also of what registered while triggering.
    void RemotelyTriggerAllObjects();
    // The survivor's damage target (its health); null when it has none.
    DamageTarget* MyDamageTarget() const;
    // Tints the material of the survivor's skinned renderer named "Skin"
    // (found once, the first time); nothing when it has none.
    void SetColor(const platform::Color& color);

    // Read and written by others; nothing here uses it.
    bool InUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }

    // IDamageDoer.
    bool IsAlive() const override;
    int32_t GetEntityId() const override;
    DamageDoerTypes GetDamageDoerType() const override;
    // Berserk: below BERSERK_HEALTH_THRESHOLD health a multiplier above 1
    // scales the damage.
    float ModifyWeaponDamage(float weaponDamage) const override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override;
    // 1.5 above the survivor's position.
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return m_doDamageTo; }
    DamageGroups GetMyDamageGroup() const override;
    // The sneak-attack multiplier, 1 when it is 0 or less.
    float SneakAttackModifier() const override;

    // ILevelUpListener: the level-up plays its sound and its camera-shaking
    // effect at the survivor and refills the survivor's health.
    void OnLevelUp(int oldLevel, int newLevel, PointsData pointsData) override;
    // The level-up effect and sound that the template names.
    void SetLevelUpEffect(ParticleShakeCamera* effect, const AudioCueSO* cue);
    void ExperienceAdded(float /*expAdded*/, float /*totalExp*/) override {}

    // The pending weapon, then (local survivor) the input dispatch, then the
    // camera target's glide.
    void Update() override;
    // "m_doDamageTo" (damage group names), "m_inventoryBlobShadows",
    // "m_particleShakeCamera" (the path of the child holding the level-up
    // effect) and "m_levelUpCue" (a sound cue's key), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void OnDestroy() override;

private:
    void CacheComponents();
    void DispatchInput(InputController& input);
    bool IsWeaponSlot(const InventorySlot& slot) const;
    bool IsMeleeAttackRunning() const;
    void UpdateCameraTargetGlide();
    // The grid's near zone for every survivor; the minimap shows a remote
    // one as an ally at long range, and the main local one is the map's
    // centre, turned by the manager's main camera.
    void RegisterOnMapAndHud(SurvivorPlayer& player);
    // The level-up effect of the template's child; null without one.
    ParticleShakeCamera* LevelUpEffect();

    bool m_isLocalPlayer = false;
    bool m_initialized = false;
    platform::Ref<SurvivorPlayer> m_player;
    DamageGroups m_doDamageTo = DamageGroups::None;

    // The object's controllers, cached by Initialize.
    platform::Ref<InputController> m_inputController;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    platform::Ref<SequencePlayer> m_sequencePlayer;
    platform::Ref<ActorStatModule> m_actorStatModule;
    platform::Ref<SurvivorInventoryUser> m_userInventory;
    platform::Ref<DamageTarget> m_damageTarget;
    platform::Ref<platform::Collider> m_collider;
    // What the frame drives, found on the object once and again only after
    // it has gone.
    platform::Ref<GridEntity> m_gridEntity;
    platform::Ref<platform::SkinnedMeshRenderer> m_skinRenderer;
    bool m_skinRendererSearched = false;
    platform::Ref<AutoplayAI> m_autoplayAI;
    // Stats of the module's own; they live as long as the module.
    ActorStat* m_damageStat = nullptr;
    ActorStat* m_berserkMultiplier = nullptr;
    ActorStat* m_sneakAttackMultiplier = nullptr;
    ActorStat* m_healthStat = nullptr;

    // Not owned; the inventories outlive the survivor.
    Inventory* m_bagInventory = nullptr;
    InventorySlot* m_itemInventorySlot1 = nullptr;
    InventorySlot* m_itemInventorySlot2 = nullptr;
    InventoryItemDataPtr m_currentItemInUse;
    InventoryItemDataPtr m_pendingItemToEquip;
    bool m_pendingItemToBeEquipped = false;
    std::shared_ptr<ItemSequenceParam> m_itemSequenceParam;
    std::shared_ptr<PlayerOpenWindowSequenceParam> m_openWindowSequenceParam;

    // Paths below the survivor of the shadows shown only while the
    // inventory screen shows it ("m_inventoryBlobShadows").
    std::vector<std::string> m_inventoryBlobShadows;
    std::vector<const SkillSO*> m_skills;
    bool m_hasHomeSweetHomeSkill = false;
    int m_attachablesPlacedInScene = 0;
    std::vector<IAttachableObject*> m_remotelyTriggeredObjects;  // not owned
    bool m_inUse = false;

    platform::Ref<platform::Transform> m_cameraTarget;
    // The level-up effect and sound; the sound follows the survivor while
    // it plays.
    platform::Ref<ParticleShakeCamera> m_particleShakeCamera;
    std::string m_particleShakeCameraPath;
    AudioCue m_levelUpCue;
    bool m_updateLevelUpPositionFX = false;
    bool m_isCameraTargetConnected = false;
    bool m_isCameraTargetReconnecting = false;
    float m_cameraReconnectDuration = 0.5f;
    float m_cameraReconnectTimer = 0.0f;

    bool m_autoAim360 = false;
    SurvivorLook m_look;
    int m_visualBuilds = 0;
    platform::Ref<platform::Transform> m_visualParent;
    // Every generic animation request reuses this one record.
    std::shared_ptr<GenericAnimationSequenceParam> m_animationParam;
};

}  // namespace game
