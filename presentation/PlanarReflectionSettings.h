// The scene's planar reflection: what the reflection level changers move is
// its offset.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the reflection camera and its render pass, once the forward renderer
// runs passes into render textures (platform/render).
class PlanarReflectionSettings : public platform::Component {
public:
    // The scene's settings, or null.
    static PlanarReflectionSettings* Instance() { return s_instance.Get(); }

    float m_offset = 0.0f;

    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this)
            s_instance.Reset();
    }

private:
    static inline platform::Ref<PlanarReflectionSettings> s_instance;
};

}  // namespace game
