/*
 * Paints a zombie from a list of presets: a seed chooses the preset, then the blend shapes,
 * colours and scale follow from the same random stream and go to the renderer, its material and
 * its parent transform. Renderers that aren't skinned get the material values only. The order of
 * the draws is part of the result, so adding, removing or swapping one changes what a given seed
 * yields. Callers share one instance, which is registered on Awake or found on demand.
 */
#include "creatures/ZombieVisualAspectConfigurator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace game {

using platform::Vector2;
using platform::Vector4;

REGISTER_COMPONENT(ZombieVisualAspectConfigurator);

namespace {

constexpr const char* CANT_CONFIGURE = "[ERROR] Can't configure zombie visually";

// A draw in [0, 1): the stream's value includes 1, which would put the ramp
// position on the edge of its half of the ramp.
float DrawBelowOne() {
    return std::min(platform::Random::value(), std::nextafter(1.0f, 0.0f));
}

}  // namespace

// The search lets a caller ask before the configurator's Awake has run. A find is cached but a
// miss isn't, so a scene without a configurator is searched again on each call.
ZombieVisualAspectConfigurator* ZombieVisualAspectConfigurator::Instance() {
    if (ZombieVisualAspectConfigurator* registered = m_instance.Get())
        return registered;
    for (platform::GameObject* root :
         platform::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (auto* found = root->GetComponentInChildren<ZombieVisualAspectConfigurator>(true)) {
            m_instance = found;
            return found;
        }
    }
    return nullptr;
}

// The first one registered keeps the place; a later one doesn't replace it.
void ZombieVisualAspectConfigurator::Awake() {
    if (!m_instance)
        m_instance = this;
}

// Only the registered instance clears the reference, so destroying a duplicate leaves the one in
// use.
void ZombieVisualAspectConfigurator::OnDestroy() {
    if (m_instance.Get() == this)
        m_instance.Reset();
}

void ZombieVisualAspectConfigurator::ConfigureZombie(platform::Renderer* renderer,
                                                     const ZombieVisualPresetSO* presets,
                                                     int32_t randomSeed) {
    if (renderer == nullptr || presets == nullptr || presets->VisualPresets().empty()) {
        platform::Debug::LogError(CANT_CONFIGURE);
        return;
    }
    // The scope lasts until the end of this method, so the draws made inside the call below come
    // from this seed too.
    const platform::Random::ScopedSeed seeded(randomSeed);
    const std::vector<VisualPreset>& list = presets->VisualPresets();
    const int chosen = platform::Random::Range(0, static_cast<int>(list.size()));
    ConfigureZombieWithSpecificConfig(renderer, &list[chosen]);
}

// Called directly, it draws from the random stream as it stands, so the result repeats only if the
// caller has seeded it.
void ZombieVisualAspectConfigurator::ConfigureZombieWithSpecificConfig(platform::Renderer* renderer,
                                                                       const VisualPreset* preset) {
    if (renderer == nullptr || preset == nullptr) {
        platform::Debug::LogError(CANT_CONFIGURE);
        return;
    }
    auto* skinned = dynamic_cast<platform::SkinnedMeshRenderer*>(renderer);
    if (skinned == nullptr) {
        const auto [uv, blood] = GetColorUVs(*preset);
        ApplyZombieVisualConfig(*renderer, blood, uv);
        return;
    }
    std::span<const float> weights;
    if (!preset->blendShapeConfigs.empty()) {
        const int chosen =
            platform::Random::Range(0, static_cast<int>(preset->blendShapeConfigs.size()));
        weights = preset->blendShapeConfigs[chosen].blendShapes;
    }
    // The counts must match exactly. A preset without blend shape configs has no weights and fits
    // only a mesh with no shapes, or a renderer with no mesh. On a mismatch nothing is applied,
    // neither colours nor scale.
    const int meshShapes = skinned->sharedMesh() ? skinned->sharedMesh()->blendShapeCount() : 0;
    if (meshShapes != static_cast<int>(weights.size())) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] You are trying to apply a zombie visual preset ({0})with different "
            "blenshapes that the mesh ({1}).",
            weights.size(), renderer->name()));
        return;
    }
    const auto [uv, blood] = GetColorUVs(*preset);
    const float scale = platform::Random::Range(preset->minScale, preset->maxScale);
    ApplyZombieVisualConfig(*skinned, weights, blood, uv, scale);
}

std::pair<Vector2, ZombieBloodIndex> ZombieVisualAspectConfigurator::GetColorUVs(
    const VisualPreset& preset) {
    // Fixed colours take no draw, so the scale drawn afterwards uses an earlier value of the
    // stream than it would with random colours.
    if (!preset.useRandomColors)
        return {preset.colorRampUV, preset.bloodIndex};
    const auto blood = static_cast<ZombieBloodIndex>(platform::Random::Range(0, 4));
    // Separate statements fix which draw goes to u and which to v; as arguments of one call their
    // order would be unspecified. Draws of 0.5 and 0.5 give u = 0.25 and v = 0.75.
    const float u = DrawBelowOne() * 0.5f;
    const float v = DrawBelowOne() * 0.5f + 0.5f;
    return {Vector2(u, v), blood};
}

void ZombieVisualAspectConfigurator::ApplyZombieVisualConfig(
    platform::SkinnedMeshRenderer& renderer, std::span<const float> blendShapes,
    ZombieBloodIndex bloodIndex, const Vector2& uv, float scale) {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        renderer.SetBlendShapeWeight(static_cast<int>(i), blendShapes[i]);
    ApplyZombieVisualConfig(static_cast<platform::Renderer&>(renderer), bloodIndex, uv);
    // The size goes to the parent, replacing its local scale; a renderer without a parent keeps
    // its size.
    if (platform::Transform* parent = renderer.transform()->parent())
        parent->SetLocalScale(platform::Vector3(scale, scale, scale));
}

void ZombieVisualAspectConfigurator::ApplyZombieVisualConfig(platform::Renderer& renderer,
                                                             ZombieBloodIndex bloodIndex,
                                                             const Vector2& uv) {
    renderer.material().SetVector(BLOOD_UV_AND_RANDOM_SKIN,
                                  SetBloodTextureOffsetsAndRamp(bloodIndex, uv));
}

// Packs both pairs into one vector, the blood offset in x and y, the ramp position in z and w.
// Index3 with (0.25, 0.75) gives (0.5, 0.5, 0.25, 0.75).
Vector4 ZombieVisualAspectConfigurator::SetBloodTextureOffsetsAndRamp(ZombieBloodIndex bloodIndex,
                                                                      const Vector2& uv) {
    Vector2 offset;
    switch (bloodIndex) {
        case ZombieBloodIndex::Index1:
            offset = Vector2(0.5f, 0.0f);
            break;
        case ZombieBloodIndex::Index2:
            offset = Vector2(0.0f, 0.5f);
            break;
        case ZombieBloodIndex::Index3:
            offset = Vector2(0.5f, 0.5f);
            break;
        default:
            break;
    }
    return Vector4(offset.x, offset.y, uv.x, uv.y);
}

}  // namespace game
