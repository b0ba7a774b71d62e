// The post-processing of one camera: which screen effects run, and a second
// colour-grading table that can blend in and out over the base grading (the
// death grading while the survivor is dying).
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace game {

// TODO: fog of war, colour correction, the base table and what the quality
// level allows.
class PostProcessingSettings : public platform::Component {
public:
    bool m_antiAliasing = true;
    bool m_bloom = true;
    bool m_ambientOcclusion = true;

    // A second colour-grading table, named by its asset key ("" for none).
    // With a duration above 0 and `fadeIn`, a table blends in from 0 and none
    // blends the current one out; otherwise the change is immediate. The
    // same table again does nothing.
    void SetLUT2(std::string_view lut, float duration, bool fadeIn);
    // The table shown (also while it blends out) and its weight in [0, 1].
    const std::string& Lut2() const { return m_lut2; }
    float Lut2Weight() const { return m_lut2Weight; }

    // Counts every enabling, so a caller can see settings re-applied.
    int EnableCount() const { return m_enableCount; }

    void OnEnable() override { ++m_enableCount; }
    // Blends in unscaled time, so the grading also changes in a paused game.
    void Update() override;

private:
    std::string m_lut2;
    std::string m_lut2Target;
    float m_lut2Weight = 0.0f;
    float m_blendPerSecond = 0.0f;  // 0: no blend running
    int m_enableCount = 0;
};

}  // namespace game
