// A placed trap (a mine, a claymore, a remote charge, a bear trap): a damage
// target with one health that a hit destroys and may set off, a damage doer
// whose blast carries the trap as its source, and a networked object whose
// record and state keep it alike on every device of a match and in the saved
// level. It fires when a valid target enters its zone within its trigger arc,
// touches a hard trigger, when its owner fires it, when its carrier is hurt or
// dies, or when it is destroyed; firing arms a timed explosion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "combat/HitForceByDistance.h"
#include "combat/IAttachableObject.h"
#include "combat/IDamageDoer.h"
#include "core/grid/EntityIconType.h"
#include "items/definitions/ItemIds.h"
#include "needs/Condition.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace platform {
class Collider;
class GameObject;
class LineRenderer;
class Material;
class Renderer;
class Transform;
}  // namespace platform

namespace game {

class ExplosionController;
class ITrapEffect;
class PoolInstanceComponent;
class ProximityTrigger;
class ServerEntity;
class Survivor;

class TrapInstance : public BasicDamageTarget, public IAttachableObject, public IDamageDoer {
public:
    static constexpr float ARC_STEP = 5.0f;  // degrees per arc outline segment
    static constexpr float SNARE_TIMER = 1.5f;
    static constexpr float SNARE_MIN_DIST = 0.05f;  // a squared distance
    static constexpr const char* COLOR_PROPERTY = "_BaseColor";

    // Entity states carried by the trap's networked entity.
    static constexpr int STATE_ARMED = 0;
    static constexpr int STATE_PICKED_UP = 2;
    static constexpr int STATE_TRIGGERED = 4;
    static constexpr int STATE_TRIGGERED_AT_ONCE = 5;
    static constexpr int STATE_GATHER_CONSUMED = 6;
    static constexpr int STATE_TRIGGERED_BY_DAMAGE = 7;
    // The first byte of every trap record.
    static constexpr uint8_t RECORD_MARKER = 255;

    TrapInstance();
    ~TrapInstance() override;

    // The running number of new trap ids goes back to 0; Engine::Reset runs
    // it for each new run.
    static void ResetStatics() { s_trapIndex = 0; }
    static int TrapIndex() { return s_trapIndex; }

    // --- lifecycle ---------------------------------------------------------
    // The base part; the warning object hidden; no damage packets: damage
    // reaches the other devices through the entity state instead.
    void Awake() override;
    // Only the first time: effects collected, 1 health, carrier, triggers,
    // gizmos and, for a trap the level placed, its entity registered.
    void OnEnable() override;
    // The warning's end and the arc flash.
    void Update() override;
    // Subscriptions ended, locks released, the owner's count lowered, the
    // entity recycled and the level's record updated.
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerStay(platform::Collider* other) override;

    // --- damage target -----------------------------------------------------
    // The base kill; an untriggered trap then fires (m_triggerOnDeath),
    // hands its end to an effect that handles destruction, or is destroyed.
    void Kill(const Damage& damage) override;
    // A hit that was applied kills the trap, once.
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;

    // --- placed object -----------------------------------------------------
    bool IsManaged() const override { return m_isManaged; }
    void SetIsManaged(bool isManaged) override { m_isManaged = isManaged; }
    bool IsWallMounted() const override { return m_isWallMounted; }
    // Owner, wall mount, carrier, pickup, triggers, gizmos and entity id.
    void Init(IDamageDoer* owner, bool isWallMounted) override;
    // Damage (unless the record came from elsewhere), radius, delay, stopping
    // power, and the conditions' and effects' chance and duration.
    void SetStats(ActorStatModule* stats) override;
    // Nothing once triggered. The owner's remote firing calls it with both
    // false.
    void Trigger(bool receivedFromServer, bool triggeredByDamage) override;
    // The trap record: marker, damage, trigger groups, the explosion's side
    // and height, then each effect's record.
    void Serialize(platform::BinaryWriter& writer) override;
    // A record whose marker is not 255 is ignored. A record that holds more
    // effects than the trap has fails the reader.
    void Deserialize(platform::BinaryReader& reader) override;
    int GetServerStateIndex() const override;
    void ReadServerStateIndex(int index, bool isUpdate) override;

    // --- damage doer -------------------------------------------------------
    bool IsAlive() const override { return true; }
    // The server id of its entity; -1 without one.
    int32_t GetEntityId() const override;
    DamageDoerTypes GetDamageDoerType() const override;
    float ModifyWeaponDamage(float weaponDamage) const override { return weaponDamage; }
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    // 0.25 above the trap.
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::All; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Scenario; }
    float SneakAttackModifier() const override { return 1.0f; }

