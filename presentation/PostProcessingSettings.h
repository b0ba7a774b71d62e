// The post-processing of one camera: which screen effects run, and a second
// colour-grading table that can blend in and out over the base grading (the
// death grading while the survivor is dying).
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

// TODO: the base table and what the quality level allows, once the forward
// renderer runs the post-processing passes (platform/render).
class PostProcessingSettings : public platform::Component {
public:
    bool m_antiAliasing = true;
    bool m_bloom = true;
    bool m_ambientOcclusion = true;
    // The fog-of-war screen effect; its vector holds scan speed, scan
    // displacement, scan spacing and the warp of the screen distortion.
    bool m_fogOfWar = false;
    platform::Vector4 m_fogOfWarVector2;
    bool m_colorCorrection = false;
    float m_bloomIntensity = 0.0f;

    const platform::Vector4& FogOfWarVector2() const { return m_fogOfWarVector2; }
    // Effects drawn after the transparent objects run: the component is
    // enabled and colour correction, or bloom with a positive intensity, is on.
    bool HasPostTransparentFX() const {
        return enabled() && (m_colorCorrection || (m_bloom && m_bloomIntensity > 0.0f));
    }

    // The base colour-grading table, named by its asset key. A missing table
    // ("") is ignored, as is the table already set; a different one becomes
    // the base, blended over `duration` seconds when that is positive.
    // TODO: the blend itself comes with the grading pass.
    void SetLUT(std::string_view lut, float duration, bool /*fadeIn*/) {
        if (lut.empty() || lut == m_lut)
            return;
        m_lut = lut;
        m_lutBlendTime = duration > 0.0f ? duration : 0.0f;
    }
    const std::string& Lut() const { return m_lut; }
    float LutBlendTime() const { return m_lutBlendTime; }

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
    std::string m_lut;
    float m_lutBlendTime = 0.0f;
    std::string m_lut2;
    std::string m_lut2Target;
    float m_lut2Weight = 0.0f;
    float m_blendPerSecond = 0.0f;  // 0: no blend running
    int m_enableCount = 0;
};

}  // namespace game
