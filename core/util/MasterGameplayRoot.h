// The root object of the app-lifetime managers and the game UI: one per run,
// kept across scene loads. A second root (from a scene that carries one too)
// removes itself, so the first stays in charge.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class MasterGameplayRoot : public platform::Component {
public:
    // The live root; null before one is created and after it is destroyed.
    static MasterGameplayRoot* Instance() { return s_instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<MasterGameplayRoot> s_instance;
};

}  // namespace game
