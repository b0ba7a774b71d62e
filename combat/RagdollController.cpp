/*
 * Moves a body between the animated character and the physics ragdoll through one state machine.
 * Switches go through ChangeState, which notes the frame and sets the kinematic flags, the
 * colliders and whether this component updates. A hit's direction goes through a preset, which
 * turns it into a push and a torque, and on to ApplyManualForce, which enables the ragdoll before
 * it changes velocities. Update counts down a blend and watches for rest. The bones, their
 * transforms and their previous positions share one index, so the three lists must keep equal
 * length.
 */
#include "combat/RagdollController.h"

#include <string>

#include "actors/actions/AnimatorHelper.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace game {

using platform::Vector3;

namespace {

constexpr const char* kHeadName = "Head";
// Below both, squared, the last bone has come to rest.
constexpr float kSettledSqrSpeed = 0.000001f;
// The state change's frame and this many after it are skipped.
constexpr int kFramesToSkip = 2;

// Points no more than 0.00001 apart have no usable direction and give zero, which avoids dividing
// by a tiny length.
Vector3 DirectionOrZero(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    return d.magnitude() > 0.00001f ? d.normalized() : Vector3::zero();
}

void ReadRange(platform::JsonReader& reader, std::string_view key, IntervalRange& range) {
    reader.Object(
        key, [&range](platform::JsonReader& r) { range.Deserialize(r); }, false);
}

}  // namespace

// ---- presets ----

void RagdollHitPresetSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_deathHitPresetType", m_deathHitPresetType,
                        EnumNames(DeathHitPresetTypes{}));
    ReadRange(reader, "m_forceX", m_forceX);
    ReadRange(reader, "m_forceY", m_forceY);
    ReadRange(reader, "m_forceZ", m_forceZ);
    reader.Optional("m_torqueRelativeToForce", m_torqueRelativeToForce);
    ReadRange(reader, "m_torqueX", m_torqueX);
    ReadRange(reader, "m_torqueY", m_torqueY);
    ReadRange(reader, "m_torqueZ", m_torqueZ);
    platform::ReadAnimationCurve(reader, "m_forceModifierByDistance", m_forceModifierByDistance);
}

void RagdollHitPresetSO::GetForce(Vector3 positionSource, Vector3 positionReceiver, Vector3& force,
                                  Vector3& torqueVector) const {
    const float k =
        m_forceModifierByDistance.Evaluate(Vector3::Distance(positionSource, positionReceiver));
    // Taken before force is overwritten, since force is both the incoming direction and the
    // result. Only its direction counts, not its length: for (1, 0, 0) and ranges that give (0, 0,
    // 12) with k = 1, the push becomes (12, 0, 0).
    const platform::Quaternion frame = platform::Quaternion::LookRotation(force, Vector3::up());
    force = frame * Vector3(k * m_forceX.GetRandomValue(), k * m_forceY.GetRandomValue(),
                            k * m_forceZ.GetRandomValue());
    const Vector3 torque(k * m_torqueX.GetRandomValue(), k * m_torqueY.GetRandomValue(),
                         k * m_torqueZ.GetRandomValue());
    torqueVector = m_torqueRelativeToForce ? frame * torque : torque;
}

void RagdollHitPresetLibrarySO::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    if (!reader.Optional("m_ragdollHitPresetsSo", keys))
        return;
    m_ragdollHitPresetsSo.clear();
    for (const std::string& key : keys) {
        const auto* preset =
            platform::AssetDatabase::Load<RagdollHitPresetSO>(key, &reader.Errors());
        if (preset == nullptr) {
            // A bad key costs only its own preset; the others still load in their order, which
            // decides the winner when two share a type.
            reader.Error("m_ragdollHitPresetsSo", "'" + key + "' couldn't be loaded");
            continue;
        }
        m_ragdollHitPresetsSo.push_back(preset);
    }
}

const RagdollHitPresetSO* RagdollHitPresetLibrarySO::GetRagdollHitPresetSO(
    DeathHitPresetTypes type) const {
    for (const RagdollHitPresetSO* preset : m_ragdollHitPresetsSo) {
        if (preset != nullptr && preset->DeathHitPresetType() == type)
            return preset;
    }
    return nullptr;
}

// ---- the controller ----

void RagdollController::SetOriginalBody(platform::Rigidbody* rigidbody,
                                        platform::Collider* collider) {
    m_originalRigidbody = rigidbody;
    m_originalCollider = collider;
}

void RagdollController::SetBones(std::vector<platform::Rigidbody*> rigidbodies,
                                 std::vector<platform::Collider*> colliders) {
    m_rigidbodies.assign(rigidbodies.begin(), rigidbodies.end());
    m_colliders.assign(colliders.begin(), colliders.end());
    // A null bone keeps its slot with a null transform, so that the indexes still match. The
    // current state is not applied to the new bones: their kinematic flags and colliders stay as
    // they are until the next state change.
    m_rigidbodiesTransforms.clear();
    for (platform::Rigidbody* rb : rigidbodies) {
        m_rigidbodiesTransforms.emplace_back(rb != nullptr ? rb->transform() : nullptr);
        if (rb != nullptr)
            rb->SetMaxAngularVelocity(MAX_RIGIDBODY_ANGULAR_VELOCITY);
    }
    m_prevBoneTransformPositions.assign(rigidbodies.size(), Vector3::zero());
}

