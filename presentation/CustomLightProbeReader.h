// Blends a model's lighting from the probes of the buildings around it. A
// model shown in front of a window backdrop switches it off, so it is not lit
// by the scene behind.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the probe sampling and the source and trigger it remembers, once the
// renderers carry light probes (platform/render).
class CustomLightProbeReader : public platform::Component {
public:
    void Disable() { m_blending = false; }
    void Enable() { m_blending = true; }
    bool IsBlending() const { return m_blending; }

private:
    bool m_blending = true;
};

}  // namespace game
