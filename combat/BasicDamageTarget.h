// The one concrete damage target every damageable actor derives from. It owns
// the target's health through the HealthComponent on its object, computes what
// of a raw damage passes its armour, applies a merged damage once (hit effect,
// floating number, sound, health loss, slow-down, kill, events), supports
// temporary invulnerability and reviving, and in a realtime match decides per
// damage whether this device removes health and forwards it to the peers.
// Creatures, doors, destroyables, traps and the survivor extend its hooks.
#pragma once

#include <string>

#include "combat/DamageTarget.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "presentation/AudioCue.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/RevivePacketParameter.h"

namespace game {

class ActorStatModule;
class HealthComponent;
class StoppingPowerController;

class BasicDamageTarget : public DamageTarget {
public:
    static constexpr float HEALTH_WHEN_REVIVED = 0.2f;
    static constexpr const char* INVULNERABLE_KEY = "_INVULNERABLE";
    static constexpr platform::Color INVULNERABLE_LABEL_COLOR{0.61f, 0.5f, 0.52f, 0.42f};

    BasicDamageTarget();
    ~BasicDamageTarget() override;

    // Raised after health was removed for a damage: (target, damage, isDead).
    platform::Event<BasicDamageTarget&, const Damage&, bool> DamageApplied;
    // Raised with the killing damage.
    platform::Event<const Damage&> KilledEvent;
    // The object's own kill events, invoked after KilledEvent in order.
    // TODO: events bound in content wait for a scene-event type in the
    // platform; until then code subscribes here.
    platform::Event<> m_eventsWhenKilled;

    // The base part, then the object's health, stopping power and stats.
    void Awake() override;
    // Caches the components on the object: the health component, the
    // stopping-power controller and the stat module. A wall calls it again
    // when it replaces its door or model.
    void CacheComponents();
    // Nothing on an initialised target; otherwise the registration and full
    // health (the health callbacks fire). A target without a health
    // component gets one here: health cannot live anywhere else.
    void Initialize(float maxHealth) override;
    // The base recycle, then the initialised, invulnerable, skip, execution
    // and don't-send flags. The fractional damage is kept.
    void Recycle(bool recycleAll) override;
    // Initialised with no health left (below 0.01, the kill threshold).
    bool IsDead() const override;
    bool IsReady() const override { return Initialized(); }
    // KilledEvent, the kill events, then the save's changed mark.
    void Kill(const Damage& damage) override;
    platform::Vector3 GetDamageCenterOffset() const override { return m_damageCenterOffset; }
    // Position plus the centre offset.
    platform::Vector3 GetDamageCenter() const override;
    bool GetCriticalZone(platform::Transform*& criticalTransform) const override;
    float GetHealth() const override;
    // 1 without a health component.
    float GetMaxHealth() const override;
    // Changes health by the difference through the health component, so
    // the health callbacks fire; never below 0.
    void OverrideHealth(float newHealth, bool clampToMaxHealth) override;
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;
    // Armour stat and the received-damage stat of the type; Poison and Vital
    // ignore armour. The pierced share passes in full.
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes damageType,
                                          float normalizedArmorPiercing) const override;
    // Only a dead target: in a match a local source sends the revive packet
    // and nothing else happens here; otherwise the managing device restores
    // 20 % health and the death is undone.
    void Revive(bool fromLocalSource) override;

    // A local source while this device is in a realtime match.
    static bool SendAsPacket(bool fromLocalSource);
    // Full health through SurvivorUtils::OnlineOverrideHealth, not a revive.
    virtual void RefillHealth();
    // In a match only the device that manages the entity sets the flag, and
    // reports the change as a modification of the entity; a remote copy
    // keeps its flag. The skip flags only hold while invulnerable.
    virtual void SetAsInvulnerable(bool invulnerable, bool skipFX, bool skipLabel);
    // SetAsInvulnerable(invulnerable, true, false), for scene events.
    void SetAsInvulnerableFromUnityEvent(bool invulnerable);
    // The networked entity's state from the server; sends nothing back.
    void _SetInvulnerableWithoutServerSync(bool invulnerable) { m_invulnerable = invulnerable; }
    // The next kill plays as an execution.
    void ConfigureForExecutionDeath(bool isExecution) { m_isExecution = isExecution; }

    // A pooled floating label following the target, for `delay` seconds;
    // nothing without a label template or floating UI manager.
    void ShowLabel(const std::string& text, const platform::Color& color, float delay);
    // The amount without decimals, red, for 1 s.
    void DamageLabel(float amount);
    // The reduced quantity without decimals, for 1 s: yellow when critical.
    void DamageLabel(const Damage& damage);

    bool Invulnerable() const { return m_invulnerable; }
    bool IsInvulnerable() const { return m_invulnerable; }
    bool SkipFX() const { return m_skipFX; }
    bool SkipLabel() const { return m_skipLabel; }
    bool IsExecution() const { return m_isExecution; }
    void SetIsExecution(bool isExecution) { m_isExecution = isExecution; }
    bool DontSendDamageToServer() const { return m_dontSendDamageToServer; }
    void SetDontSendDamageToServer(bool dontSend) { m_dontSendDamageToServer = dontSend; }
    float IgnoreDamageHealthThreshold() const { return m_ignoreDamageHealthThreshold; }
    void SetIgnoreDamageHealthThreshold(float threshold) {
        m_ignoreDamageHealthThreshold = threshold;
    }
    void SetDamageCenterOffset(const platform::Vector3& offset) { m_damageCenterOffset = offset; }
    void SetCriticalDamageTransform(platform::Transform* transform);
    float FractionalDamage() const { return m_fractionalDamage; }
    // The last damage made ready for the peers, and the last revive request.
    const EntityDamagePacketParameter& DamagePacketParameter() const {
        return m_damagePacketParamater;
    }
    const RevivePacketParameter& ReviveParameter() const { return m_reviveParam; }
    // The health holder on the same object; null without one.
    game::HealthComponent* HealthComponent() const;
    game::ActorStatModule* GetActorStatModule() const;
    // The slow-down after hits; optional.
    StoppingPowerController* GetStoppingPowerController() const;

    // Fields, after the base's: "m_damageLabelPrefab" (template id),
    // "m_damageCenterOffset", "m_damageCue", "m_killCue", "m_invulnerable",
    // "m_ignoreDamageHealthThreshold".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    AudioCue m_damageCue;
    AudioCue m_killCue;

private:
    std::string m_damageLabelPrefab;
    platform::Vector3 m_damageCenterOffset{0.0f, 1.0f, 0.0f};
    platform::Ref<platform::Transform> m_criticalDamageTransform;
    bool m_invulnerable = false;
    float m_ignoreDamageHealthThreshold = 0.0f;
    mutable platform::Ref<game::ActorStatModule> m_actorStatModule;
    mutable platform::Ref<StoppingPowerController> m_stoppingPowerController;
    mutable platform::Ref<game::HealthComponent> m_healthComponent;
    bool m_skipFX = false;
    bool m_skipLabel = false;
    bool m_isExecution = false;
    bool m_dontSendDamageToServer = false;
    float m_fractionalDamage = 0.0f;
    // Reused for every send.
    EntityDamagePacketParameter m_damagePacketParamater;
    RevivePacketParameter m_reviveParam;
};

}  // namespace game
