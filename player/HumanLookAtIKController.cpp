/*
 * Turns look requests into an eased target position and an eased weight, and hands both to the
 * look-at solver in each Update. Setting a point or a transform only records the wish and enables
 * the component; Update does the easing. A third eased factor lowers the weight while the wanted
 * point lies behind the body. When a fade to zero ends, the component disables itself until the
 * next request enables it.
 */
#include "player/HumanLookAtIKController.h"

#include <cmath>

#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(HumanLookAtIKController);

using platform::Mathf;
using platform::Vector3;

namespace {

constexpr float kWeightLanding = 0.01f;
// Below this horizontal dot the look fades; at twice it the look is gone.
constexpr float kBehindDot = -0.25f;
constexpr float kCorrectionSmoothing = 0.35f;

}  // namespace

void HumanLookAtIKController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_lookAtIk", m_lookAtIkPath);
    reader.Optional("m_lookAtSpeed", m_lookAtSpeed);
    reader.Optional("m_weightChangeSpeed", m_weightChangeSpeed);
}

void HumanLookAtIKController::Awake() {
    // A solver assigned before Awake wins over both the path and the search.
    if (m_lookAtIk)
        return;
    if (!m_lookAtIkPath.empty()) {
        if (platform::Transform* t = transform()->Find(m_lookAtIkPath))
            m_lookAtIk = t->GetComponent<platform::LookAtIK>();
        // A path that yields no solver is logged and not replaced by the search below.
        if (!m_lookAtIk)
            platform::Debug::LogError("[ERROR] The look-at solver " + m_lookAtIkPath +
                                      " is not below " + name());
        return;
    }
    m_lookAtIk = gameObject()->GetComponentInChildren<platform::LookAtIK>();
}

platform::LookAtIK* HumanLookAtIKController::LookAtIk() const {
    return m_lookAtIk.Get();
}

void HumanLookAtIKController::SetLookAtIk(platform::LookAtIK* lookAtIk) {
    m_lookAtIk = lookAtIk;
}

Vector3 HumanLookAtIKController::DefaultPoint() const {
    const platform::Transform* t = transform();
    return t->position() + t->forward() * ORIGINAL_LOOK_AT_OFFSET.z +
           t->up() * ORIGINAL_LOOK_AT_OFFSET.y;
}

void HumanLookAtIKController::SetLookAtPoint(const Vector3& pointOfInterest) {
    m_desiredLookAtPosition = pointOfInterest;
    m_lookAtDefaultPosition = false;
    // A transform left here would make the next Update overwrite the point with its position.
    m_lookAtTransformTarget.Reset();
    m_targetWeight = 1.0f;
    SetEnabled(true);
}

void HumanLookAtIKController::SetLookAtTransform(platform::Transform* targetToLookAt) {
    m_lookAtTransformTarget = targetToLookAt;
    m_lookAtDefaultPosition = false;
    m_targetWeight = 1.0f;
    SetEnabled(true);
}

void HumanLookAtIKController::ToggleOff(bool instant) {
    m_lookAtDefaultPosition = true;
    m_lookAtTransformTarget.Reset();
    m_targetWeight = 0.0f;
    // A slow switch-off stops here, because Update still has to run the weight down and then
    // disable the component.
    if (!instant)
        return;
    m_currentWeight = 0.0f;
    if (platform::LookAtIK* solver = m_lookAtIk.Get())
        solver->SetWeight(0.0f);
    SetEnabled(false);
}

void HumanLookAtIKController::Update() {
    const float dt = platform::Time::deltaTime();
    // When the target reference yields null, the desired position keeps its last value.
    if (m_lookAtDefaultPosition)
        m_desiredLookAtPosition = DefaultPoint();
    else if (const platform::Transform* target = m_lookAtTransformTarget.Get())
        m_desiredLookAtPosition = target->position();

    m_lookAtPosition = Vector3::SmoothDamp(m_lookAtPosition, m_desiredLookAtPosition,
                                           m_smoothPositionVelocity, m_lookAtSpeed, dt);
    m_currentWeight = Mathf::SmoothDamp(m_currentWeight, m_targetWeight, m_smoothWeightVelocity,
                                        m_weightChangeSpeed, dt);
    bool fadedOut = false;
    // Damping only creeps toward its target, so the remainder is snapped: a weight of 0.008
    // becomes exactly 0 and ends the fade.
    if (std::fabs(m_currentWeight - m_targetWeight) < kWeightLanding) {
        m_currentWeight = m_targetWeight;
        fadedOut = m_targetWeight == 0.0f;
    }

    const platform::Transform* body = transform();
    Vector3 forward = body->forward();
    Vector3 toPoint = m_desiredLookAtPosition - body->position();
    forward.y = 0.0f;
    toPoint.y = 0.0f;
    // The offset is not normalized, so the dot grows with distance. Down to -0.25 the factor is 1,
    // at -0.375 it is -0.125 * 4 + 1 = 0.5, and from -0.5 on it is 0. It uses the desired point,
    // not the eased one, so it reacts as soon as the target changes.
    const float b = Vector3::Dot(forward, toPoint);
    const float corrTarget = b > kBehindDot ? 1.0f : Mathf::Clamp01((b - kBehindDot) * 4.0f + 1.0f);
    m_currentCorr = Mathf::SmoothDamp(m_currentCorr, corrTarget, m_corrVelocity,
                                      kCorrectionSmoothing * m_weightChangeSpeed, dt);

    if (platform::LookAtIK* solver = m_lookAtIk.Get()) {
        solver->SetTargetPosition(m_lookAtPosition);
        solver->SetWeight(m_currentCorr * m_currentWeight);
    }
    // Comes after the solver call, so that the solver receives weight 0 before the updates stop.
    if (fadedOut)
        SetEnabled(false);
}

}  // namespace game
