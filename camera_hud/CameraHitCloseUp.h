// The short hit close-up: pulls a virtual camera's framing body towards its
// target at once and lets it drift back along a curve. Enabled exactly while
// a close-up runs.
#pragma once

#include <utility>

#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/CameraRig.h"

namespace game {

class CameraHitCloseUp : public platform::Component {
public:
    // Starts or restarts a close-up on the framing body. A close-up running
    // on another body ends first, giving that body its distance back; one
    // running on the same body keeps its pre-hit distance, so repeated hits
    // never shrink the distance further. Nothing for a null body.
    void DoHit(platform::FramingBody* transposer);

    float DistanceHitModifier() const { return m_distanceHitModifier; }
    void SetDistanceHitModifier(float modifier) { m_distanceHitModifier = modifier; }
    const platform::AnimationCurve& RestoreCurve() const { return m_restoreCurve; }
    // Seconds from 0 to the curve's value 1, which ends the close-up.
    void SetRestoreCurve(platform::AnimationCurve curve) { m_restoreCurve = std::move(curve); }

    // Fields "m_distanceHitModifier" and "m_restoreCurve" (a list of keys),
    // both optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void Update() override;
    // Ending, or cut short (its object switched off), the close-up gives the
    // body its pre-hit distance back rather than leaving the camera closer.
    void OnDisable() override;

private:
    float m_distanceHitModifier = 0.5f;
    platform::AnimationCurve m_restoreCurve{{
        platform::Keyframe(0.0f, 0.0f, 0.0f, 0.0f),
        platform::Keyframe(1.0f, 1.0f, 0.0f, 0.0f),
    }};
    float m_originalDistance = 0.0f;
    platform::Ref<platform::FramingBody> m_transposer;
    float m_currentTime = 0.0f;
};

}  // namespace game