bool RagdollController::IsRagdollEnabled() const {
    return m_currentState == RagdollState::Enabled || m_currentState == RagdollState::Freezing;
}

void RagdollController::OnEnable() {
    // The component is switched off and on along with the ragdoll. Without this check a later
    // OnEnable would throw a running ragdoll back to Disabled.
    if (m_currentState != RagdollState::None)
        return;
    // The bone transforms are cached once, here (and when bones are set).
    m_rigidbodiesTransforms.clear();
    for (const auto& rb : m_rigidbodies) {
        m_rigidbodiesTransforms.emplace_back(rb ? rb->transform() : nullptr);
        // A hard hit must not spin a bone wildly.
        if (rb)
            rb->SetMaxAngularVelocity(MAX_RIGIDBODY_ANGULAR_VELOCITY);
    }
    m_prevBoneTransformPositions.assign(m_rigidbodies.size(), Vector3::zero());
    ChangeState(RagdollState::Disabled, false);
}

void RagdollController::ChangeState(RagdollState state, bool forceChange) {
    if (state == m_currentState && !forceChange)
        return;
    m_currentState = state;
    m_changeStateFrameTime = platform::Time::frameCount();
    switch (state) {
        case RagdollState::Disabled:
            ToggleRagdollPrivate(false, true);
            break;
        case RagdollState::Enabled:
            ToggleRagdollPrivate(true, true);
            break;
        case RagdollState::Freezing:
            FreezeRagdoll(true);
            break;
        case RagdollState::BlendToRagoll:
            // Only starts the updates: the bones stay kinematic and the animator runs on until
            // Update ends the blend.
            SetEnabled(true);
            break;
        case RagdollState::None:
            break;
    }
}

void RagdollController::ToggleRagdoll(bool option, bool forceChange) {
    ChangeState(option ? RagdollState::Enabled : RagdollState::Disabled, forceChange);
}

void RagdollController::AnimToRagdollBlend(float timeToRagdoll) {
    // Stored first, so a call during a running blend still sets a new time, although ChangeState
    // then does nothing.
    m_toToBlendRagdoll = timeToRagdoll;
    ChangeState(RagdollState::BlendToRagoll, false);
}

// The character's own body and the bones take opposite flags, so that physics moves just one of
// the two at a time.
void RagdollController::ToggleRagdollPrivate(bool option, bool modifyCharacter) {
    if (modifyCharacter) {
        if (platform::Rigidbody* own = m_originalRigidbody.Get())
            own->SetIsKinematic(option);
        if (platform::Collider* own = m_originalCollider.Get())
            own->SetEnabled(!option);
        // A running animator would go on posing the bones against the physics. Going back to
        // Disabled does not touch it.
        if (option) {
            if (auto* helper = GetComponent<AnimatorHelper>())
                helper->ToggleAnimator(false);
        }
    }
    for (const auto& ref : m_rigidbodies) {
        if (platform::Rigidbody* rb = ref.Get())
            rb->SetIsKinematic(!option);
    }
    for (const auto& ref : m_colliders) {
        if (platform::Collider* c = ref.Get())
            c->SetEnabled(option);
    }
    // The head is hidden once the body goes limp; switching back does not
    // show it again (a recycled body is set up anew by its template).
    if (option && modifyCharacter) {
        for (const auto& ref : m_rigidbodies) {
            platform::Rigidbody* rb = ref.Get();
            if (rb != nullptr && rb->gameObject()->name() == kHeadName)
                rb->gameObject()->SetActive(false);
        }
    }
    SetEnabled(option);
}

// Holds the bones where they lie, with the colliders other than the head's left as they are. The
// state still counts as a ragdoll, and a later ApplyManualForce returns it to Enabled and makes
// the bones dynamic again.
void RagdollController::FreezeRagdoll(bool option) {
    if (!option)
        return;
    for (const auto& ref : m_rigidbodies) {
        if (platform::Rigidbody* rb = ref.Get()) {
            rb->SetIsKinematic(true);
            rb->SetDrag(0.0f);
            rb->SetAngularDrag(0.0f);
        }
    }
    for (const auto& ref : m_colliders) {
        platform::Collider* c = ref.Get();
        if (c != nullptr && c->gameObject()->name() == kHeadName)
            c->SetEnabled(false);
    }
    SetEnabled(false);
}

