// The light constants of every camera: the main light, and up to 32
// additional lights with a per-object index each, their attenuation and
// spot cone, and the channel of their baked shadow mask, which the
// per-building baked shadow masks read per light.
#pragma once

#include <array>

#include "platform/math/Vector3.h"
#include "platform/render/Light.h"
#include "platform/render/ScriptableRenderer.h"

namespace game {

class ForwardLights2 {
public:
    static constexpr int MAX_VISIBLE_ADDITIONAL_LIGHTS = 32;

    ForwardLights2();

    // Uploads the frame's constants ("Setup Light Constants") and fills the
    // rendering data's per-object light indices.
    void Setup(platform::ScriptableRenderContext& context, platform::RenderingData& renderingData);

    using Constants = std::array<platform::Vector4, MAX_VISIBLE_ADDITIONAL_LIGHTS>;
    const Constants& positions() const { return m_positions; }
    const Constants& colors() const { return m_colors; }
    const Constants& attenuations() const { return m_attenuations; }
    const Constants& spotDirections() const { return m_spotDirections; }
    const Constants& occlusionProbeChannels() const { return m_occlusionProbeChannels; }
    const Constants& occlusionMaskChannels() const { return m_occlusionMaskChannels; }
    // Subtractive once a shadow-casting light is baked mixed with
    // subtractive mixing this frame; else the indexed default.
    platform::MixedLightingMode mixedLightingSetup() const { return m_mixedLightingSetup; }
    bool hasMixedLighting() const { return m_hasMixedLighting; }

    // The constants of one light (attenuation, spot cone, channels);
    // `light` may be null for a light with no object.
    static void InitializeLightConstants(const platform::VisibleLight& visible,
                                         platform::Vector4& position, platform::Vector4& color,
                                         platform::Vector4& attenuation,
                                         platform::Vector4& spotDirection,
                                         platform::Vector4& occlusionProbeChannel,
                                         platform::Vector4& occlusionMaskChannel);

private:
    void ClearSlots();

    Constants m_positions;
    Constants m_colors;
    Constants m_attenuations;
    Constants m_spotDirections;
    Constants m_occlusionProbeChannels;
    Constants m_occlusionMaskChannels;
    platform::MixedLightingMode m_mixedLightingSetup = platform::MixedLightingMode::IndexedShadows;
    bool m_hasMixedLighting = false;

    int m_mainLightPosition;
    int m_mainLightColor;
    int m_positionsId;
    int m_colorsId;
    int m_attenuationsId;
    int m_spotDirectionsId;
    int m_occlusionProbesId;
    int m_occlusionMaskId;
    int m_countId;
    int m_bufferId;
    int m_indicesId;
};

}  // namespace game
