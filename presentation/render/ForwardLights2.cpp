/*
 * Turns the frame's visible lights into shader constants: one main light, plus further lights
 * packed into consecutive slots. Setup scans for mixed baking first, then fills the main light and
 * the slots through the static InitializeLightConstants, and records which slot each visible light
 * received. The slot arrays are members, so they are reset for each Setup and stay readable
 * through the accessors afterwards. The upload takes one of two forms, interleaved records or one
 * array per constant, and everything goes out in a single command buffer.
 */
#include "presentation/render/ForwardLights2.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/util/RenderExtensionMethods.h"
#include "platform/math/Mathf.h"
#include "platform/render/CommandBuffer.h"
#include "presentation/render/ForwardRendererPasses2.h"

namespace game {

using platform::Vector4;

namespace {
// Position and direction share a vector here, told apart by w: 0 marks a direction, 1 a point in
// space. The default is therefore a direction along +z, and with the black default colour an
// unfilled slot adds no light.
const Vector4 kDefaultPosition(0.0f, 0.0f, 1.0f, 0.0f);
const Vector4 kDefaultColor(0.0f, 0.0f, 0.0f, 1.0f);
const Vector4 kDefaultAttenuation(0.0f, 1.0f, 0.0f, 1.0f);
const Vector4 kDefaultSpotDirection(0.0f, 0.0f, 1.0f, 0.0f);
const Vector4 kDefaultOcclusionProbeChannel(-1.0f, 1.0f, -1.0f, -1.0f);
const Vector4 kDefaultOcclusionMaskChannel(1.0f, 1.0f, 1.0f, 1.0f);

// Takes the third matrix column, which is where the local z axis lands in world space. The result
// is not normalised, so any scale in the matrix carries into it.
platform::Vector3 Forward(const platform::Matrix4x4& m) {
    return {m.m02, m.m12, m.m22};
}
}  // namespace

ForwardLights2::ForwardLights2()
    : m_mainLightPosition(platform::Shader::PropertyToID("_MainLightPosition")),
      m_mainLightColor(platform::Shader::PropertyToID("_MainLightColor")),
      m_positionsId(platform::Shader::PropertyToID("_AdditionalLightsPosition")),
      m_colorsId(platform::Shader::PropertyToID("_AdditionalLightsColor")),
      m_attenuationsId(platform::Shader::PropertyToID("_AdditionalLightsAttenuation")),
      m_spotDirectionsId(platform::Shader::PropertyToID("_AdditionalLightsSpotDir")),
      m_occlusionProbesId(platform::Shader::PropertyToID("_AdditionalLightsOcclusionProbes")),
      m_occlusionMaskId(platform::Shader::PropertyToID("_AdditionalLightsOcclusionMask")),
      m_countId(platform::Shader::PropertyToID("_AdditionalLightsCount")),
      m_bufferId(platform::Shader::PropertyToID("_AdditionalLightsBuffer")),
      m_indicesId(platform::Shader::PropertyToID("_AdditionalLightsIndices")) {
    // Gives the arrays defined values, so the accessors can be read before the first Setup.
    ClearSlots();
}

void ForwardLights2::ClearSlots() {
    m_positions.fill(kDefaultPosition);
    m_colors.fill(kDefaultColor);
    m_attenuations.fill(kDefaultAttenuation);
    m_spotDirections.fill(kDefaultSpotDirection);
    m_occlusionProbeChannels.fill(kDefaultOcclusionProbeChannel);
    m_occlusionMaskChannels.fill(kDefaultOcclusionMaskChannel);
}

void ForwardLights2::InitializeLightConstants(const platform::VisibleLight& visible,
                                              Vector4& position, Vector4& color,
                                              Vector4& attenuation, Vector4& spotDirection,
                                              Vector4& occlusionProbeChannel,
                                              Vector4& occlusionMaskChannel) {
    // Several of these are overwritten below, but the occlusion defaults matter: z and w of the
    // probe vector are not written again, and the mask keeps its all-ones value when the light has
    // no valid channel.
    position = kDefaultPosition;
    color = kDefaultColor;
    spotDirection = kDefaultSpotDirection;
    occlusionProbeChannel = kDefaultOcclusionProbeChannel;
    occlusionMaskChannel = kDefaultOcclusionMaskChannel;

    const platform::Vector3 forward = Forward(visible.localToWorldMatrix);
    if (visible.lightType == platform::LightType::Directional) {
        // The vector points towards the light, against its forward axis; a light shining along (0,
        // -1, 0) is stored as (0, 1, 0, 0).
        position = Vector4(-forward.x, -forward.y, -forward.z, 0.0f);
    } else {
        const platform::Vector3 p = visible.localToWorldMatrix.GetPosition();
        position = Vector4(p.x, p.y, p.z, 1.0f);
    }
    color = Vector4(visible.finalColor.r, visible.finalColor.g, visible.finalColor.b,
                    visible.finalColor.a);

    // The inner spot angle lives on the light object, so a light without one passes an empty
    // optional instead of a made-up angle.
    attenuation = RenderExtensionMethods::GetAttenuation(
        visible.lightType, visible.range, visible.spotAngle,
        visible.light != nullptr ? std::optional<float>(visible.light->innerSpotAngle())
                                 : std::nullopt);
    spotDirection = Vector4(-forward.x, -forward.y, -forward.z, 0.0f);

    const int channel =
        visible.light != nullptr ? visible.light->bakingOutput().occlusionMaskChannel : -1;
    // Channel 2 gives the probe vector (2, 0, -1, -1) and the mask (0, 0, 1, 0). Channel -1, also
    // used for a light with no object, gives (0, 1, -1, -1) and leaves the mask at (1, 1, 1, 1).
    if (channel >= 0 && channel <= 3) {
        occlusionProbeChannel.x = static_cast<float>(channel);
        occlusionProbeChannel.y = 0.0f;
        occlusionMaskChannel = Vector4(channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f,
                                       channel == 2 ? 1.0f : 0.0f, channel == 3 ? 1.0f : 0.0f);
    } else {
        occlusionProbeChannel.x = 0.0f;
        occlusionProbeChannel.y = 1.0f;
    }
}

void ForwardLights2::Setup(platform::ScriptableRenderContext& context,
                           platform::RenderingData& renderingData) {
    const platform::LightData& lightData = renderingData.lightData;
    // Stands in for a missing light list, so the rest of the method needs no null checks. It is
    // static so that the reference below stays valid and no list is copied.
    static const std::vector<platform::VisibleLight> kNone;
    const std::vector<platform::VisibleLight>& lights =
        lightData.visibleLights != nullptr ? *lightData.visibleLights : kNone;

    // Both results are members and must be reset here, or a mixed light seen by an earlier camera
    // would still count. The scan covers all visible lights, including the main one and those that
    // get no slot.
    m_mixedLightingSetup = platform::MixedLightingMode::IndexedShadows;
    m_hasMixedLighting = false;
    for (const platform::VisibleLight& visible : lights) {
        if (visible.light == nullptr)
            continue;
        const platform::LightBakingOutput& baking = visible.light->bakingOutput();
        if (baking.lightmapBakeType == platform::LightmapBakeType::Mixed) {
            m_hasMixedLighting = true;
            if (baking.mixedLightingMode == platform::MixedLightingMode::Subtractive &&
                visible.light->shadows() != platform::LightShadows::None)
                m_mixedLightingSetup = platform::MixedLightingMode::Subtractive;
        }
    }

    platform::CommandBuffer* cmd = platform::CommandBufferPool::Get("Setup Light Constants");
    Vector4 position = kDefaultPosition;
    Vector4 color = kDefaultColor;
    // An index of -1, or one past the list, leaves the defaults in place, so a black main light is
    // uploaded rather than the previous camera's.
    if (lightData.mainLightIndex >= 0 &&
        lightData.mainLightIndex < static_cast<int>(lights.size())) {
        // Scratch outputs: for the main light just position and colour are uploaded.
        Vector4 attenuation, spot, probe, mask;
        InitializeLightConstants(lights[static_cast<size_t>(lightData.mainLightIndex)], position,
                                 color, attenuation, spot, probe, mask);
    }
    cmd->SetGlobalVector(m_mainLightPosition, position);
    cmd->SetGlobalVector(m_mainLightColor, color);

    // Without this, slots filled for an earlier camera would survive beyond the new count, and the
    // per-constant upload sends all 32 entries.
    ClearSlots();
    std::vector<int>* indices = renderingData.perObjectLightIndices;
    // Every light starts at -1, meaning no slot. The main light and lights past the limit keep
    // that value.
    if (indices != nullptr)
        indices->assign(lights.size(), -1);
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        // Slots are numbered without gaps: with three lights and main index 1, the indices become
        // 0, -1, 1 and count ends at 2.
        if (static_cast<int>(i) == lightData.mainLightIndex ||
            count >= MAX_VISIBLE_ADDITIONAL_LIGHTS)
            continue;
        const auto slot = static_cast<size_t>(count);
        InitializeLightConstants(lights[i], m_positions[slot], m_colors[slot], m_attenuations[slot],
                                 m_spotDirections[slot], m_occlusionProbeChannels[slot],
                                 m_occlusionMaskChannels[slot]);
        if (indices != nullptr)
            (*indices)[i] = count;
        ++count;
    }

