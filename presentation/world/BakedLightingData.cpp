/*
 * Captures the baked state of renderers and lights into plain records, reads those records back
 * from JSON and puts a light's record onto the live light. The constructors take a snapshot at
 * bake time, Deserialize fills the same fields for the game, and Apply writes the light's part
 * back. Object references are not read here: the owning building resolves them, and a record whose
 * object is gone does nothing.
 */
#include "presentation/world/BakedLightingData.h"

#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MarkAsInterior);
REGISTER_COMPONENT(MarkAsDoNotBake);
REGISTER_COMPONENT(EnableRealtimeShadowsForLight);

namespace {

constexpr std::pair<std::string_view, platform::ShadowCastingMode> kShadowModes[] = {
    {"Off", platform::ShadowCastingMode::Off},
    {"On", platform::ShadowCastingMode::On},
    {"TwoSided", platform::ShadowCastingMode::TwoSided},
    {"ShadowsOnly", platform::ShadowCastingMode::ShadowsOnly},
};

}  // namespace

void LightProbeGridSettings::CopyTo(LightProbeGridSettings& other) const {
    other.nX = nX;
    other.nZ = nZ;
    other.offset = offset;
    other.scale = scale;
    other.height = height;
}

bool LightProbeGridSettings::Deserialize(platform::JsonReader& reader) {
    reader.Optional("nX", nX);
    reader.Optional("nZ", nZ);
    reader.Optional("offset", offset);
    reader.Optional("scale", scale);
    reader.Optional("height", height);
    reader.Optional("gizmosOn", gizmosOn);
    return reader.Ok();
}

RendererDataMap::RendererDataMap(platform::Renderer* renderer) : m_renderer(renderer) {
    // Without a renderer the record keeps its defaults: a scale of 1 and an offset of 0, not
    // interior, and baked.
    if (renderer == nullptr)
        return;
    m_lightmapST = renderer->lightmapScaleOffset();
    m_shadowMode = renderer->shadowCastingMode();
    UpdateMarkAsInteriorAndNotBake();
}

void RendererDataMap::UpdateMarkAsInteriorAndNotBake() {
    const platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    // The interior mark may sit on an ancestor and so covers a whole subtree, while the
    // do-not-bake mark counts only on the renderer's own object.
    m_isInterior = renderer->gameObject()->GetComponentInParent<MarkAsInterior>(true) != nullptr;
    m_isBaked = renderer->GetComponent<MarkAsDoNotBake>() == nullptr;
}

bool RendererDataMap::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_lightmapST", m_lightmapST);
    reader.Optional("m_isInterior", m_isInterior);
    reader.Optional("m_isBaked", m_isBaked);
    reader.OptionalEnum("m_shadowMode", m_shadowMode, kShadowModes);
    return reader.Ok();
}

LightDataMap::LightDataMap(platform::Light* light) : m_light(light) {
    if (light == nullptr)
        return;
    const platform::LightBakingOutput& output = light->bakingOutput();
    m_isEnabled = light->enabled();
    // The object's own switch is recorded, not the effective one, so an inactive parent does not
    // make the light count as off.
    m_isActive = light->gameObject()->activeSelf();
    m_isBaked = output.isBaked;
    m_probeLightIndex = output.probeOcclusionLightIndex;
    m_occMaskChannel = output.occlusionMaskChannel;
    m_isBakedMode = output.lightmapBakeType == platform::LightmapBakeType::Baked;
    // The mask can only lose layers, so repeating this in Apply changes nothing more. A mask of 33
    // (layers 0 and 5) becomes 1, since layer 5 is not in LIGHT_LAYERS.
    light->SetCullingMask(light->cullingMask() & LIGHT_LAYERS);
}

void LightDataMap::Apply() {
    platform::Light* light = m_light.Get();
    if (light == nullptr)
        return;
    platform::LightBakingOutput output;
    output.probeOcclusionLightIndex = m_probeLightIndex;
    output.occlusionMaskChannel = m_occMaskChannel;
    // The record knows only whether the type was Baked, so the exact type is taken from the light
    // before its output is replaced.
    output.lightmapBakeType = light->bakingOutput().lightmapBakeType;
    output.mixedLightingMode = platform::MixedLightingMode::Shadowmask;
    output.isBaked = m_isBaked;
    light->SetBakingOutput(output);
    light->SetCullingMask(light->cullingMask() & LIGHT_LAYERS);
    if (light->GetComponent<EnableRealtimeShadowsForLight>() == nullptr)
        light->SetShadows(platform::LightShadows::None);
    // A fully baked light is already in the lightmap; enabling it as well would add its light
    // twice.
    light->SetEnabled(m_isEnabled && !m_isBakedMode);
}

bool LightDataMap::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isEnabled", m_isEnabled);
    reader.Optional("m_isActive", m_isActive);
    reader.Optional("m_isBaked", m_isBaked);
    reader.Optional("m_probeLightIndex", m_probeLightIndex);
    reader.Optional("m_occMaskChannel", m_occMaskChannel);
    reader.Optional("m_isBakedMode", m_isBakedMode);
    return reader.Ok();
}

}  // namespace game
