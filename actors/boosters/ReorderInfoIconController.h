// Orders the HUD's info icons (boosters, conditions) under one parent by
// their designer-given priority, lowest first.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class ReorderInfoIconController : public platform::Component {
public:
    // Every PriorityIconUI under the icon parent, hidden ones included, takes
    // its index in ascending priority as its sibling index.
    void Reorder();
    // -1, 0 or 1 as x's priority is below, equal to or above y's; 0 when
    // either is missing or not an info icon.
    static int Compare(const platform::GameObject* x, const platform::GameObject* y);

    platform::Transform* IconParent() const { return m_iconParent.Get(); }
    void SetIconParent(platform::Transform* parent) { m_iconParent = parent; }

    // "m_iconParent": a path below this object ("" for the object itself).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    platform::Ref<platform::Transform> m_iconParent;
    std::string m_iconParentPath;
    bool m_iconParentNamed = false;
};

}  // namespace game
