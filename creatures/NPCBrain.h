// The controller of every non-player creature (zombies, animals, hostile and
// city survivors), and the creature's damage doer: weapons and damage records
// ask it for its identity, side and damage.
#pragma once

#include "combat/IDamageDoer.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace platform {
class Collider;
}

namespace game {

class ActorStatModule;
class DamageTarget;
class ServerEntity;

class NPCBrain : public platform::Component, public IDamageDoer {
public:
    // Its own damage target is not dead (its health component decides).
    bool IsAlive() const override;
    // The server id of the creature's entity; -1 without one.
    int32_t GetEntityId() const override;
    // Local when the creature's entity is managed on this device.
    DamageDoerTypes GetDamageDoerType() const override;
    // The creature's Damage stat total plus the weapon's damage (a sum).
    float ModifyWeaponDamage(float weaponDamage) const override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override;
    // Its position plus 1.5 m up.
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return m_doDamageTo; }
    // The group of its own damage target.
    DamageGroups GetMyDamageGroup() const override;
    float SneakAttackModifier() const override { return 1.0f; }

    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

    // The AI's switch. While AI changes are locked, toggles are ignored, so a
    // behaviour that holds the creature keeps the AI where it put it.
    bool IsAIEnabled() const { return m_aiEnabled; }
    void ToggleAI(bool enable) {
        if (!m_aiChangesLocked)
            m_aiEnabled = enable;
    }
    bool AIChangesLocked() const { return m_aiChangesLocked; }
    void LockAIChanges(bool locked) { m_aiChangesLocked = locked; }
    // The creature died: the AI stops for good until the creature is reused.
    void Death() {
        m_aiEnabled = false;
        m_dead = true;
    }
    bool IsDeathNotified() const { return m_dead; }

    // Asks the AI to decide at its next update instead of waiting for its
    // thinking interval.
    void ThinkNow() { ++m_thinkRequests; }
    int ThinkRequests() const { return m_thinkRequests; }
    // The creature the AI pursues; null while it is unaware.
    platform::GameObject* Target() const { return m_target.Get(); }
    void SetTarget(platform::GameObject* target) { m_target = target; }
    // A creature that hunts the player (not a harmless animal).
    bool IsDangerousToPlayer() const { return m_isDangerousToPlayer; }
    void SetIsDangerousToPlayer(bool dangerous) { m_isDangerousToPlayer = dangerous; }

    // TODO: the behaviour tree, senses, targets and movement of the brain,
    // with the creatures' own behaviour (creatures/, on platform/behavior);
    // only its damage-doer side is here so far.

    // Fields: "m_doDamageTo" (group names).
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the entity, stats, damage target and collider on the same object.
    void Awake() override;

private:
    // Looked up as long as none is held: the creature's target may be set up
    // after its brain.
    DamageTarget* OwnDamageTarget() const;

    DamageGroups m_doDamageTo = DamageGroups::All;
    bool m_aiEnabled = true;
    bool m_aiChangesLocked = false;
    bool m_dead = false;
    bool m_isDangerousToPlayer = true;
    int m_thinkRequests = 0;
    platform::Ref<platform::GameObject> m_target;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<ActorStatModule> m_actorStatModule;
    mutable platform::Ref<DamageTarget> m_damageTarget;
    platform::Ref<platform::Collider> m_collider;
};

}  // namespace game
