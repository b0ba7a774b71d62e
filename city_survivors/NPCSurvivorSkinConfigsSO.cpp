/*
 * Reads visual presets from JSON, rolls a look as six list indices, and writes a look onto a
 * skinned mesh. The first index picks a preset and the other five are positions in that preset's
 * own lists. A look therefore holds positions, not values: reordering a list in the data changes
 * what an existing look shows. Rolled and stored looks both end in ApplySkin, which limits each
 * index to its list before using it. Rolling and applying only read the asset.
 */
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

REGISTER_ASSET(NPCSurvivorSkinConfigsSO);

namespace {

// The shader's four look vectors, looked up once.
struct SkinShaderProperties {
    int uvyRamp1 = platform::Shader::PropertyToID("_UVYRamp1");
    int uvyRamp2 = platform::Shader::PropertyToID("_UVYRamp2");
    int uvyRamp3 = platform::Shader::PropertyToID("_UVYRamp3");
    int uvyRamp4 = platform::Shader::PropertyToID("_UVYRamp4");
};

// The static is built on the first call, so the property lookups wait until a look is applied
// instead of running during static initialization.
const SkinShaderProperties& SkinShaderPropertyIds() {
    static const SkinShaderProperties ids;
    return ids;
}

// A list of [x, y] pairs; each bad entry is an error of the field.
void ReadSkinTonePairs(platform::JsonReader& reader, std::string_view key,
                       std::vector<platform::Vector2>& out) {
    const nlohmann::json* raw = reader.Raw(key);
    // A null result reports nothing and leaves the list as it was; only a value that is present
    // can be an error here.
    if (raw == nullptr)
        return;
    if (!raw->is_array()) {
        reader.Error(key, "must be an array of [x, y] pairs");
        return;
    }
    for (size_t i = 0; i < raw->size(); ++i) {
        const nlohmann::json& entry = (*raw)[i];
        // The size is tested before the elements are read, because indexing a const JSON array
        // past its end is undefined. For [[0.2, 0.5], [1]] the first pair is added and the second
        // is reported as key[1].
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number() ||
            !entry[1].is_number()) {
            reader.Error(std::string(key) + "[" + std::to_string(i) + "]",
                         "must be an array of 2 numbers");
            // Going on after a bad entry lets one load report all the bad pairs of the list.
            continue;
        }
        out.emplace_back(entry[0].get<float>(), entry[1].get<float>());
    }
}

// [0, count) for a list, 0 for an empty one without drawing.
int DrawSkinIndex(size_t count) {
    return count == 0 ? 0 : platform::Random::Range(0, static_cast<int>(count));
}

// The nearest valid position: with 3 entries, 7 becomes 2 and -1 becomes 0. The inner max keeps
// the upper bound at 0 or more, since std::clamp needs its low bound not to exceed its high one.
// An empty list also gives 0, which is no valid position there, so callers test for empty first.
int LimitSkinIndex(int index, size_t count) {
    return std::clamp(index, 0, std::max(0, static_cast<int>(count) - 1));
}

}  // namespace

bool NPCSurvivorSkinConfigsSO::NPCSkinConfig::Deserialize(platform::JsonReader& reader) {
    reader.Optional("colorsMask1", colorsMask1);
    reader.Optional("colorsMask2", colorsMask2);
    reader.Optional("colorsMask3", colorsMask3);
    reader.Optional("colorsMask4", colorsMask4);
    return reader.Ok();
}

bool NPCSurvivorSkinConfigsSO::BlendShapeConfig::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_blendShapes", m_blendShapes);
    return reader.Ok();
}

bool NPCSurvivorSkinConfigsSO::VisualPreset::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_skinConfigs", m_skinConfigs, false);
    // Tones are bare number pairs, not records, so they go through the local helper. Its errors
    // land in the same reader and so count in the Ok() below.
    ReadSkinTonePairs(reader, "m_skinTones", m_skinTones);
    ReadSkinTonePairs(reader, "m_hairBeardTones", m_hairBeardTones);
    reader.Records("m_blendShapeConfigs", m_blendShapeConfigs, false);
    reader.Optional("m_scales", m_scales);
    return reader.Ok();
}

void NPCSurvivorSkinConfigsSO::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_visualPresets", m_visualPresets, true);
}

