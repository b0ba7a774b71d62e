// The looks a zombie kind may take: visual presets of blend-shape weight
// sets, blood pattern, skin-colour ramp position and size, from which every
// zombie draws its own, seeded by its server id.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"

namespace platform {
class JsonReader;
}

namespace game {

// The quarter of the two-by-two blood atlas a zombie wears.
enum class ZombieBloodIndex : int32_t {
    Index0 = 0,
    Index1 = 1,
    Index2 = 2,
    Index3 = 3,
};

inline constexpr std::pair<std::string_view, ZombieBloodIndex> kZombieBloodIndexNames[] = {
    {"Index0", ZombieBloodIndex::Index0},
    {"Index1", ZombieBloodIndex::Index1},
    {"Index2", ZombieBloodIndex::Index2},
    {"Index3", ZombieBloodIndex::Index3},
};
constexpr std::span<const std::pair<std::string_view, ZombieBloodIndex>> EnumNames(
    ZombieBloodIndex) {
    return kZombieBloodIndexNames;
}

// One weight per blend shape of the mesh, in the mesh's order.
struct BlendShapeConfig {
    std::vector<float> blendShapes;

    // "blendShapes" (required). True when it read cleanly.
    bool Deserialize(platform::JsonReader& reader);
};

struct VisualPreset {
    std::vector<BlendShapeConfig> blendShapeConfigs;
    // Draw blood pattern and colour-ramp position at random; else the fixed ones.
    bool useRandomColors = true;
    ZombieBloodIndex bloodIndex = ZombieBloodIndex::Index0;
    platform::Vector2 colorRampUV;
    float minScale = 0.9f;
    float maxScale = 1.1f;

    // Every field optional: "blendShapeConfigs", "useRandomColors",
    // "bloodIndex" (a ZombieBloodIndex name), "colorRampUV" ([u, v]),
    // "minScale", "maxScale" (not below minScale). True when it read cleanly.
    bool Deserialize(platform::JsonReader& reader);
};

class ZombieVisualPresetSO : public platform::ScriptableObject {
public:
    const std::vector<VisualPreset>& VisualPresets() const { return m_visualPresets; }
    void SetVisualPresets(std::vector<VisualPreset> presets) {
        m_visualPresets = std::move(presets);
    }

    // "m_visualPresets": a list of presets; a broken one is reported and left out.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<VisualPreset> m_visualPresets;
};

}  // namespace game
