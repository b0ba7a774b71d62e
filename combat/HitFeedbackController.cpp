/*
 * Plays an actor's response to a hit and, for the push reactions, moves the body until it ends.
 * ReceiveAttack asks AllowHitReaction, selects a reaction and starts it. Update then advances that
 * reaction and FixedUpdate lets it write its velocity to the body, until it reports itself
 * finished and the controller deselects it and switches itself off. Initialize has to come first,
 * since it hands the reactions their transform, body and animator. m_currentState and
 * m_selectedHitReaction carry the progress between these calls.
 */
#include "combat/HitFeedbackController.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(HitFeedbackController);
REGISTER_ASSET(HitReactionParamsSO);

namespace {
// Both names must match parameters of the actor's animator.
constexpr std::string_view HIT_TRIGGER = "Hit";
constexpr std::string_view HIT_DIRECTION = "HitDirection";
}  // namespace

void HitReactionParamsSO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_timeToStartWeightingOff", m_timeToStartWeightingOff);
    reader.Optional("m_timeToWeightOffLayer", m_timeToWeightOffLayer);
    reader.Optional("m_hitLayer", m_hitLayer);
    reader.Optional("m_maxLayerWeight", m_maxLayerWeight);
    platform::ReadAnimationCurve(reader, "m_knockBackSpeedCurve", m_knockBackSpeedCurve);
    reader.Optional("m_knockBackForce", m_knockBackForce);
}

// --- HitReaction --------------------------------------------------------------

HitReaction::HitDirection HitReaction::DirectionOf(AttackDirections attackDirection,
                                                   bool attackerInFront) {
    switch (attackDirection) {
        case AttackDirections::Left:
            return attackerInFront ? HitDirection::Front_Left : HitDirection::Back_Left;
        case AttackDirections::Right:
            return attackerInFront ? HitDirection::Front_Right : HitDirection::Back_Right;
        case AttackDirections::Center:
            return attackerInFront ? HitDirection::Front_Center : HitDirection::Back_Center;
        default:
            // Any other attack direction gives value 0, wherever the attacker stands.
            return HitDirection::Back_Left;
    }
}

bool HitReaction::Deserialize(platform::JsonReader& reader) {
    std::string key;
    // An absent or empty key is no error here and leaves the parameters as they are; HasParams
    // reports the gap later.
    if (reader.Optional("m_hitReactionParams", key) && !key.empty()) {
        m_hitReactionParams =
            platform::AssetDatabase::Load<HitReactionParamsSO>(key, &reader.Errors());
        if (m_hitReactionParams == nullptr) {
            reader.Error("m_hitReactionParams", "'" + key + "' couldn't be loaded");
            return false;
        }
    }
    return true;
}

// Guards the code that reads the parameters. SetParams may still supply them after a failure, but
// the logged flag stays set, so losing them again is not reported.
bool HitReaction::HasParams() {
    if (m_hitReactionParams != nullptr)
        return true;
    if (!m_missingParamsLogged) {
        m_missingParamsLogged = true;
        const platform::Transform* t = m_transform.Get();
        platform::Debug::LogError("[ERROR] There is no Hitreaction params assigned to " +
                                  (t != nullptr ? t->gameObject()->name() : std::string()));
    }
    return false;
}

void HitReaction::Initialize(platform::Transform* transform, platform::Rigidbody* rigidbody,
                             platform::Animator* animator) {
    m_transform = transform;
    m_rigidbody = rigidbody;
    m_animator = animator;
    // From here on ResetLayerWeight takes effect. The result of HasParams is not needed; the call
    // brings a missing definition to the log at set-up instead of at the first hit.
    m_initialized = true;
    HasParams();
}

void HitReaction::ReceiveMeleeAttack(AttackDirections attackDirection,
                                     const platform::Vector3& attackerPosition) {
    if (!HasParams()) {
        m_hasFinished = true;
        return;
    }
    m_hasFinished = false;
    // Reloading the hold time gives a repeated hit its full hold again, even in the middle of a
    // fade.
    m_currentTimeToOff = m_hitReactionParams->TimeToStartWeightingOff();
    bool inFront = true;
    // Local z is positive ahead of the actor, and an attacker exactly beside it counts as in
    // front. This is measured before Hit, because the push variant turns the body there.
    if (const platform::Transform* t = m_transform.Get())
        inFront = t->InverseTransformPoint(attackerPosition).z >= 0.0f;
    Hit(DirectionOf(attackDirection, inFront));
}

void HitReaction::Hit(HitDirection direction) {
    if (!HasParams())
        return;
    if (platform::Animator* animator = m_animator.Get()) {
        animator->SetTrigger(HIT_TRIGGER);
        animator->SetInteger(HIT_DIRECTION, static_cast<int>(direction));
        animator->SetLayerWeight(m_hitReactionParams->HitLayer(),
                                 m_hitReactionParams->MaxLayerWeight());
    }
    // Set outside the animator check, so a reaction without an animator still fades and finishes.
    m_currentHitLayerWeight = m_hitReactionParams->MaxLayerWeight();
}

