// The scene's registry of vision: the creatures that can be seen, each a
// component on a creature whose brain can be read.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the senses that pick a creature's visual target from these, with the
// creatures' own behaviour (creatures/); so far the registry.
class VisualController : public platform::Component {
public:
    // The scene's controller, or null.
    static VisualController* Instance() { return s_instance.Get(); }

    // A target already registered is not added twice.
    void RegisterTarget(platform::Component* target);
    void UnregisterTarget(platform::Component* target);
    // Destroyed targets read as empty handles.
    const std::vector<platform::Ref<platform::Component>>& VisualTargets() const {
        return m_visualTargets;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<VisualController> s_instance;
    std::vector<platform::Ref<platform::Component>> m_visualTargets;
};

}  // namespace game
