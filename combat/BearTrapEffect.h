// The bear trap's clamp: the first creature or survivor its blast reaches is
// caught by the nearer leg, a chain runs from the leg to a stake in the
// ground and pulls the victim back toward it until the time runs out, the
// victim dies, or it tears more than MAX_DIST away; then the jaws break, fall
// and vanish with the stake. It destroys the trap's object itself.
#pragma once

#include <string>

#include "combat/ITrapEffect.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"

namespace platform {
class Animator;
class GameObject;
class LineRenderer;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class BasicDamageTarget;

class BearTrapEffect : public platform::Component, public ITrapEffect {
public:
    static constexpr float MIN_DURATION = 1.0f;
    static constexpr float MAX_DIST = 3.0f;
    static constexpr const char* TRIGGER_ANIM = "Trigger";
    static constexpr const char* BREAK_ANIM = "Break";
    static constexpr int TETHER_POINTS = 12;

    // --- trap effect -------------------------------------------------------
    bool HandlesDestruction() const override { return true; }
    float Duration() const override { return m_duration; }
    void SetDuration(float duration) override { m_duration = duration; }
    float Probability() const override { return m_probability; }
    void SetProbability(float probability) override { m_probability = probability; }
    // Only the first time: snapped, then Trigger(target).
    void OnDamage(DamageTarget* target, const Damage& damage) override;
    // Snapped flag; when snapped, the victim's entity id and the stake.
    void Serialize(platform::BinaryWriter& writer) override;
    // A second record of a snapped trap changes nothing.
    void Deserialize(platform::BinaryReader& reader) override;
    // The jaws break.
    void Stop() override { Break(); }

    // Snaps the jaws (1 s), and attaches them to the nearer leg of a
    // vulnerable victim with a body and both leg anchors.
    void Trigger(DamageTarget* target);
    // Moves the stake to the origin and the jaws onto the leg, for the
    // effect's duration.
    void AttachTo(platform::Transform* leg);
    // Once: the jaws leave the leg and fall; 2 s later they and the stake go.
    void Break();

    // Timer, fall after breaking, or the pull on the victim.
    void FixedUpdate() override;
    void OnDestroy() override;

    bool IsTriggered() const { return m_isTriggered; }
    bool IsAttached() const { return m_isAttached; }
    bool IsBroken() const { return m_isBroken; }
    bool IsLeft() const { return m_isLeft; }
    float Timer() const { return m_timer; }
    const platform::Vector3& TrapOrigin() const { return m_trapOrigin; }
    // The horizontal force the chain pulls with, `jaws` to `origin`: zero
    // within a squared distance of 0.001.
    static platform::Vector3 TetherForce(const platform::Vector3& jaws,
                                         const platform::Vector3& origin, float tetherForce);

    platform::Vector3 m_attachOffset;
    platform::Vector3 m_attachRotation;
    platform::Vector3 m_attachRightOffset;
    platform::Vector3 m_attachRightRotation;
    float m_tetherForce = 100.0f;
    float m_duration = 5.0f;
    float m_probability = 1.0f;
    platform::Ref<platform::LineRenderer> m_tether;
    platform::Ref<platform::GameObject> m_peg;
    platform::Ref<platform::Animator> m_animation;
    AudioCue m_breakSound;

    // "m_attachOffset", "m_attachRotation", "m_attachRightOffset",
    // "m_attachRightRotation", "m_tetherForce", "m_duration",
    // "m_probability", "m_breakSound", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void OnVictimKilled(const Damage& damage);
    void Unsubscribe();
    void DrawTether(float dt);
    void PlayAnimation(const char* name);

    bool m_isTriggered = false;
    bool m_isAttached = false;
    bool m_isBroken = false;
    bool m_isLeft = false;
    bool m_subscribed = false;
    platform::Vector3 m_trapOrigin;
    platform::Vector3 m_lastPos;
    platform::Vector3 m_velocity;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<BasicDamageTarget> m_parentHealth;
    platform::Ref<DamageTarget> m_victim;
    float m_timer = 0.0f;
    float m_waveTime = 0.0f;
};

}  // namespace game
