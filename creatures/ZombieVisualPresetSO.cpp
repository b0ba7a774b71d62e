/*
 * Builds a preset asset from JSON level by level: the asset reads its presets, and a preset its
 * weight sets and own fields.
 */
#include "creatures/ZombieVisualPresetSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ZombieVisualPresetSO);

bool BlendShapeConfig::Deserialize(platform::JsonReader& reader) {
    return reader.Required("blendShapes", blendShapes);
}

bool VisualPreset::Deserialize(platform::JsonReader& reader) {
    reader.Records("blendShapeConfigs", blendShapeConfigs, false);
    reader.Optional("useRandomColors", useRandomColors);
    reader.OptionalEnum("bloodIndex", bloodIndex, kZombieBloodIndexNames);
    reader.Optional("colorRampUV", colorRampUV);
    reader.Optional("minScale", minScale);
    reader.Optional("maxScale", maxScale);
    // Runs after both reads, so a minScale given alone is measured against the default maximum:
    // 1.2 is refused against 1.1.
    if (maxScale < minScale)
        reader.Error("maxScale", "must not be below minScale");
    return reader.Ok();
}

void ZombieVisualPresetSO::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_visualPresets", m_visualPresets, false);
}

}  // namespace game
