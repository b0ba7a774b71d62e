#include "creatures/VisualController.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VisualController);

void VisualController::RegisterTarget(platform::Component* target) {
    if (target == nullptr)
        return;
    const bool held = std::any_of(m_visualTargets.begin(), m_visualTargets.end(),
                                  [target](const auto& ref) { return ref.Get() == target; });
    if (!held)
        m_visualTargets.emplace_back(target);
}

void VisualController::UnregisterTarget(platform::Component* target) {
    std::erase_if(m_visualTargets, [target](const auto& ref) { return ref.Get() == target; });
}

void VisualController::Awake() {
    if (!s_instance)
        s_instance = this;
}

void VisualController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
