// The scene's one painter of zombie looks: chooses a visual preset for a
// seed and writes it into a body renderer (blend-shape weights, the blood
// pattern and skin-ramp vector of its material, its size).
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "creatures/ZombieVisualPresetSO.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Renderer;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class ZombieVisualAspectConfigurator : public platform::Component {
public:
    // The material vector the zombie shader reads: blood atlas offset in x
    // and y, skin-colour ramp position in z and w.
    static constexpr const char* BLOOD_UV_AND_RANDOM_SKIN = "_BloodUVAndRandomSkin";

    // The registered configurator; without one, the first found in the
    // active scene is registered and returned; null when there is none.
    static ZombieVisualAspectConfigurator* Instance();

    // A preset chosen with the seed and applied; the shared random stream is
    // seeded for it and left as it was.
    void ConfigureZombie(platform::Renderer* renderer, const ZombieVisualPresetSO* presets,
                         int32_t randomSeed);
    // Applies one preset, drawing from the random stream as it stands.
    void ConfigureZombieWithSpecificConfig(platform::Renderer* renderer,
                                           const VisualPreset* preset);
    // (colour-ramp uv, blood pattern): drawn with random colours, else the preset's.
    static std::pair<platform::Vector2, ZombieBloodIndex> GetColorUVs(const VisualPreset& preset);
    // Blend shape i gets weight i, the material vector, the parent's uniform scale.
    static void ApplyZombieVisualConfig(platform::SkinnedMeshRenderer& renderer,
                                        std::span<const float> blendShapes,
                                        ZombieBloodIndex bloodIndex, const platform::Vector2& uv,
                                        float scale);
    // The material vector only.
    static void ApplyZombieVisualConfig(platform::Renderer& renderer, ZombieBloodIndex bloodIndex,
                                        const platform::Vector2& uv);
    // (x offset, y offset, u, v) of the pattern's atlas quarter.
    static platform::Vector4 SetBloodTextureOffsetsAndRamp(ZombieBloodIndex bloodIndex,
                                                           const platform::Vector2& uv);

    // Registers itself unless another is registered.
    void Awake() override;
    // Unregisters itself when it is the registered one.
    void OnDestroy() override;

private:
    static inline platform::Ref<ZombieVisualAspectConfigurator> m_instance;
};

}  // namespace game
