// At the root of a character: finds its anchors and its skeleton's bones,
// remembers the skeleton's rest pose and puts bones back into it when the
// character is reused from a pool or a body part was moved.
#pragma once

#include <utility>
#include <vector>

#include "actors/stats/ActorAnchor.h"
#include "core/errors/IRecyclable.h"
#include "core/math/IPierceBones.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

// One bone's recorded local placement.
class PositionAndRotation {
public:
    PositionAndRotation() = default;
    PositionAndRotation(platform::Vector3 position, platform::Quaternion rotation)
        : m_position(position), m_rotation(rotation) {}

    platform::Vector3 Position() const { return m_position; }
    void SetPosition(platform::Vector3 position) { m_position = position; }
    platform::Quaternion Rotation() const { return m_rotation; }
    void SetRotation(platform::Quaternion rotation) { m_rotation = rotation; }

private:
    platform::Vector3 m_position = platform::Vector3::zero();
    platform::Quaternion m_rotation = platform::Quaternion::identity();
};

class ActorAnchorModule : public platform::Component, public IRecyclable, public IPierceBones {
public:
    // The first collected anchor of the type; false, with anchor null, when
    // there is none.
    bool GetActorAnchor(ActorAnchorTypes type, platform::Transform*& anchor) const;

    // Collects the anchors on the active objects under this object (itself
    // included), and the bones: every active transform under the hip, the
    // hip first, depth first. Without a hip the error is logged and the
    // bones stay as they were.
    void FindAnchors();

    // Records the rest pose: one entry per bone, as the bones now are.
    void SaveRotation();
    // Puts every recorded bone back, index by index.
    void RestartBonesPositionAndRotations();
    // Puts back every index whose bone is the given one.
    void RestartBonePositionAndRotation(const platform::Transform* bone);

    // The object of the first transform, depth first from t itself, whose
    // name contains "Hip"; null when none.
    static platform::GameObject* GetHip(const platform::Transform* t);

    // Restores all bones, then recycles (not recycle-all) every recyclable
    // component on the active objects of each bone and its descendants, once
    // per listed bone above it.
    void Recycle(bool recycleAll) override;

    const std::vector<ActorAnchor*>& ActorAnchors() const { return m_actorAnchors; }
    const std::vector<platform::Transform*>& ActorBones() const override { return m_actorBones; }
    // Set with the model; FindAnchors replaces them.
    void SetActorBones(std::vector<platform::Transform*> bones) { m_actorBones = std::move(bones); }
    const std::vector<platform::Transform*>& ActorBonesToPierceObjects() const override {
        return m_actorBonesToPierceObjects;
    }
    void SetActorBonesToPierceObjects(std::vector<platform::Transform*> bones) {
        m_actorBonesToPierceObjects = std::move(bones);
    }
    const std::vector<PositionAndRotation>& RestPose() const { return m_positionAndRotation; }

    bool FindAnchorsAtStart() const { return m_findAnchorsAtStart; }
    void SetFindAnchorsAtStart(bool find) { m_findAnchorsAtStart = find; }

    // Records the rest pose of the bones it holds, then finds the anchors
    // when asked to at start.
    void Awake() override;

    // "m_findAnchorsAtStart" (optional).
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_findAnchorsAtStart = true;
    std::vector<ActorAnchor*> m_actorAnchors;
    std::vector<platform::Transform*> m_actorBones;
    std::vector<platform::Transform*> m_actorBonesToPierceObjects;
    std::vector<PositionAndRotation> m_positionAndRotation;
};

}  // namespace game
