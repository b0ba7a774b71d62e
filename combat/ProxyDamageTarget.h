// A body part's stand-in: casts that hit the part's collider reach the main
// damage target through it.
#pragma once

#include "combat/BasicDamageTarget.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageTarget.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ProxyDamageTarget : public platform::Component, public IDamageTarget {
public:
    // The target this part stands for; null once it is destroyed.
    DamageTarget* GetDamageTarget() override { return m_damageTarget.Get(); }
    void SetDamageTarget(DamageTarget* target) { m_damageTarget = target; }

    // "m_damageTarget": the path of the object, from the scene root of this
    // part, that carries the main target; resolved when the part wakes.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    platform::Ref<DamageTarget> m_damageTarget;
    std::string m_damageTargetPath;
};

// The target of the testing dummies in scenes: it takes its health from its
// field at creation, and a killed dummy switches itself off with its brain,
// perception and grid marker.
class DummyDamageTargetForTesting : public BasicDamageTarget {
public:
    float ServerMaxHealth() const { return m_serverMaxHealth; }

    void Awake() override;
    void Kill(const Damage& damage) override;
    // The base fields and "m_serverMaxHealth".
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_serverMaxHealth = 100.0f;
};

}  // namespace game
