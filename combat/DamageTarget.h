// The abstract component of everything that can be hurt. Attackers never
// change health directly: they queue a Damage with AccumulateDamage, and the
// target merges the hits of each attack and applies them. The target also
// keeps a short-lived damage heat that tells attackers it was hit repeatedly,
// and registers with the damage manager so that queries can find it.
#pragma once

#include <vector>

#include "combat/Damage.h"
#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Collider;
}

namespace game {

class ServerEntity;

class DamageTarget : public platform::Component, public IRecyclable {
public:
    static constexpr int ACCUMULATE_DAMAGE_FRAMES = 3;
    static constexpr float HEAT_DAMAGE_PER_DAMAGE_RECEIVED = 0.5f;
    static constexpr float TIME_TO_REDUCE_HEAT_DAMAGE = 1.5f;

    DamageTarget();
    ~DamageTarget() override;

    // Queues a copy at the end of the buffer. A local doer's hit raises the
    // heat by 0.5 (kept within 0..1) and restarts its 1.5 s countdown. It
    // checks nothing else: attackers test readiness, death and groups.
    void AccumulateDamage(const Damage& damage);
    // All always can; None is refused with a warning; otherwise the groups
    // must share a flag.
    bool CanReceiveDamageFrom(DamageGroups sourceGroup) const;

    // Registers with the damage manager (once: a second call is refused with
    // a warning).
    virtual void Initialize(float maxHealth);
    // The server entity has a server id.
    virtual bool ReadyToReceiveDamage() const;
    // Unregisters, empties the buffers; the heat stays.
    void Recycle(bool recycleAll) override;

    virtual bool IsDead() const = 0;
    virtual bool IsReady() const = 0;
    // The world point attacks aim at.
    virtual platform::Vector3 GetDamageCenter() const = 0;
    virtual float GetHealth() const = 0;
    // 1 for a target without health of its own.
    virtual float GetMaxHealth() const { return 1.0f; }
    // Health over maximum health in [0, 1]; 1 while the maximum is below 0.01
    // either way, so a target without health reads as unhurt.
    float GetHealthProgress() const {
        const float maxHealth = GetMaxHealth();
        if ((maxHealth < 0.0f ? -maxHealth : maxHealth) < 0.01f)
            return 1.0f;
        const float progress = GetHealth() / maxHealth;
        return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    }
    // Sets the health at once, without hit effects; clamped to the maximum
    // when asked. Regeneration, revives and refills go through it.
    virtual void OverrideHealth(float newHealth, bool clampToMaxHealth) = 0;
    virtual float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes damageType,
                                                  float normalizedArmorPiercing) const = 0;

    // The target's own group.
    game::DamageGroups DamageGroup() const { return m_damageGroup; }
    void SetDamageGroup(game::DamageGroups group) { m_damageGroup = group; }
    float TargetRadius() const { return m_targetRadius; }
    void SetTargetRadius(float radius) { m_targetRadius = radius; }
    FXMaterials FXMaterial() const { return m_fxMaterial; }
    float CurrentDamageHeat() const { return m_currentDamageHeat; }
    bool Initialized() const { return m_initialized; }
    // The server id of the target's entity; -1 while it has none.
    int Id() const;
    platform::Collider* Collider() const;
    void SetCollider(platform::Collider* collider);

    // The hits queued since the last merge, in arrival order.
    // TODO: the per-frame cycle that merges the buffer every third frame and
    // applies each attack once belongs with the applying targets.
    const std::vector<Damage>& DamageBuffer() const { return m_damageBuffer; }
    int DamageBufferSize() const { return m_damageBufferSize; }

    // Fields: "m_damageGroup", "m_targetRadius", "m_fxMaterial".
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the server entity and the collider on the same object.
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<ServerEntity> m_serverEntity;
    game::DamageGroups m_damageGroup = game::DamageGroups::None;
    float m_targetRadius = 1.0f;
    FXMaterials m_fxMaterial = FXMaterials::None;
    float m_currentDamageHeat = 0.0f;
    float m_timeToReduceHeatDamage = 0.0f;
    std::vector<Damage> m_damageBuffer;
    int m_damageBufferSize = 0;
    bool m_initialized = false;
    platform::Ref<platform::Collider> m_collider;
};

}  // namespace game
