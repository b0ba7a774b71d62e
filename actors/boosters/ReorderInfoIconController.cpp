#include "actors/boosters/ReorderInfoIconController.h"

#include <algorithm>
#include <vector>

#include "actors/boosters/PriorityIconUI.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PriorityIconUI);
REGISTER_COMPONENT(ReorderInfoIconController);

void PriorityIconUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_priority", m_priority);
}

void ReorderInfoIconController::Reorder() {
    platform::Transform* parent = m_iconParent.Get();
    if (parent == nullptr)
        return;
    std::vector<PriorityIconUI*> icons;
    parent->gameObject()->GetComponentsInChildren(icons, true);
    std::erase_if(icons,
                  [parent](const PriorityIconUI* icon) { return icon->transform() == parent; });
    std::stable_sort(icons.begin(), icons.end(),
                     [](const PriorityIconUI* a, const PriorityIconUI* b) {
                         return Compare(a->gameObject(), b->gameObject()) < 0;
                     });
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

int ReorderInfoIconController::Compare(const platform::GameObject* x,
                                       const platform::GameObject* y) {
    const PriorityIconUI* a = x != nullptr ? x->GetComponent<PriorityIconUI>() : nullptr;
    const PriorityIconUI* b = y != nullptr ? y->GetComponent<PriorityIconUI>() : nullptr;
    if (a == nullptr || b == nullptr)
        return 0;
    if (a->Priority() < b->Priority())
        return -1;
    return a->Priority() > b->Priority() ? 1 : 0;
}

void ReorderInfoIconController::Deserialize(platform::JsonReader& reader) {
    if (reader.Has("m_iconParent"))
        m_iconParentNamed = reader.Optional("m_iconParent", m_iconParentPath);
}

void ReorderInfoIconController::Awake() {
    if (!m_iconParentNamed || m_iconParent)
        return;
    m_iconParent = m_iconParentPath.empty() ? transform() : transform()->Find(m_iconParentPath);
}

}  // namespace game
