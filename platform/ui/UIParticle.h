// A particle effect drawn inside the interface rather than in the world:
// the headless layer keeps the scale it would draw its particles at.
#pragma once

#include "platform/object/Component.h"

namespace platform {

class UIParticle : public Component {
public:
    float scale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }

    // Field "scale" (default 1).
    void Deserialize(JsonReader& reader) override;

private:
    float m_scale = 1.0f;
};

}  // namespace platform
