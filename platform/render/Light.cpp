/*
 * Keeps the shared list of enabled lights and reads a light's settings from JSON. Enabling appends
 * a light to the list and disabling takes it out, so a light enabled again moves to the end.
 * Reading changes only the fields that are present, and the rest keep their current values.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(Light);

std::vector<Ref<Light>>& Light::ActiveList() {
    // Built on first use, so it exists whenever the first light is enabled.
    static std::vector<Ref<Light>> lights;
    return lights;
}

void Light::OnEnable() {
    ActiveList().emplace_back(this);
}

void Light::OnDisable() {
    // Also sweeps out references whose light no longer exists, not just this one.
    std::erase_if(ActiveList(),
                  [this](const Ref<Light>& light) { return !light || light.Get() == this; });
}

void Light::Deserialize(JsonReader& reader) {
    static constexpr std::pair<std::string_view, LightType> kTypes[] = {
        {"Spot", LightType::Spot},
        {"Directional", LightType::Directional},
        {"Point", LightType::Point}};
    static constexpr std::pair<std::string_view, LightShadows> kShadows[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
    static constexpr std::pair<std::string_view, LightmapBakeType> kBake[] = {
        {"Realtime", LightmapBakeType::Realtime},
        {"Baked", LightmapBakeType::Baked},
        {"Mixed", LightmapBakeType::Mixed}};
    // "type" names the component itself.
    reader.OptionalEnum("lightType", m_type, kTypes);
    reader.Optional("color", m_color);
    reader.Optional("intensity", m_intensity);
    reader.Optional("range", m_range);
    reader.Optional("spotAngle", m_spotAngle);
    reader.Optional("innerSpotAngle", m_innerSpotAngle);
    reader.OptionalEnum("shadows", m_shadows, kShadows);
    reader.Optional("cullingMask", m_cullingMask);
    // The range is checked only when the field was read. The value is already stored by then, so a
    // bad one, such as 4, is reported and set back to -1.
    if (reader.Optional("occlusionMaskChannel", m_bakingOutput.occlusionMaskChannel) &&
        (m_bakingOutput.occlusionMaskChannel < -1 || m_bakingOutput.occlusionMaskChannel > 3)) {
        reader.Error("occlusionMaskChannel", "must be -1 (none) or a channel 0 to 3");
        m_bakingOutput.occlusionMaskChannel = -1;
    }
    // Mixed counts as baked just like Baked; without the field, isBaked keeps its value.
    if (reader.OptionalEnum("lightmapBakeType", m_bakingOutput.lightmapBakeType, kBake))
        m_bakingOutput.isBaked = m_bakingOutput.lightmapBakeType != LightmapBakeType::Realtime;
}

}  // namespace platform
