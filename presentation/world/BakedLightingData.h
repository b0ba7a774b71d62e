// What a building's offline bake stores about it besides its textures and
// probes: the probe grid's settings, one record per renderer (its lightmap
// scale and offset, interior or not, baked or not) and per light (its baked
// state), and the markers the bake reads off the building's objects.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace platform {
class JsonReader;
}

namespace game {

// The largest sizes the bake may give a building's textures.
enum class TextureSizeEnum {
    _32 = 32,
    _64 = 64,
    _128 = 128,
    _256 = 256,
    _512 = 512,
    _1024 = 1024,
    _2048 = 2048,
    _4096 = 4096,
    _8192 = 8192
};

// The probe grid of a building: nX by nZ points over its interior. The
// placement fields only steer the bake.
struct LightProbeGridSettings {
    int nX = 10;
    int nZ = 5;
    platform::Vector3 offset;
    platform::Vector3 scale = platform::Vector3(1.0f, 1.0f, 1.0f);
    float height = 1.0f;
    bool gizmosOn = false;

    // Everything but gizmosOn, an editor switch.
    void CopyTo(LightProbeGridSettings& other) const;
    // All fields optional.
    bool Deserialize(platform::JsonReader& reader);
};

// Its subtree counts as the building's interior: darker under the roof.
class MarkAsInterior : public platform::Component {};
// Its renderer keeps its own materials: the building's bake is not written
// into them.
class MarkAsDoNotBake : public platform::Component {};
// The light on its object keeps its real-time shadows in the game.
class EnableRealtimeShadowsForLight : public platform::Component {};

struct RendererDataMap {
    RendererDataMap() = default;
    // Takes the renderer's lightmap scale and offset and shadow mode as they
    // are now, and its markers.
    explicit RendererDataMap(platform::Renderer* renderer);

    // Re-reads the markers; nothing once the renderer is gone.
    void UpdateMarkAsInteriorAndNotBake();
    // "m_lightmapST" required; "m_isInterior", "m_isBaked", "m_shadowMode"
    // ("Off", "On", "TwoSided", "ShadowsOnly") optional. The renderer is the
    // building's to resolve.
    bool Deserialize(platform::JsonReader& reader);

    platform::Ref<platform::Renderer> m_renderer;
    platform::Vector4 m_lightmapST = platform::Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    bool m_isInterior = false;
    bool m_isBaked = true;
    platform::ShadowCastingMode m_shadowMode = platform::ShadowCastingMode::On;
};

struct LightDataMap {
    // The layers a building's light may still light in the game: 0, 3, 4, 6,
    // 7, 8, 14, 15, 16, 20 and 23.
    static constexpr int LIGHT_LAYERS = (1 << 0) | (1 << 3) | (1 << 4) | (1 << 6) | (1 << 7) |
                                        (1 << 8) | (1 << 14) | (1 << 15) | (1 << 16) | (1 << 20) |
                                        (1 << 23);

    LightDataMap() = default;
    // Takes the light's state and baking output as they are now (a light
    // baked entirely is for baking only), then narrows its layers.
    explicit LightDataMap(platform::Light* light);

    // Gives the light its recorded baking output and narrows its layers;
    // in the game it also loses its shadows (unless marked to keep them)
    // and is enabled only when it was, and not for baking only. Nothing once
    // the light is gone.
    void Apply();
    // Every field optional but the light, which the building resolves.
    bool Deserialize(platform::JsonReader& reader);

    platform::Ref<platform::Light> m_light;
    bool m_isEnabled = true;
    bool m_isActive = true;
    bool m_isBaked = false;
    int m_probeLightIndex = -1;
    int m_occMaskChannel = -1;
    bool m_isBakedMode = false;
};

}  // namespace game