// The hold time is tested before it is reduced. With a hold of 0.5, a fade of 0.3, a weight of 1
// and frames of 0.25 s, three frames bring the hold to -0.25, the fourth lowers the weight to
// about 0.17, and the fifth reaches 0 and ends the hit.
void HitReaction::UpdateHit() {
    if (!HasParams()) {
        m_hasFinished = true;
        return;
    }
    const float dt = platform::Time::deltaTime();
    if (m_currentTimeToOff < 0.0f) {
        // The step is a share of a full weight of 1, so a maximum weight of 0.5 fades in half the
        // configured time.
        m_currentHitLayerWeight = platform::Mathf::MoveTowards(
            m_currentHitLayerWeight, 0.0f, dt / m_hitReactionParams->TimeToWeightOffLayer());
        if (platform::Animator* animator = m_animator.Get())
            animator->SetLayerWeight(m_hitReactionParams->HitLayer(), m_currentHitLayerWeight);
    }
    m_currentTimeToOff -= dt;
    // Outside the hold branch, so a maximum weight of 0 ends the hit on its first update. EndHit
    // is virtual: the push variant also stops the body.
    if (m_currentHitLayerWeight <= 0.0f)
        EndHit();
}

void HitReaction::ResetLayerWeight() {
    // The initialized flag is tested first, so a reaction that was never set up does not log
    // missing parameters.
    if (!m_initialized || !HasParams())
        return;
    if (platform::Animator* animator = m_animator.Get())
        animator->SetLayerWeight(m_hitReactionParams->HitLayer(), 0.0f);
}

void HitReaction::ForceToStop() {
    if (m_hasFinished)
        return;
    m_hasFinished = true;
    ResetLayerWeight();
}

// --- HitReactionPush ----------------------------------------------------------

void HitReactionPush::ReceiveMeleeAttack(AttackDirections attackDirection,
                                         const platform::Vector3& attackerPosition) {
    // The push state must be ready before the base call, which runs Hit and turns the body by
    // m_pushDirection. Clearing the velocity keeps the last hit's push out of a physics step that
    // comes before the next Update.
    m_currentPushTime = 0.0f;
    m_currentPushBackVelocity = platform::Vector3();
    platform::Vector3 away;
    if (const platform::Transform* t = m_transform.Get())
        away = t->position() - attackerPosition;
    // Height is ignored: an offset of (0, -2, 3) from the attacker becomes the direction (0, 0,
    // 1).
    away.y = 0.0f;
    m_pushDirection = away.normalized();
    HitReaction::ReceiveMeleeAttack(attackDirection, attackerPosition);
}

void HitReactionPush::Hit(HitDirection direction) {
    HitReaction::Hit(direction);
    // An attacker at the actor's own horizontal position gives no facing:
    // the body keeps the one it has.
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body != nullptr && m_hitReactionParams != nullptr && m_pushDirection.sqrMagnitude() > 0.0f)
        body->MoveRotation(platform::Quaternion::LookRotation(-m_pushDirection));
}

void HitReactionPush::UpdateHit() {
    // The base may end the hit in this call. The velocity computed afterwards is then not applied,
    // because the controller drops the selection in the same Update.
    HitReaction::UpdateHit();
    if (m_hitReactionParams == nullptr)
        return;
    // Time advances before the curve is read, so the first sample lies one frame after the hit. A
    // force of 200 and a curve value of 0.02 give a speed of 4.
    m_currentPushTime += platform::Time::deltaTime();
    m_currentPushBackVelocity =
        m_pushDirection * m_hitReactionParams->KnockBackForce() *
        m_hitReactionParams->KnockBackSpeedCurve().Evaluate(m_currentPushTime);
}

void HitReactionPush::FixedUpdateHit() {
    if (!HasParams() || !m_applyMovement)
        return;
    // Replaces the whole velocity with a horizontal one, so changes made elsewhere do not last
    // while the reaction runs.
    if (platform::Rigidbody* body = m_rigidbody.Get())
        body->SetVelocity(m_currentPushBackVelocity);
}

void HitReactionPush::EndHit() {
    if (m_applyMovement) {
        // Without this the body would keep the last push velocity once FixedUpdateHit is no longer
        // called.
        if (platform::Rigidbody* body = m_rigidbody.Get())
            body->SetVelocity(platform::Vector3());
    }
    m_hasFinished = true;
}

// --- HitFeedbackController ----------------------------------------------------

void HitFeedbackController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_forceAlwaysLightAdditive", m_forceAlwaysLightAdditive);
    reader.Optional("m_useAdditive", m_useAdditive);
    reader.Optional("m_useLight", m_useLight);
    reader.Optional("m_usePush", m_usePush);
    reader.Object(
        "m_hitReactionLightAdditive",
        [&](platform::JsonReader& r) { m_hitReactionLightAdditive.Deserialize(r); }, false);
    reader.Object(
        "m_hitReactionLight", [&](platform::JsonReader& r) { m_hitReactionLight.Deserialize(r); },
        false);
    reader.Object(
        "m_hitReactionKnockBack",
        [&](platform::JsonReader& r) { m_hitReactionKnockBack.Deserialize(r); }, false);
}

