// The two ways scene objects declare placements: AttachmentHardpoints offers
// fixed attach points (a hardpoint with a child is taken), AttachmentForbidden
// takes nothing, so a wall or creature carrying it never gets an item.
#pragma once

#include <string>
#include <vector>

#include "combat/IAttachmentHandler.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class AttachmentHardpoints : public platform::Component, public IAttachmentHandler {
public:
    // The local rotation a placed object gets on its hardpoint.
    static platform::Quaternion DEFAULT_ROTATION() {
        return platform::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    }
    // Horizontally this close to a hardpoint, a source takes it at once.
    static constexpr float EPSILON = 0.01f;

    // Not disabled and some hardpoint exists without a child.
    bool IsUsable() const override;
    float Priority() const override { return m_priority; }
    // The hardpoint at `index` when the entry exists; otherwise the one the
    // search picks from the object's position. Parents with local position
    // zero and DEFAULT_ROTATION; false for a null object or no hardpoint.
    bool Attach(platform::GameObject* obj, int index) override;
    // The hardpoint the search picks, with its position and forward.
    bool GetPointEstimate(const platform::Vector3& source, platform::Vector3& point,
                          platform::Vector3& normal, platform::Transform*& parent) override;

    // The closest free hardpoint on the horizontal plane; one closer than
    // EPSILON wins at once. Unless facing is ignored, only hardpoints with
    // the source in front count. Ties keep the earlier one; null when
    // disabled or none is free.
    platform::Transform* FindHardpoint(const platform::Vector3& sourcePos) const;
    // The index of the transform among the hardpoints; 0 when it is null or
    // not one of them (the placed item's record keeps it in 4 bits).
    int GetHardpointIndex(const platform::Transform* parent) const;

    void SetHardpoints(const std::vector<platform::Transform*>& hardpoints);
    void SetDisabled(bool disabled) { m_isDisabled = disabled; }
    void SetIgnoreFacing(bool ignore) { m_ignoreFacing = ignore; }
    void SetPriority(float priority) { m_priority = priority; }

    // Fields "m_isDisabled", "m_ignoreFacing", "m_priority" and
    // "m_hardpoints" (paths below this object; one that does not resolve is
    // logged and stays an empty entry), all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    bool m_isDisabled = false;
    bool m_ignoreFacing = false;
    float m_priority = 1.0f;
    std::vector<std::string> m_hardpointPaths;
    std::vector<platform::Ref<platform::Transform>> m_hardpoints;
};

class AttachmentForbidden : public platform::Component, public IAttachmentHandler {
public:
    bool IsUsable() const override { return false; }
    float Priority() const override { return 0.0f; }
    bool Attach(platform::GameObject* /*obj*/, int /*index*/) override { return false; }
    bool GetPointEstimate(const platform::Vector3& /*source*/, platform::Vector3& /*point*/,
                          platform::Vector3& /*normal*/, platform::Transform*& parent) override {
        parent = nullptr;
        return false;
    }
};

}  // namespace game