    // --- triggering --------------------------------------------------------
    // Not triggered; a body that is not the carrier, with a damage target the
    // trigger groups may hurt and that is not scenery; inside the trigger arc
    // unless the arc is full or the contact is a hard trigger's.
    bool IsValidTarget(platform::Collider* other, bool isHardTrigger) const;
    void CheckTrigger(platform::Collider* other, bool isHardTrigger);
    // The snare rule: the closest target fires the trap when it moves away,
    // comes very near, or after SNARE_TIMER seconds.
    void CheckSnare(platform::Collider* other);
    void TriggerSnare();
    // The carrier was hurt or died.
    void TriggeredByParentDamage();
    // The trap's forward: its up axis when wall-mounted.
    platform::Vector3 Forward() const;
    // Horizontal degrees between the trap's forward and the direction to
    // `point`.
    float AngleTo(const platform::Vector3& point) const;
    // Per target of the blast: outside a limited blast arc the damage is
    // zeroed; inside, the conditions and the effects are applied.
    void OnExplosionDamage(DamageTarget* target, Damage& damage);
    // The blast's damage description, with the trap as its source.
    PartialDamage GeneratePartialDamage(float rawDamage, float stoppingPower) const;

    // --- display -----------------------------------------------------------
    void SetWallMounted(bool isWallMounted);
    void SetGizmosActive(bool state);
    // The minimap icon of a trap item, for the local player's or another's.
    static EntityIconType GetMiniMapIcon(ItemIds itemIds, bool ownedByLocalPlayer);
    // The outline of an arc in the trap's plane, from the centre (x, z),
    // through the arc from -arc/2 to +arc/2, back to the centre; with the
    // wall marker a point `wallHeight` above the centre comes first.
    static std::vector<platform::Vector3> ArcOutlinePoints(float radius, float arc, bool wallMarker,
                                                           float wallHeight);

    // --- state -------------------------------------------------------------
    bool IsTriggered() const { return m_isTriggered; }
    bool TriggeredByDamage() const { return m_triggeredByDamage; }
    bool IsDeserialized() const { return m_isDeserialized; }
    bool IsPlayingSound() const { return m_isPlayingSound; }
    bool PlacedByHuman() const { return m_placedByHuman; }
    bool IsAttachedMobileObject() const { return m_isAttachedMobileObject; }
    bool IsOwnerByLocalPlayer() const { return m_isOwnerByLocalPlayer; }
    bool IsOwnerByPlayerTeam() const { return m_isOwnerByPlayerTeam; }
    const DamageTarget* SnareTarget() const { return m_snareTarget.Get(); }
    float MinSnareDist() const { return m_minSnareDist; }
    const std::vector<ITrapEffect*>& AdditionalEffects() const { return m_additionalEffects; }
    ServerEntity* AttachableEntity() const;
    void SetAttachableEntity(ServerEntity* entity);
    ExplosionController* Explosion() const;

