/*
 * Simulates a chain of bones whose ends lag behind the anchor and are drawn back to rest. SetUp
 * records the rest pose and places the tips, Solve advances them link by link and turns the bones
 * to match, and ResetPose returns everything to rest. The state lives in the links between steps,
 * so the chain puts its own rotations back instead of using held bones.
 */
#include "platform/animation/SpringBone.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(SpringBone);

void SpringBone::SetStiffness(float stiffness) {
    m_stiffness = Mathf::Clamp01(stiffness);
}
void SpringBone::SetDamping(float damping) {
    m_damping = Mathf::Clamp01(damping);
}

void SpringBone::Deserialize(JsonReader& reader) {
    if (reader.Optional("stiffness", m_stiffness))
        m_stiffness = Mathf::Clamp01(m_stiffness);
    if (reader.Optional("damping", m_damping))
        m_damping = Mathf::Clamp01(m_damping);
    reader.Optional("gravity", m_gravity);
}

void SpringBone::SetUp() {
    m_links.clear();
    // The last bone has no child to swing, so it gets no link and is only the tip of the one
    // before.
    for (Transform* bone = transform(); bone != nullptr && bone->childCount() > 0;
         bone = bone->GetChild(0)) {
        Transform* child = bone->GetChild(0);
        Link link;
        link.bone = bone;
        link.restLocalRotation = bone->localRotation();
        link.childRestLocalPosition = child->localPosition();
        link.tip = child->position();
        link.previousTip = link.tip;
        link.length = Vector3::Distance(bone->position(), child->position());
        m_links.push_back(link);
    }
    m_isSetUp = true;
}

void SpringBone::ResetPose() {
    for (Link& link : m_links) {
        if (Transform* bone = link.bone.Get())
            bone->SetLocalRotation(link.restLocalRotation);
    }
    // A second loop, because a tip's world position depends on the rotations of all the bones
    // above it, which must be restored first.
    for (Link& link : m_links) {
        if (Transform* bone = link.bone.Get()) {
            link.tip = bone->TransformPoint(link.childRestLocalPosition);
            link.previousTip = link.tip;
        }
    }
}

std::vector<Transform*> SpringBone::Chain() const {
    std::vector<Transform*> chain;
    for (const Link& link : m_links)
        chain.push_back(link.bone.Get());
    // Adds the end bone, which has no link of its own.
    if (!m_links.empty() && m_links.back().bone && m_links.back().bone->childCount() > 0)
        chain.push_back(m_links.back().bone->GetChild(0));
    return chain;
}

void SpringBone::OnEnable() {
    PoseModifier::OnEnable();
    SetUp();
}

void SpringBone::OnDisable() {
    PoseModifier::OnDisable();
    // Switched off, the chain shows its rest pose, as the animation would.
    ResetPose();
}

void SpringBone::Solve(float deltaTime) {
    // Velocity and stiffness act per step, not per second, so a step of zero time would still move
    // the chain.
    if (!m_isSetUp || deltaTime <= 0.0f)
        return;
    // Parents first, so each bone's rest target follows its parent's swing.
    for (Link& link : m_links) {
        Transform* bone = link.bone.Get();
        if (bone == nullptr)
            return;
        // Back to rest under the parent's new rotation, so the rest target carries no swing of its
        // own from the last step.
        bone->SetLocalRotation(link.restLocalRotation);
        const Vector3 origin = bone->position();
        const Vector3 rest = bone->TransformPoint(link.childRestLocalPosition);
        // Velocity is the distance covered in the last step, so it must be read before previousTip
        // is overwritten.
        const Vector3 velocity = (link.tip - link.previousTip) * (1.0f - m_damping);
        link.previousTip = link.tip;
        Vector3 tip = link.tip + velocity + m_gravity * (deltaTime * deltaTime);
        // A stiffness of 0.1 takes a tip 1 unit from rest to 0.9; a stiffness of 1 puts it at rest
        // at once.
        tip += (rest - tip) * m_stiffness;
        const Vector3 offset = tip - origin;
        // Restores the bone's length, which the free step does not keep; a tip on top of the
        // origin has no direction and falls back to rest.
        if (offset.sqrMagnitude() > 1e-12f && link.length > 0.0f)
            tip = origin + offset.normalized() * link.length;
        else
            tip = rest;
        link.tip = tip;
        const Vector3 restDirection = rest - origin;
        if (restDirection.sqrMagnitude() > 1e-12f) {
            // Turns the bone from its rest direction to the tip, which also moves the next bone
            // before its link is solved.
            bone->SetRotation(Quaternion::FromToRotation(restDirection, tip - origin) *
                              bone->rotation());
        }
    }
}

}  // namespace platform
