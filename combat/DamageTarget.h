// The abstract component of everything that can be hurt. Attackers never
// change health directly: they queue a Damage with AccumulateDamage, and every
// third frame the target merges the hits of each attack into one damage and
// applies each merged damage once: one number, one effect, one health change
// and one packet per attack. The target also keeps a short-lived damage heat
// that tells attackers it was hit repeatedly, and registers with the damage
// manager so that queries can find it.
#pragma once

#include <vector>

#include "combat/Damage.h"
#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/IDamageTarget.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace game {

class ServerEntity;

// How one merged damage is applied on this device.
struct DamageApplication {
    bool removeHealth = true;
    bool showFx = true;
    bool affectMovement = true;
    bool sendPacketToServer = false;
};

class DamageTarget : public platform::Component, public IRecyclable, public IDamageTarget {
public:
    static constexpr int ACCUMULATE_DAMAGE_FRAMES = 3;
    static constexpr float HEAT_DAMAGE_PER_DAMAGE_RECEIVED = 0.5f;
    static constexpr float TIME_TO_REDUCE_HEAT_DAMAGE = 1.5f;

    DamageTarget();
    ~DamageTarget() override;

    // The target itself.
    DamageTarget* GetDamageTarget() override { return this; }

    // Queues a copy at the end of the buffer. A local doer's hit raises the
    // heat by 0.5 (kept within 0..1) and restarts its 1.5 s countdown. It
    // checks nothing else: attackers test readiness, death and groups.
    void AccumulateDamage(const Damage& damage);
    // All always can; None is refused with a warning; otherwise the groups
    // must share a flag.
    bool CanReceiveDamageFrom(DamageGroups sourceGroup) const;
    // Outside a match everything happens here and nothing is sent. In a
    // match only a local doer's hit shows effects, moves the target and is
    // forwarded; health is removed here only for a local hit on a target that
    // accepts non-authoritative damage, when the match does not leave health
    // to the server. A remote doer's hit changes nothing here: its health
    // change arrives with its damage packet.
    static DamageApplication DecideDamageApplication(bool inMatch, bool authoritativeDamage,
                                                     DamageDoerTypes doerType,
                                                     bool canReceiveNonAuthoritativeDamage);
    // Health over maximum health in [0, 1]; 1 while the maximum is below 0.01
    // either way, so a target without health reads as unhurt.
    float GetHealthProgress() const;

    // --- the overridable hooks, in the order of the family's slots ---------

    // Creation: finds the server entity and the collider on the object.
    void Awake() override;
    // Destruction recycles the target.
    void OnDestroy() override;
    // Nothing at this level.
    void Start() override {}
    // The buffer cycle: a dead target drops its buffer; otherwise every
    // third frame the buffer is merged and each merged damage applied; then
    // the heat cools down.
    void Update() override;
    // Registers with the damage manager (once: a second call is refused with
    // a warning) and remembers whether a session manager exists.
    virtual void Initialize(float maxHealth);
    // The server entity has a server id (offline entities get a local one
    // when they register).
    virtual bool ReadyToReceiveDamage() const;
    // Unregisters, empties the buffers; the heat stays.
    void Recycle(bool recycleAll) override;
    virtual bool IsDead() const = 0;
    // Nothing at this level; every concrete target has its own.
    virtual void Kill(const Damage& /*damage*/) {}
    virtual bool IsReady() const = 0;
    virtual platform::Vector3 GetDamageCenterOffset() const { return platform::Vector3(); }
    // The world point attacks aim at.
    virtual platform::Vector3 GetDamageCenter() const = 0;
    // The critical zone (head) critical aiming aims at; false without one.
    virtual bool GetCriticalZone(platform::Transform*& criticalTransform) const {
        criticalTransform = nullptr;
        return false;
    }
    virtual float GetHealth() const = 0;
    // 1 for a target without health of its own.
    virtual float GetMaxHealth() const { return 1.0f; }
    // Sets the health at once, without hit effects; clamped to the maximum
    // when asked. Regeneration, revives and refills go through it.
    virtual void OverrideHealth(float newHealth, bool clampToMaxHealth) = 0;
    // Merges the hits of each attack id, in the order of their first hit;
    // delayed hits lose `elapsed` and stay until their delay runs out. The
    // returned list belongs to the target and is valid until the next merge.
    // The one implementation serves every target.
    virtual const std::vector<Damage>& MergeDamageBuffer(std::vector<Damage>& buffer, float elapsed,
                                                         int& mergedCount);
    // May change a merged damage before it is applied; unchanged here.
    virtual void ModifyDamageBeforeApplyIt(Damage& /*damage*/) {}
    // Applies one merged damage; false when nothing was applied (not ready,
    // dead or shielded).
    virtual bool ApplyDamageFinal_(Damage& /*damage*/, bool /*removeHealth*/, bool /*showFx*/,
                                   bool /*affectMovement*/, bool /*sendPacketToServer*/,
                                   bool /*skipInvulnerability*/) {
        return false;
    }
    // What of a raw damage passes this target's armour; attackers call it
    // when they build a damage for this target.
    virtual float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes damageType,
                                                  float normalizedArmorPiercing) const = 0;
    virtual void Revive(bool /*fromLocalSource*/) {}

    // The target's own group.
    game::DamageGroups DamageGroup() const { return m_damageGroup; }
    void SetDamageGroup(game::DamageGroups group) { m_damageGroup = group; }
    float TargetRadius() const { return m_targetRadius; }
    void SetTargetRadius(float radius) { m_targetRadius = radius; }
    FXMaterials FXMaterial() const { return m_fxMaterial; }
    void SetFXMaterial(FXMaterials material) { m_fxMaterial = material; }
    float CurrentDamageHeat() const { return m_currentDamageHeat; }
    bool Initialized() const { return m_initialized; }
    // The server id of the target's entity; -1 while it has none.
    int Id() const;
    platform::Collider* Collider() const;
    void SetCollider(platform::Collider* collider);
    ServerEntity* GetServerEntity() const;
    // Whether this target may lose health locally for a local doer's hit in
    // a match without authoritative damage (creatures set it).
    bool CanReceiveNonAuthoritativeDamage() const { return m_canReceiveNonAuthoritativeDamage; }

    // The hits queued and not yet applied, in arrival order.
    const std::vector<Damage>& DamageBuffer() const { return m_damageBuffer; }
    int DamageBufferSize() const { return m_damageBufferSize; }

    // Fields: "m_damageGroup", "m_targetRadius", "m_fxMaterial".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Whether a realtime match is running now, for a target that saw a
    // session manager when it was initialised.
    bool InMatch() const;
    // Cleared by the subclasses' Recycle.
    void SetInitialized(bool initialized) { m_initialized = initialized; }

    std::vector<Damage> m_mergedDamages;
    // The attack ids of m_mergedDamages, index for index.
    std::vector<int32_t> m_attackIdsRegister;
    bool m_canReceiveNonAuthoritativeDamage = false;

private:
    mutable platform::Ref<ServerEntity> m_serverEntity;
    game::DamageGroups m_damageGroup = game::DamageGroups::None;
    float m_targetRadius = 1.0f;
    FXMaterials m_fxMaterial = FXMaterials::None;
    float m_currentDamageHeat = 0.0f;
    float m_timeToReduceHeatDamage = 0.0f;
    std::vector<Damage> m_damageBuffer;
    int m_damageBufferSize = 0;
    int m_frameCount = 0;
    bool m_hasNakamaManager = false;
    bool m_initialized = false;
    platform::Ref<platform::Collider> m_collider;
};

}  // namespace game
