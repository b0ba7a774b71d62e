// The look asset of the city survivors: visual presets, each with clothing
// colour sets, skin and hair tones, blend-shape sets and scales. Draws a
// random look and dresses a skinned mesh with a look.
#pragma once

#include <vector>

#include "city_survivors/SkinConfigData.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

class NPCSurvivorSkinConfigsSO : public platform::ScriptableObject {
public:
    // One clothing colour set: the four colour masks of the survivor shader.
    struct NPCSkinConfig {
        platform::Vector4 colorsMask1{0.0f, 0.5f, 0.0f, 0.5f};
        platform::Vector4 colorsMask2{0.0f, 0.5f, 0.0f, 0.5f};
        platform::Vector4 colorsMask3{0.0f, 0.5f, 0.0f, 0.5f};
        platform::Vector4 colorsMask4{0.0f, 0.5f, 0.0f, 0.5f};

        bool Deserialize(platform::JsonReader& reader);
    };

    // Blend-shape weights by the mesh's blend-shape index.
    struct BlendShapeConfig {
        std::vector<float> m_blendShapes;

        bool Deserialize(platform::JsonReader& reader);
    };

    struct VisualPreset {
        std::vector<NPCSkinConfig> m_skinConfigs;
        std::vector<platform::Vector2> m_skinTones;
        std::vector<platform::Vector2> m_hairBeardTones;
        std::vector<BlendShapeConfig> m_blendShapeConfigs;
        std::vector<float> m_scales;

        bool Deserialize(platform::JsonReader& reader);
    };

    // "m_visualPresets": the presets; every list of a preset may be empty.
    void Deserialize(platform::JsonReader& reader) override;

    const std::vector<VisualPreset>& VisualPresets() const { return m_visualPresets; }
    void SetVisualPresets(std::vector<VisualPreset> presets) {
        m_visualPresets = std::move(presets);
    }

    // Six draws from the game's random stream, in this order: preset, then
    // within it clothing, skin, hair and beard, blend shape, scale. An empty
    // list gives index 0 and draws nothing.
    SkinConfigData GetRandomSkinConfigData() const;
    // Indices past either end of their list are limited to it. Sets the four
    // shader vectors on the renderer's own material, the chosen blend-shape
    // weights and the scale of the renderer's parent. A preset list that is
    // empty leaves its part of the look as it was.
    void ApplySkin(platform::SkinnedMeshRenderer& skinnedMeshRenderer,
                   const SkinConfigData& skinConfigData) const;
    void ApplyRandomSkinConfig(platform::SkinnedMeshRenderer& skinnedMeshRenderer) const;

private:
    std::vector<VisualPreset> m_visualPresets;
};

}  // namespace game
