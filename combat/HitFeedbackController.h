// How an actor visibly reacts to being hit: a flinch on a dedicated animator
// layer whose weight jumps up and fades out and, for the two stronger
// reactions, a push of the body away from the attacker. A running knock-back
// cannot be cut short by a weaker hit, and nothing gets through a knock-down.
#pragma once

#include <string>

#include "combat/DamageEnums.h"
#include "combat/HitForceTypes.h"
#include "core/errors/IRecyclable.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Animator;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

// The timing and push of one kind of reaction.
class HitReactionParamsSO : public platform::ScriptableObject {
public:
    float TimeToStartWeightingOff() const { return m_timeToStartWeightingOff; }
    float TimeToWeightOffLayer() const { return m_timeToWeightOffLayer; }
    int HitLayer() const { return m_hitLayer; }
    float MaxLayerWeight() const { return m_maxLayerWeight; }
    const platform::AnimationCurve& KnockBackSpeedCurve() const { return m_knockBackSpeedCurve; }
    float KnockBackForce() const { return m_knockBackForce; }

    // Fields: "m_timeToStartWeightingOff", "m_timeToWeightOffLayer",
    // "m_hitLayer", "m_maxLayerWeight", "m_knockBackSpeedCurve",
    // "m_knockBackForce", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Seconds the hit layer stays at full weight.
    float m_timeToStartWeightingOff = 0.5f;
    // Seconds a weight of 1 takes to fade to 0.
    float m_timeToWeightOffLayer = 0.3f;
    int m_hitLayer = 1;
    float m_maxLayerWeight = 1.0f;
    // Push speed factor over the seconds since the hit.
    platform::AnimationCurve m_knockBackSpeedCurve;
    float m_knockBackForce = 200.0f;
};

// One reaction: the animation on the hit layer, timed by its parameters.
class HitReaction {
public:
    // The value written to "HitDirection".
    enum class HitDirection : int {
        Back_Left = 0,
        Front_Left = 1,
        Back_Center = 2,
        Front_Center = 3,
        Back_Right = 4,
        Front_Right = 5,
    };

    virtual ~HitReaction() = default;

    // The side of the blow and whether the attacker stands in front.
    static HitDirection DirectionOf(AttackDirections attackDirection, bool attackerInFront);

    virtual void Initialize(platform::Transform* transform, platform::Rigidbody* rigidbody,
                            platform::Animator* animator);
    // Restarts the reaction toward the attacker. Without parameters it
    // finishes at once, so whoever waits for it (the damage step and its
    // movement lock) is released.
    virtual void ReceiveMeleeAttack(AttackDirections attackDirection,
                                    const platform::Vector3& attackerPosition);
    virtual void Hit(HitDirection direction);
    // Once per frame while selected: holds, then fades the layer out and ends.
    virtual void UpdateHit();
    virtual void FixedUpdateHit() {}
    virtual void EndHit() { m_hasFinished = true; }

    // The hit layer back to 0; nothing before Initialize.
    void ResetLayerWeight();
    void ForceToStop();

    void SetApplyMovement(bool applyMovement) { m_applyMovement = applyMovement; }
    bool ApplyMovement() const { return m_applyMovement; }
    bool HasFinished() const { return m_hasFinished; }
    void SetHasFinished(bool finished) { m_hasFinished = finished; }
    const HitReactionParamsSO* Params() const { return m_hitReactionParams; }
    void SetParams(const HitReactionParamsSO* params) { m_hitReactionParams = params; }
    float CurrentHitLayerWeight() const { return m_currentHitLayerWeight; }

    // "m_hitReactionParams": a definition key. False on a broken key.
    bool Deserialize(platform::JsonReader& reader);

protected:
    // True with the parameters; otherwise the error, logged once per
    // reaction so a broken actor does not flood the log every frame.
    bool HasParams();

    const HitReactionParamsSO* m_hitReactionParams = nullptr;  // shared definition, not owned
    platform::Ref<platform::Transform> m_transform;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<platform::Animator> m_animator;
    bool m_initialized = false;
    float m_currentHitLayerWeight = 0.0f;
    float m_currentTimeToOff = 0.0f;
    bool m_applyMovement = false;
    bool m_hasFinished = true;
    bool m_missingParamsLogged = false;
};

class HitReactionAnimation : public HitReaction {};

// A reaction that also pushes the body away from the attacker.
class HitReactionPush : public HitReaction {
public:
    void ReceiveMeleeAttack(AttackDirections attackDirection,
                            const platform::Vector3& attackerPosition) override;
    // Also turns the body toward the attacker.
    void Hit(HitDirection direction) override;
    void UpdateHit() override;
    // Sets the body's velocity to the push, when the reaction may move it.
    void FixedUpdateHit() override;
    // Stops the body, when the reaction may move it.
    void EndHit() override;

    const platform::Vector3& PushDirection() const { return m_pushDirection; }
    const platform::Vector3& CurrentPushBackVelocity() const { return m_currentPushBackVelocity; }

private:
    float m_currentPushTime = 0.0f;
    platform::Vector3 m_pushDirection;
    platform::Vector3 m_currentPushBackVelocity;
};

class HitFeedbackController : public platform::Component, public IRecyclable {
public:
    // Absent animator or body: the controller's own object's. Disabled until
    // a hit, so an idle actor costs nothing per frame.
    void Initialize(platform::Animator* animator, platform::Rigidbody* rigidbody,
                    bool applyMovement);
    // Callers pass LightAdditive, Light or KnockBack. A refused hit changes
    // nothing here; its damage is applied all the same.
    void ReceiveAttack(AttackDirections attackDirection, HitForceTypes hitForceTypes,
                       const platform::Vector3& attackerPosition);
    // The acceptance rule alone: on acceptance the state becomes the
    // (possibly forced) force; nothing is played.
    bool AllowHitReaction(HitForceTypes hitTypes);
    // A reaction is selected and has not finished.
    bool IsSomeFeedbackActive() const;
    // All three reactions, whatever their use flags.
    void SetApplyMovement(bool applyMovement);
    void ResetHitLayersWeight();
    void Recycle(bool recycleAll) override;

    HitForceTypes CurrentState() const { return m_currentState; }
    HitReaction& HitReactionLightAdditive() { return m_hitReactionLightAdditive; }
    HitReactionPush& HitReactionLight() { return m_hitReactionLight; }
    HitReactionPush& HitReactionKnockBack() { return m_hitReactionKnockBack; }
    void SetForceAlwaysLightAdditive(bool force) { m_forceAlwaysLightAdditive = force; }

    void Update() override;
    void FixedUpdate() override;

    // Fields: "m_forceAlwaysLightAdditive", "m_useAdditive", "m_useLight",
    // "m_usePush", and the objects "m_hitReactionLightAdditive",
    // "m_hitReactionLight", "m_hitReactionKnockBack".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_forceAlwaysLightAdditive = false;
    bool m_useAdditive = true;
    HitReactionAnimation m_hitReactionLightAdditive;
    bool m_useLight = true;
    HitReactionPush m_hitReactionLight;
    bool m_usePush = true;
    HitReactionPush m_hitReactionKnockBack;
    HitForceTypes m_currentState = HitForceTypes::None;
    HitReaction* m_selectedHitReaction = nullptr;  // one of the three above
};

}  // namespace game