void HitFeedbackController::Initialize(platform::Animator* animator, platform::Rigidbody* rigidbody,
                                       bool applyMovement) {
    if (animator == nullptr)
        animator = GetComponent<platform::Animator>();
    if (rigidbody == nullptr)
        rigidbody = GetComponent<platform::Rigidbody>();
    if (m_useAdditive)
        m_hitReactionLightAdditive.Initialize(transform(), rigidbody, animator);
    if (m_useLight)
        m_hitReactionLight.Initialize(transform(), rigidbody, animator);
    if (m_usePush)
        m_hitReactionKnockBack.Initialize(transform(), rigidbody, animator);
    SetApplyMovement(applyMovement);
    // Must follow the Initialize calls above, since a reaction ignores the reset until it is
    // initialized.
    ResetHitLayersWeight();
    m_currentState = HitForceTypes::None;
    SetEnabled(false);
}

// Acceptance also stores the new state, so merely asking changes what later hits are measured
// against.
bool HitFeedbackController::AllowHitReaction(HitForceTypes hitTypes) {
    if (m_currentState == HitForceTypes::KnockDown)
        return false;
    HitForceTypes force = hitTypes;
    // Replaced before the comparison below, so with this flag even a KnockDown is stored as
    // LightAdditive.
    if (m_forceAlwaysLightAdditive)
        force = HitForceTypes::LightAdditive;
    // During a KnockBack, Light and LightAdditive are refused, another KnockBack restarts it and a
    // KnockDown takes over.
    if (m_currentState == HitForceTypes::KnockBack && force != HitForceTypes::KnockDown &&
        force != HitForceTypes::KnockBack)
        return false;
    m_currentState = force;
    return true;
}

void HitFeedbackController::ReceiveAttack(AttackDirections attackDirection,
                                          HitForceTypes hitForceTypes,
                                          const platform::Vector3& attackerPosition) {
    if (!AllowHitReaction(hitForceTypes))
        return;
    SetEnabled(true);
    // Clears what an interrupted reaction left on its layer. It has to precede ReceiveMeleeAttack,
    // which raises the new reaction's weight; afterwards it would wipe the new hit.
    ResetHitLayersWeight();
    switch (m_currentState) {
        case HitForceTypes::KnockBack:
            m_selectedHitReaction = &m_hitReactionKnockBack;
            break;
        case HitForceTypes::Light:
            m_selectedHitReaction = &m_hitReactionLight;
            break;
        case HitForceTypes::LightAdditive:
            m_selectedHitReaction = &m_hitReactionLightAdditive;
            break;
        default:
            // A force with no reaction of its own (KnockDown, None) keeps
            // its state and plays nothing.
            m_selectedHitReaction = nullptr;
            return;
    }
    m_selectedHitReaction->ReceiveMeleeAttack(attackDirection, attackerPosition);
}

bool HitFeedbackController::IsSomeFeedbackActive() const {
    return m_selectedHitReaction != nullptr && !m_selectedHitReaction->HasFinished();
}

void HitFeedbackController::SetApplyMovement(bool applyMovement) {
    m_hitReactionLightAdditive.SetApplyMovement(applyMovement);
    m_hitReactionLight.SetApplyMovement(applyMovement);
    m_hitReactionKnockBack.SetApplyMovement(applyMovement);
}

void HitFeedbackController::ResetHitLayersWeight() {
    if (m_useAdditive)
        m_hitReactionLightAdditive.ResetLayerWeight();
    if (m_useLight)
        m_hitReactionLight.ResetLayerWeight();
    if (m_usePush)
        m_hitReactionKnockBack.ResetLayerWeight();
}

void HitFeedbackController::Recycle(bool /*recycleAll*/) {
    m_currentState = HitForceTypes::None;
    // Stopping lowers the layer before the pointer is dropped, so a reused actor does not start
    // with a raised hit layer.
    if (m_selectedHitReaction != nullptr && !m_selectedHitReaction->HasFinished())
        m_selectedHitReaction->ForceToStop();
    m_selectedHitReaction = nullptr;
}

void HitFeedbackController::Update() {
    // Reached after a hit with no reaction of its own or after Recycle. The state is left alone,
    // so a KnockDown goes on refusing hits until Recycle or Initialize resets it.
    if (m_selectedHitReaction == nullptr) {
        SetEnabled(false);
        return;
    }
    m_selectedHitReaction->UpdateHit();
    if (m_selectedHitReaction->HasFinished()) {
        // Back to None, so that weaker hits are accepted again after a KnockBack.
        m_currentState = HitForceTypes::None;
        m_selectedHitReaction = nullptr;
        SetEnabled(false);
    }
}

// Physics steps between two Updates reuse the velocity last computed there.
void HitFeedbackController::FixedUpdate() {
    if (m_selectedHitReaction != nullptr)
        m_selectedHitReaction->FixedUpdateHit();
}

}  // namespace game
