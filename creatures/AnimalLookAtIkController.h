// Makes a creature that walks with an AIMovementHelper look into its turns:
// its look-at solver's target swings toward the path's next steering point,
// and the solver fades in while the creature moves and out when it stands.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class LookAtIK;
class RichAI;
class Transform;
}  // namespace platform

namespace game {

class AIMovementHelper;

class AnimalLookAtIkController : public platform::Component {
public:
    // Squared desired speed from which a moving creature looks into its turn.
    static constexpr float MIN_DESIRED_VELOCITY_SQR = 0.1f;
    // Below this solver weight a standing creature leaves the solver alone.
    static constexpr float MIN_WEIGHT = 0.01f;

    // Records the look target's local position as the offset and its parent
    // as the pivot; the agent, helper and solver are taken from the object
    // when none is set.
    void Start() override;
    // After the animation pass: the weight and the look target (see the
    // header's summary).
    void LateUpdate() override;

    platform::Transform* LookTarget() const { return m_lookTarget.Get(); }
    void SetLookTarget(platform::Transform* target) { m_lookTarget = target; }
    platform::LookAtIK* LookIK() const { return m_lookIK.Get(); }
    void SetLookIK(platform::LookAtIK* solver) { m_lookIK = solver; }
    void SetRichAI(platform::RichAI* agent) { m_richAI = agent; }
    void SetMovementHelper(AIMovementHelper* helper) { m_movementHelper = helper; }

    float CurrentIKAngle() const { return m_currentIKAngle; }
    float LookAtWeight() const { return m_lookAtWeight; }
    const platform::Vector3& LookTargetOffset() const { return m_lookTargetOffset; }

    // Fields: "m_lookTarget" (the path of a child object), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void SetSolverWeight();

    platform::Ref<platform::Transform> m_lookTarget;
    platform::Ref<platform::LookAtIK> m_lookIK;
    platform::Ref<platform::RichAI> m_richAI;
    platform::Ref<AIMovementHelper> m_movementHelper;
    float m_currentIKAngle = 0.0f;
    float m_lookAtWeight = 0.0f;
    platform::Vector3 m_lookTargetOffset;
    platform::Ref<platform::Transform> m_lookAtTargetParent;
    std::string m_lookTargetPath;
};

}  // namespace game
