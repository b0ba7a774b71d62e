// Shared helpers of the UI code: copying a UI template into a list or panel.
#pragma once

#include "core/pools/Prefabs.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class UIUtils {
public:
    // A copy of the template (a prefab, core/pools/Prefabs.h) placed in
    // `parent`'s space, at anchored position (0, 0) and local scale one.
    // Null when the template is no prefab (logged).
    static platform::GameObject* CreateTemplate(platform::Transform* parent,
                                                const platform::GameObject* tmpl);
    // The same for a component on a prefab: the copy's component of that
    // type, or null.
    template <class T>
    static T* CreateTemplate(platform::Transform* parent, const T* tmpl) {
        if (tmpl == nullptr)
            return nullptr;
        platform::GameObject* copy = CreateTemplate(parent, tmpl->gameObject());
        T* component = copy != nullptr ? copy->GetComponent<T>() : nullptr;
        if (copy != nullptr && component == nullptr)
            platform::Object::Destroy(copy);  // a copy nobody holds would stay on screen
        return component;
    }
};

}  // namespace game
