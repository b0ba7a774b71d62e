// The damage target of actors with health: survivors, creatures and animals.
// It adds the invulnerable flag, the health and the execution flag that a
// killing takedown sets, on top of the buffered damage of every target.
#pragma once

#include "combat/DamageTarget.h"
#include "platform/core/Event.h"

namespace game {

// TODO: applying the merged hits (health loss, hit effects, labels, death and
// its presets), the armour stat and the per-type damage modifiers, with the
// per-frame merge of DamageTarget (combat/); so far the health, the
// invulnerability and the execution flag.
class BasicDamageTarget : public DamageTarget {
public:
    bool IsInvulnerable() const { return m_invulnerable; }
    // In a match only the device that manages the entity decides, and the
    // change is sent as a modification of the entity; a remote copy keeps its
    // flag. The skip flags only hold while invulnerable.
    void SetAsInvulnerable(bool invulnerable, bool skipFX, bool skipLabel);
    // While invulnerable: hits show no effects / no damage label.
    bool SkipFX() const { return m_skipFX; }
    bool SkipLabel() const { return m_skipLabel; }

    // Read when the damage kills: the death plays as an execution.
    bool IsExecution() const { return m_isExecution; }
    void SetIsExecution(bool isExecution) { m_isExecution = isExecution; }

    // Raised with the killing damage when the target is killed.
    platform::Event<const Damage&> KilledEvent;
    // Raises KilledEvent with the damage.
    // TODO: the events of m_eventsWhenKilled and the save's changed mark, with
    // the applied hits above.
    virtual void Kill(const Damage& damage) { KilledEvent.Invoke(damage); }

    // Full health.
    void Initialize(float maxHealth) override;
    float MaxHealth() const { return m_maxHealth; }

    bool IsDead() const override { return m_health <= 0.0f; }
    bool IsReady() const override { return Initialized(); }
    // The object's position.
    platform::Vector3 GetDamageCenter() const override;
    float GetHealth() const override { return m_health; }
    float GetMaxHealth() const override { return m_maxHealth; }
    void OverrideHealth(float newHealth, bool clampToMaxHealth) override;
    // The raw quantity, until armour and damage modifiers are carried.
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes damageType,
                                          float normalizedArmorPiercing) const override;

private:
    bool m_invulnerable = false;
    bool m_skipFX = false;
    bool m_skipLabel = false;
    bool m_isExecution = false;
    float m_health = 0.0f;
    float m_maxHealth = 0.0f;
};

}  // namespace game