void RagdollController::Update() {
    // A change in frame 10 skips frames 10 to 12, and frame 13 is the first to act. The blend's
    // countdown waits as well, so a blend lasts that much longer than its time.
    if (platform::Time::frameCount() - m_changeStateFrameTime <= kFramesToSkip)
        return;
    const float dt = platform::Time::deltaTime();
    if (m_currentState == RagdollState::BlendToRagoll) {
        // Overwritten each frame, so at the switch these hold the positions of the frame before.
        if (m_toToBlendRagdoll > 0.0f) {
            for (size_t i = 0; i < m_rigidbodiesTransforms.size(); ++i) {
                if (const platform::Transform* t = m_rigidbodiesTransforms[i].Get())
                    m_prevBoneTransformPositions[i] = t->position();
            }
        } else {
            // The bones go on with the animated motion of the last frame.
            ChangeState(RagdollState::Enabled, false);
            // Follows ChangeState because the bones must be dynamic to take a velocity. A bone
            // that moved 0.02 in a 0.02 s frame goes on at 1 per second; with a zero dt there is
            // no speed to work out.
            for (size_t i = 0; i < m_rigidbodies.size(); ++i) {
                platform::Rigidbody* rb = m_rigidbodies[i].Get();
                const platform::Transform* t = m_rigidbodiesTransforms[i].Get();
                if (rb != nullptr && t != nullptr && dt > 0.0f)
                    rb->SetVelocity((t->position() - m_prevBoneTransformPositions[i]) / dt);
            }
            ApplyManualForce(Vector3::zero(), Vector3::zero());
        }
        m_toToBlendRagdoll -= dt;
        return;
    }
    if (m_currentState != RagdollState::Enabled || m_rigidbodies.empty())
        return;
    // The last bone in the order given to SetBones stands for the whole body; if it is gone, the
    // ragdoll does not settle.
    const platform::Rigidbody* last = m_rigidbodies.back().Get();
    // The limit is squared: both speeds must be below 0.001.
    const bool settled = last != nullptr && last->velocity().sqrMagnitude() < kSettledSqrSpeed &&
                         last->angularVelocity().sqrMagnitude() < kSettledSqrSpeed;
    for (const auto& ref : m_rigidbodies) {
        platform::Rigidbody* rb = ref.Get();
        if (rb != nullptr && rb->gameObject()->name() == kHeadName) {
            rb->SetIsKinematic(true);
            rb->SetDrag(0.0f);
            rb->SetAngularDrag(0.0f);
        }
    }
    if (settled)
        ChangeState(RagdollState::Freezing, false);
}

void RagdollController::ApplyManualForce(Vector3 force, Vector3 torqueForce) {
    // Brings a frozen or blending body into the ragdoll first. If it is already enabled nothing is
    // reset, and the push adds to the motion it has.
    ChangeState(RagdollState::Enabled, false);
    for (const auto& ref : m_rigidbodies) {
        platform::Rigidbody* rb = ref.Get();
        if (rb == nullptr)
            continue;
        // Heavier bones gain more speed, unlike under an ordinary impulse: a force of 12 adds 6 to
        // a bone of mass 6 and 24 to one of mass 24.
        const float weight = rb->mass() / WEIGHT_FORCE_MODIFIER;
        rb->SetVelocity(rb->velocity() + force * weight);
        rb->SetAngularVelocity(rb->angularVelocity() + torqueForce * weight);
    }
}

void RagdollController::ApplyPresetForce(const RagdollHitPresetSO& ragdollPreset, Vector3 position,
                                         Vector3 direction) {
    const Vector3 receiver = transform()->position();
    // Lengths up to 0.1 count as no direction: a hit from (-3, 0, 0) on an actor at the origin
    // then pushes along (1, 0, 0).
    if (direction.sqrMagnitude() <= 0.01f)
        direction = DirectionOrZero(position, receiver);
    Vector3 torque = Vector3::up();
    ragdollPreset.GetForce(position, receiver, direction, torque);
    ApplyManualForce(direction, torque);
}

void RagdollController::ApplyExplosionForce(const RagdollHitPresetSO& ragdollPreset,
                                            Vector3 /*force*/, Vector3 position) {
    const platform::Rigidbody* centre = m_centerOfMass.Get();
    // The bones travel by physics while the character's own body is kinematic, so the bone tells
    // better where the body lies.
    const Vector3 receiver = centre != nullptr ? centre->position() : transform()->position();
    Vector3 direction = DirectionOrZero(position, receiver);
    Vector3 torque = direction;
    ragdollPreset.GetForce(position, receiver, direction, torque);
    ApplyManualForce(direction, torque);
}

void RagdollController::Recycle(bool /*recycleAll*/) {
    // Forced, so that flags changed from outside are put right even when the state is already
    // Disabled.
    ChangeState(RagdollState::Disabled, true);
    for (const auto& ref : m_rigidbodies) {
        if (platform::Rigidbody* rb = ref.Get()) {
            // Undoes the zero drags set by Update and FreezeRagdoll; the velocities are not
            // cleared here.
            rb->SetAngularDrag(ORIGINAL_RIGIDBODY_ANGULAR_DRAG);
            rb->SetDrag(ORIGINAL_RIGIDBODY_LINEAR_DRAG);
        }
    }
}

}  // namespace game
