#include "actors/stats/ActorAnchorModule.h"

#include <algorithm>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ActorAnchorModule);

namespace {

// Depth first, the transform before its children; inactive objects and all
// below them are left out.
void CollectActiveTransforms(platform::Transform* t, std::vector<platform::Transform*>& out) {
    if (!t->gameObject()->activeInHierarchy())
        return;
    out.push_back(t);
    for (platform::Transform* child : t->children())
        CollectActiveTransforms(child, out);
}

}  // namespace

void ActorAnchorModule::Awake() {
    SaveRotation();
    if (m_findAnchorsAtStart)
        FindAnchors();
}

bool ActorAnchorModule::GetActorAnchor(ActorAnchorTypes type, platform::Transform*& anchor) const {
    for (const ActorAnchor* candidate : m_actorAnchors) {
        if (candidate != nullptr && candidate->ActorAnchorType() == type) {
            anchor = candidate->transform();
            return true;
        }
    }
    anchor = nullptr;
    return false;
}

void ActorAnchorModule::FindAnchors() {
    gameObject()->GetComponentsInChildren(m_actorAnchors);
    platform::GameObject* hip = GetHip(transform());
    if (hip == nullptr) {
        platform::Debug::LogError("[ERROR] No hip found in: " + gameObject()->name());
        return;
    }
    m_actorBones.clear();
    CollectActiveTransforms(hip->transform(), m_actorBones);
}

void ActorAnchorModule::SaveRotation() {
    m_positionAndRotation.clear();
    m_positionAndRotation.reserve(m_actorBones.size());
    for (const platform::Transform* bone : m_actorBones)
        m_positionAndRotation.emplace_back(bone->localPosition(), bone->localRotation());
}

void ActorAnchorModule::RestartBonesPositionAndRotations() {
    // The bones may have been found again since the pose was recorded: only
    // indices both lists have are restored.
    const size_t count = std::min(m_positionAndRotation.size(), m_actorBones.size());
    for (size_t i = 0; i < count; ++i) {
        m_actorBones[i]->SetLocalPosition(m_positionAndRotation[i].Position());
        m_actorBones[i]->SetLocalRotation(m_positionAndRotation[i].Rotation());
    }
}

void ActorAnchorModule::RestartBonePositionAndRotation(const platform::Transform* bone) {
    const size_t count = std::min(m_positionAndRotation.size(), m_actorBones.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_actorBones[i] != bone)
            continue;
        m_actorBones[i]->SetLocalPosition(m_positionAndRotation[i].Position());
        m_actorBones[i]->SetLocalRotation(m_positionAndRotation[i].Rotation());
    }
}

platform::GameObject* ActorAnchorModule::GetHip(const platform::Transform* t) {
    if (t == nullptr)
        return nullptr;
    if (t->gameObject()->name().find("Hip") != std::string::npos)
        return t->gameObject();
    for (const platform::Transform* child : t->children()) {
        if (platform::GameObject* hip = GetHip(child))
            return hip;
    }
    return nullptr;
}

void ActorAnchorModule::Recycle(bool /*recycleAll*/) {
    RestartBonesPositionAndRotations();
    std::vector<IRecyclable*> recyclables;
    for (platform::Transform* bone : m_actorBones) {
        bone->gameObject()->GetComponentsInChildren(recyclables);
        // A model that is its own hip lists this module's object as a bone.
        for (IRecyclable* recyclable : recyclables) {
            if (recyclable != this)
                recyclable->Recycle(false);
        }
    }
}

void ActorAnchorModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_findAnchorsAtStart", m_findAnchorsAtStart);
}

}  // namespace game
