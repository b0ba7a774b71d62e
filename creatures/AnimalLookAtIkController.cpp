/*
 * Makes an animal look where its path is leading. Start finds the solver, agent, movement helper
 * and look target, and records where the target sits under its parent. Each LateUpdate then fades
 * the look weight in while the agent wants to move and out otherwise, swings the target around its
 * parent toward the steering point, and passes weight and position to the solver.
 */
#include "creatures/AnimalLookAtIkController.h"

#include "core/math/PeltoMaths.h"
#include "creatures/AIMovementHelper.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(AnimalLookAtIkController);

void AnimalLookAtIkController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_lookTarget", m_lookTargetPath);
}

void AnimalLookAtIkController::Start() {
    if (!m_lookTarget && !m_lookTargetPath.empty())
        m_lookTarget = transform()->Find(m_lookTargetPath);
    if (!m_lookIK)
        m_lookIK = gameObject()->GetComponentInChildren<platform::LookAtIK>();
    if (!m_richAI)
        m_richAI = GetComponent<platform::RichAI>();
    if (!m_movementHelper)
        m_movementHelper = GetComponent<AIMovementHelper>();
    if (platform::Transform* target = m_lookTarget.Get()) {
        // Taken once, before LateUpdate begins to move the target; read later, it would already
        // contain the swing.
        m_lookTargetOffset = target->localPosition();
        m_lookAtTargetParent = target->parent();
    }
}

void AnimalLookAtIkController::SetSolverWeight() {
    platform::LookAtIK* solver = m_lookIK.Get();
    if (solver == nullptr)
        return;
    solver->SetWeight(m_lookAtWeight);
    if (const platform::Transform* target = m_lookTarget.Get())
        solver->SetTargetPosition(target->position());
}

void AnimalLookAtIkController::LateUpdate() {
    const float dt = platform::Time::deltaTime();
    // The clamp keeps a long frame from overshooting: at 0.5 s, 3 * dt is 1.5 and becomes 1. At
    // 0.02 s the two factors are 0.06 and 0.1, so the look comes in faster than it fades.
    const float k3 = platform::Mathf::Clamp01(3.0f * dt);
    const float k5 = platform::Mathf::Clamp01(5.0f * dt);
    const AIMovementHelper* helper = m_movementHelper.Get();
    const platform::RichAI* agent = m_richAI.Get();
    const bool moving = helper != nullptr && helper->IsMoving();
    if (!moving) {
        const platform::LookAtIK* solver = m_lookIK.Get();
        // The fade only approaches zero, so the threshold ends the solver updates once the weight
        // is negligible.
        if (solver != nullptr && solver->Weight() > MIN_WEIGHT) {
            m_lookAtWeight = platform::Mathf::Lerp(m_lookAtWeight, 0.0f, k3);
            SetSolverWeight();
        }
        return;
    }
    // With almost no desired velocity the steering point gives no dependable heading, so the look
    // fades and the last angle is kept.
    if (agent == nullptr || agent->DesiredVelocity().sqrMagnitude() < MIN_DESIRED_VELOCITY_SQR) {
        m_lookAtWeight = platform::Mathf::Lerp(m_lookAtWeight, 0.0f, k3);
        SetSolverWeight();
        return;
    }
    m_lookAtWeight = platform::Mathf::Lerp(m_lookAtWeight, 1.0f, k5);
    const platform::Vector3 position = transform()->position();
    const float angle = PeltoMaths::AngleSigned(agent->SteeringTarget() - position,
                                                transform()->forward(), platform::Vector3::up());
    // Smoothed so the head does not snap at path corners: from 0 toward 40 degrees with a factor
    // of 0.1, it goes to 4, then 7.6.
    m_currentIKAngle = platform::Mathf::Lerp(m_currentIKAngle, angle, k5);
    platform::Transform* target = m_lookTarget.Get();
    const platform::Transform* pivot = m_lookAtTargetParent.Get();
    if (target != nullptr && pivot != nullptr) {
        const platform::Vector3 up = pivot->up();
        // The minus sign belongs to the argument order above, steering direction first and forward
        // second. Changing only one of them would mirror the look.
        const platform::Vector3 turned =
            platform::Quaternion::AngleAxis(-m_currentIKAngle, up) * pivot->forward();
        // Rebuilt from the recorded height and forward distance, so the target circles its parent
        // at a fixed reach. The sideways part of the offset is not used.
        target->SetPosition(pivot->position() + up * m_lookTargetOffset.y +
                            turned * m_lookTargetOffset.z);
    }
    // Comes last so the solver receives the position set in this frame.
    SetSolverWeight();
}

}  // namespace game