    if (renderingData.useStructuredBuffers) {
        // One record of five vectors per light, and the per-object index of
        // every visible light.
        ShaderData2& data = ShaderData2::instance();
        // Asks for at least one record even with no additional lights, so the size requested is
        // never zero; the upload span below still covers count * 5 vectors alone.
        std::vector<Vector4>& records = data.GetLightDataBuffer(std::max(count, 1) * 5);
        for (size_t slot = 0; slot < static_cast<size_t>(count); ++slot) {
            records[slot * 5 + 0] = m_positions[slot];
            records[slot * 5 + 1] = m_colors[slot];
            records[slot * 5 + 2] = m_attenuations[slot];
            records[slot * 5 + 3] = m_spotDirections[slot];
            records[slot * 5 + 4] = m_occlusionProbeChannels[slot];
        }
        // Each index is widened to a vector and held in x, because the upload takes vector arrays.
        // With no index list, all entries are -1.
        std::vector<Vector4>& lightIndices =
            data.GetLightIndicesBuffer(std::max(static_cast<int>(lights.size()), 1));
        for (size_t i = 0; i < lights.size(); ++i)
            lightIndices[i] = Vector4(
                indices != nullptr ? static_cast<float>((*indices)[i]) : -1.0f, 0.0f, 0.0f, 0.0f);
        cmd->SetGlobalVectorArray(
            m_bufferId, std::span<const Vector4>(records.data(), static_cast<size_t>(count) * 5));
        cmd->SetGlobalVectorArray(m_indicesId,
                                  std::span<const Vector4>(lightIndices.data(), lights.size()));
    } else {
        cmd->SetGlobalVectorArray(m_positionsId, m_positions);
        cmd->SetGlobalVectorArray(m_colorsId, m_colors);
        cmd->SetGlobalVectorArray(m_attenuationsId, m_attenuations);
        cmd->SetGlobalVectorArray(m_spotDirectionsId, m_spotDirections);
        cmd->SetGlobalVectorArray(m_occlusionProbesId, m_occlusionProbeChannels);
        cmd->SetGlobalVectorArray(m_occlusionMaskId, m_occlusionMaskChannels);
    }
    // The count is capped by the per-object limit, while the slots above keep all packed lights:
    // 10 lights with a limit of 8 upload a count of 8.
    cmd->SetGlobalVector(
        m_countId, Vector4(static_cast<float>(std::min(
                               count, renderingData.lightData.maxPerObjectAdditionalLightsCount)),
                           0.0f, 0.0f, 0.0f));
    context.ExecuteCommandBuffer(*cmd);
    platform::CommandBufferPool::Release(cmd);
}

}  // namespace game