    // Configured fields.
    ItemIds m_itemIds = ItemIds::None;
    bool m_isRemotelyTriggered = false;
    bool m_triggerOnDeath = true;
    bool m_isWallMounted = false;
    float m_damage = 100.0f;
    float m_damageRadius = 2.5f;
    float m_damageArc = 360.0f;
    float m_triggerRadiusNormalized = 0.65f;
    float m_triggerArcNormalized = 1.0f;
    float m_triggerDelay = 2.0f;
    float m_stoppingPower = 1.0f;
    DamageGroups m_triggerGroups = DamageGroups::All;
    std::vector<platform::Ref<ProximityTrigger>> m_hardTriggers;
    std::vector<Condition> m_conditions;
    std::vector<HitForceByAreaDistance> m_hitForceByAreaDistances;
    bool m_isSnareTrap = false;
    AudioCue m_triggerSound;
    platform::Ref<platform::GameObject> m_enableObjectOnTrigger;
    bool m_maintainEnabledObjectsAfterTrigger = false;
    FXHitIntensities m_hitIntensity = FXHitIntensities::Heavy;
    HitForceTypes m_hitForce = HitForceTypes::KnockBack;
    platform::Ref<platform::Transform> m_modelRoot;
    platform::Vector3 m_wallMountedRotation;
    platform::Vector3 m_wallMountedOffset;
    std::vector<platform::Ref<platform::GameObject>> m_wallMountedDisable;
    std::vector<platform::Ref<platform::GameObject>> m_wallMountedShow;
    platform::Ref<platform::GameObject> m_commanderView;
    platform::Ref<platform::Renderer> m_triggerGizmo;
    platform::Ref<platform::Renderer> m_rangeGizmo;
    platform::Ref<platform::LineRenderer> m_damageArcGizmo;
    platform::Ref<platform::LineRenderer> m_triggerArcGizmo;
    std::shared_ptr<platform::Material> m_playerGizmoMaterial;
    platform::Color m_playerGizmoColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color m_playerGizmoColor2{0.0f, 1.0f, 0.0f, 1.0f};
    std::shared_ptr<platform::Material> m_allyGizmoMaterial;
    platform::Color m_allyGizmoColor{0.0f, 1.0f, 1.0f, 1.0f};
    platform::Color m_allyGizmoColor2{0.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<platform::Material> m_arcFlashMaterial;

    // Fields, after the base's: "m_itemIds", "m_isRemotelyTriggered",
    // "m_triggerOnDeath", "m_isWallMounted", "m_damage", "m_damageRadius",
    // "m_damageArc", "m_triggerRadiusNormalized", "m_triggerArcNormalized",
    // "m_triggerDelay", "m_stoppingPower", "m_triggerGroups", "m_conditions",
    // "m_hitForceByAreaDistances", "m_isSnareTrap", "m_triggerSound",
    // "m_maintainEnabledObjectsAfterTrigger", "m_hitIntensity", "m_hitForce",
    // "m_wallMountedRotation", "m_wallMountedOffset", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void CollectEffects();
    void ConfigureSurvivor(IDamageDoer* owner);
    void ConfigureParent();
    void ConfigureGatherSource(IDamageDoer* owner, bool isWallMounted);
    void ConfigureTriggers(IDamageDoer* owner);
    void ConfigureGizmos();
    void ConfigureExplosion();
    void RegisterServerEntity(IDamageDoer* owner);
    void RemoveParentCallbacks();
    void ReleaseParentLocks();
    void OnParentDamageApplied(BasicDamageTarget& target, const Damage& damage, bool isDead);
    void OnParentKilled(const Damage& damage);
    void OnHardTrigger(platform::Collider* other, platform::GameObject* trigger);
    void PlayTriggerActions();
    void StopTriggerActions();
    void StartArcFlash();
    void SendEntityModified();
    // The ground height under a ray cast down from 2 above `from`; false
    // when nothing is hit within 5.
    static bool GroundHeight(const platform::Vector3& from, float& height);
    float GroundLevel() const;
    void OutlineArc(platform::LineRenderer& line, float radius, float arc, bool wallMarker);
    bool GatherSourceConsumed() const;

    static inline int s_trapIndex = 0;

    std::vector<ITrapEffect*> m_additionalEffects;
    bool m_isManaged = false;
    bool m_isRegistered = false;
    bool m_isTriggered = false;
    bool m_isExplosionConfigured = false;
    bool m_isAttachedMobileObject = false;
    bool m_isRecyclingLocked = false;
    bool m_hasCallbacks = false;
    bool m_isEntityRegistered = false;
    bool m_isDeserialized = false;
    bool m_isPlayingSound = false;
    bool m_arcFlashIsPlaying = false;
    bool m_isOwnerByLocalPlayer = false;
    bool m_isOwnerByPlayerTeam = false;
    bool m_triggeredByDamage = false;
    bool m_placedByHuman = false;
    bool m_firstEnabled = false;
    bool m_isKilled = false;
    bool m_explosionSubscribed = false;
    bool m_hardTriggersSubscribed = false;
    float m_snareTimer = 0.0f;
    float m_minSnareDist = 0.0f;
    float m_arcFlashTimer = 0.0f;
    float m_stopTriggerActionsIn = -1.0f;  // seconds; below 0 when none is scheduled
    platform::Color m_archFlashColor;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<ServerEntity> m_attachableEntity;
    platform::Ref<DamageTarget> m_snareTarget;
    std::vector<platform::Ref<PoolInstanceComponent>> m_parentPoolInstances;
    platform::Ref<BasicDamageTarget> m_parentHealth;
    mutable platform::Ref<ExplosionController> m_explosion;
    DamageDoerRef m_damageDoer;
};

}  // namespace game