SkinConfigData NPCSurvivorSkinConfigsSO::GetRandomSkinConfigData() const {
    SkinConfigData look;
    look.SetIndexVisualPreset(DrawSkinIndex(m_visualPresets.size()));
    // Without a preset there are no lists to size the other draws by, so the remaining indices
    // keep their defaults.
    if (m_visualPresets.empty())
        return look;
    const VisualPreset& preset = m_visualPresets[static_cast<size_t>(look.IndexVisualPreset())];
    // Each line takes the next number of the random stream, so swapping two of them changes the
    // look that a given seed produces.
    look.SetIndexClothing(DrawSkinIndex(preset.m_skinConfigs.size()));
    look.SetIndexSkin(DrawSkinIndex(preset.m_skinTones.size()));
    look.SetIndexHairBear(DrawSkinIndex(preset.m_hairBeardTones.size()));
    look.SetIndexBlendShape(DrawSkinIndex(preset.m_blendShapeConfigs.size()));
    look.SetScaleIndex(DrawSkinIndex(preset.m_scales.size()));
    return look;
}

void NPCSurvivorSkinConfigsSO::ApplySkin(platform::SkinnedMeshRenderer& skinnedMeshRenderer,
                                         const SkinConfigData& skinConfigData) const {
    if (m_visualPresets.empty())
        return;
    // A look can carry any numbers, so the preset index is limited before use: with 2 presets, a
    // stored 5 picks preset 1. The other indices are then limited against that preset's lists.
    const VisualPreset& preset = m_visualPresets[static_cast<size_t>(
        LimitSkinIndex(skinConfigData.IndexVisualPreset(), m_visualPresets.size()))];
    const SkinShaderProperties& ids = SkinShaderPropertyIds();
    platform::Material& material = skinnedMeshRenderer.material();
    // Skin and hair share one shader vector, so both lists must have entries or neither tone is
    // written. Skin (0.1, 0.4) with hair (0.7, 0.2) gives (0.1, 0.4, 0.7, 0.2).
    if (!preset.m_skinTones.empty() && !preset.m_hairBeardTones.empty()) {
        const platform::Vector2 skin = preset.m_skinTones[static_cast<size_t>(
            LimitSkinIndex(skinConfigData.IndexSkin(), preset.m_skinTones.size()))];
        const platform::Vector2 hair = preset.m_hairBeardTones[static_cast<size_t>(
            LimitSkinIndex(skinConfigData.IndexHairBear(), preset.m_hairBeardTones.size()))];
        material.SetVector(ids.uvyRamp1, platform::Vector4(skin.x, skin.y, hair.x, hair.y));
    }
    if (!preset.m_skinConfigs.empty()) {
        // The first colour mask is not one the shader reads.
        const NPCSkinConfig& clothing = preset.m_skinConfigs[static_cast<size_t>(
            LimitSkinIndex(skinConfigData.IndexClothing(), preset.m_skinConfigs.size()))];
        material.SetVector(ids.uvyRamp2, clothing.colorsMask2);
        material.SetVector(ids.uvyRamp3, clothing.colorsMask3);
        material.SetVector(ids.uvyRamp4, clothing.colorsMask4);
    }
    if (!preset.m_blendShapeConfigs.empty()) {
        const BlendShapeConfig& shapes = preset.m_blendShapeConfigs[static_cast<size_t>(
            LimitSkinIndex(skinConfigData.IndexBlendShape(), preset.m_blendShapeConfigs.size()))];
        // The position in the set is the mesh's blend-shape index. Shapes past the end of the set
        // are not written and keep the weight they had.
        for (size_t i = 0; i < shapes.m_blendShapes.size(); ++i)
            skinnedMeshRenderer.SetBlendShapeWeight(static_cast<int>(i), shapes.m_blendShapes[i]);
    }
    // The scale goes on the parent, so whatever else hangs below that parent is scaled with the
    // mesh. It is set, not multiplied, so applying a look twice gives the same size.
    platform::Transform* parent = skinnedMeshRenderer.transform()->parent();
    if (!preset.m_scales.empty() && parent != nullptr) {
        const float scale = preset.m_scales[static_cast<size_t>(
            LimitSkinIndex(skinConfigData.ScaleIndex(), preset.m_scales.size()))];
        parent->SetLocalScale(platform::Vector3(scale, scale, scale));
    }
}

// The rolled look is not kept or returned. A caller that must show it again has to roll it with
// GetRandomSkinConfigData and pass it to ApplySkin itself.
void NPCSurvivorSkinConfigsSO::ApplyRandomSkinConfig(
    platform::SkinnedMeshRenderer& skinnedMeshRenderer) const {
    ApplySkin(skinnedMeshRenderer, GetRandomSkinConfigData());
}

}  // namespace game
