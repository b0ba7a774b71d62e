// The scene's planar reflection, on the main camera: the reflection's set-up
// and the reflective surfaces in view, whose mean height the mirror plane
// follows. The planar-reflection feature reads it for every camera.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

class PlanarReflectionSettings : public platform::Component {
public:
    // Time constant of the plane's approach to a new height, in seconds.
    static constexpr float BLEND_TIME = 0.5f;
    // Layers 0, 1, 10, 11 and 19.
    static constexpr int DEFAULT_LAYER_MASK = 527363;

    // The first settings enabled, or null.
    static PlanarReflectionSettings* Instance() { return s_instance.Get(); }

    // Adds a reflective object once; a null object is ignored.
    void Register(platform::GameObject* obj);
    // Removes a listed object; a null object is ignored.
    void Deregister(platform::GameObject* obj);

    platform::Color SkyColor() const { return m_skyColor; }
    void SetSkyColor(platform::Color color) { m_skyColor = color; }
    int LayerMask() const { return m_layerMask; }
    void SetLayerMask(int mask) { m_layerMask = mask; }
    int Resolution() const { return m_resolution; }
    void SetResolution(int width) { m_resolution = width; }
    // The mirror plane's height; level scripts move it too.
    float Offset() const { return m_offset; }
    void SetOffset(float offset) { m_offset = offset; }
    bool CullingRequired() const { return m_cullRequired; }
    void SetCullingRequired(bool required) { m_cullRequired = required; }
    bool GlInvert() const { return m_glInvert; }
    int Count() const { return static_cast<int>(m_reflectors.size()); }
    // Enabled, with a registered object, and planar reflections allowed by
    // the quality level.
    bool IsActive() const;
    void SetIsActive(bool active) { SetEnabled(active); }
    // The height the plane is approaching, and whether it is.
    float TargetOffset() const { return m_targetOffset; }
    bool IsBlending() const { return m_blend; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Fields "m_skyColor", "m_layerMask", "m_resolution", "m_offset",
    // "m_cullRequired", "m_glInvert", "m_autoOffset", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    platform::Color m_skyColor = platform::Color(0.27f, 0.27f, 0.27f, 1.0f);
    int m_layerMask = DEFAULT_LAYER_MASK;
    int m_resolution = 1000;
    float m_offset = 0.0f;
    bool m_cullRequired = false;
    bool m_glInvert = true;
    bool m_autoOffset = true;

private:
    // Aims the plane at the mean height of the listed objects that still
    // exist: at once when close, else through an approach.
    void RefreshOffset();

    std::vector<platform::Ref<platform::GameObject>> m_reflectors;
    bool m_isSetup = false;
    float m_targetOffset = 0.0f;
    bool m_blend = false;

    static inline platform::Ref<PlanarReflectionSettings> s_instance;
};

}  // namespace game
