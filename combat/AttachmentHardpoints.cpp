/*
 * Turns configured paths or directly supplied transforms into a list of attach slots, and places
 * objects on them. Awake resolves the paths once the fields have been read. After that, both the
 * estimate and an attach without a usable index go through the same search, so they agree for the
 * same position while the slots stay unchanged. Occupancy is not stored anywhere: a slot counts as
 * taken while its transform has a child, so parenting an object fills it and removing the object
 * frees it.
 */
#include "combat/AttachmentHardpoints.h"

#include <limits>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AttachmentHardpoints);
REGISTER_COMPONENT(AttachmentForbidden);

using platform::Transform;
using platform::Vector3;

void AttachmentHardpoints::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isDisabled", m_isDisabled);
    reader.Optional("m_ignoreFacing", m_ignoreFacing);
    reader.Optional("m_priority", m_priority);
    reader.Optional("m_hardpoints", m_hardpointPaths);
}

void AttachmentHardpoints::Awake() {
    // With no configured paths the list is left alone, so hardpoints given earlier through
    // SetHardpoints survive Awake.
    if (m_hardpointPaths.empty())
        return;
    m_hardpoints.clear();
    for (const std::string& path : m_hardpointPaths) {
        Transform* found = transform()->Find(path);
        if (found == nullptr)
            platform::Debug::LogError("[ERROR] The hardpoint " + path + " is not below " +
                                      gameObject()->name());
        // The entry is added even when the path was not found, so positions in the list keep
        // matching the order of the paths and a saved index still means the same slot. The search
        // and IsUsable skip such empty entries.
        m_hardpoints.emplace_back(found);
    }
}

void AttachmentHardpoints::SetHardpoints(const std::vector<Transform*>& hardpoints) {
    m_hardpoints.assign(hardpoints.begin(), hardpoints.end());
}

bool AttachmentHardpoints::IsUsable() const {
    if (m_isDisabled)
        return false;
    for (const platform::Ref<Transform>& hardpoint : m_hardpoints) {
        if (const Transform* t = hardpoint.Get(); t != nullptr && t->childCount() == 0)
            return true;
    }
    return false;
}

Transform* AttachmentHardpoints::FindHardpoint(const Vector3& sourcePos) const {
    if (m_isDisabled)
        return nullptr;
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const platform::Ref<Transform>& hardpoint : m_hardpoints) {
        Transform* t = hardpoint.Get();
        if (t == nullptr || t->childCount() > 0)
            continue;
        const Vector3 position = t->position();
        // Height is dropped, so a source 3 units above a hardpoint but level with it on x and z
        // has distance 0 and takes it at once, before the facing test.
        const Vector3 toSource{sourcePos.x - position.x, 0.0f, sourcePos.z - position.z};
        const float distance = toSource.magnitude();
        if (distance < EPSILON)
            return t;
        if (!m_ignoreFacing) {
            const Vector3 forward = t->forward();
            const Vector3 flatForward{forward.x, 0.0f, forward.z};
            // Only the sign matters here. With forward (0, 0, 1), a source 2 units ahead gives 2 /
            // 2.01, about 0.995, and stays; 2 units behind gives -0.995 and is skipped; exactly to
            // the side gives 0 and stays.
            if (Vector3::Dot(flatForward, toSource) / (distance + EPSILON) < 0.0f)
                continue;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = t;
        }
    }
    return best;
}

bool AttachmentHardpoints::GetPointEstimate(const Vector3& source, Vector3& point, Vector3& normal,
                                            Transform*& parent) {
    // On failure only parent is written, as null; point and normal keep the caller's values.
    parent = FindHardpoint(source);
    if (parent == nullptr)
        return false;
    point = parent->position();
    normal = parent->forward();
    return true;
}

bool AttachmentHardpoints::Attach(platform::GameObject* obj, int index) {
    if (obj == nullptr)
        return false;
    Transform* hardpoint = nullptr;
    if (index >= 0 && index < static_cast<int>(m_hardpoints.size()))
        hardpoint = m_hardpoints[static_cast<size_t>(index)].Get();
    // An index such as -1, or one whose entry is empty, ends up here, and the object's current
    // position decides. It therefore has to be read before the reparenting below moves the object.
    if (hardpoint == nullptr)
        hardpoint = FindHardpoint(obj->transform()->position());
    if (hardpoint == nullptr)
        return false;
    obj->transform()->SetParent(hardpoint, false);
    obj->transform()->SetLocalPositionAndRotation(Vector3::zero(), DEFAULT_ROTATION());
    return true;
}

int AttachmentHardpoints::GetHardpointIndex(const Transform* parent) const {
    if (parent == nullptr)
        return 0;
    // Counts empty entries too, so the result is the same number Attach accepts as index.
    for (size_t i = 0; i < m_hardpoints.size(); ++i) {
        if (m_hardpoints[i].Get() == parent)
            return static_cast<int>(i);
    }
    return 0;
}

}  // namespace game
