// The scene object under which the action and sequence instances of every
// actor are placed, so the actors' own hierarchies stay as their templates
// made them. One per scene.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ActionContainer : public platform::Component {
public:
    // The registered container; null when the scene has none.
    static ActionContainer* Instance();

    // Registers itself unless a container is registered already.
    void Awake() override;
    // Unregisters itself when it is the registered one.
    void OnDestroy() override;
};

}  // namespace game
