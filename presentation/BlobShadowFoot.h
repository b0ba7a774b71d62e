// One foot's blob shadow: a soft shadow under the foot whose alpha the feet
// fade in water, and which reports each step the foot takes.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace game {

class BlobShadowFoot : public platform::Component {
public:
    // Raised on each step with the foot's height above the ground and the foot.
    platform::Event<float, BlobShadowFoot*> FootstepCallback;

    // The shadow's alpha, 0..1.
    float m_alpha = 1.0f;

    // Reports a step of this foot to the listeners.
    // TODO: the step detection from the foot bone's height over the ground,
    // with the rendering subsystem's shadow projection; until then the foot's
    // owner (or a test) reports the steps.
    void ReportStep(float stepHeight) { FootstepCallback.Invoke(stepHeight, this); }

    // Field: "m_alpha".
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
