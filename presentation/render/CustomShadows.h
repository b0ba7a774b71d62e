// The soft moving shadows of tree canopies and clouds on the ground: an
// orthographic camera looks along the sun at the ground in front of the
// view and renders the shadow casters into its own texture; receiving
// shaders project world positions through "_CustomShadowMatrix" into
// "_CustomShadowMap" while the keyword "_CUSTOM_SHADOWS" is on. The terrain
// skin decides whether it is wanted and how strong; the commander view and
// menus switch it off.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Texture;
class Transform;
}  // namespace platform

namespace game {

class CustomShadows : public platform::Component {
public:
    static constexpr const char* KEYWORD = "_CUSTOM_SHADOWS";
    static constexpr const char* MATRIX_PROPERTY = "_CustomShadowMatrix";
    static constexpr const char* MAP_PROPERTY = "_CustomShadowMap";
    static constexpr const char* STRENGTH_PROPERTY = "_CustomShadowStrength";

    // The global switch, on at start: while it is off no canopy shadows are
    // drawn, but each component keeps whether it is wanted and comes back on
    // its own once the switch is on again (the commander view's toggle).
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool enabled) { s_enabled = enabled; }

    // Stores the wanted state and switches the own camera and the keyword
    // with it; switched off, the white texture stands in for the map.
    void SetActive(bool state);
    void SetStrength(float strength) { m_strength = strength; }
    float Strength() const { return m_strength; }
    // The own camera exists and is enabled.
    bool IsActive() const;
    // What the terrain skin and the menus asked for last.
    bool IsWanted() const { return m_isEnabled; }
    // The game camera, a light, the own camera and its target texture were
    // all found; retried each frame until they are.
    bool IsSetup() const { return m_isSetup; }

    // Scene settings; the transforms are not owned.
    void SetTempTarget(platform::Transform* target) { m_tempTarget = target; }
    void SetLightTransform(platform::Transform* light) { m_lightTr = light; }
    void SetForceFollow(platform::Transform* target) { m_forceFollow = target; }
    void SetWhite(std::shared_ptr<platform::Texture> white) { m_white = std::move(white); }
    platform::Vector3 m_offset;
    float m_dist = 15.0f;
    float m_orthographicSize = 15.0f;
    float m_farClip = 30.0f;

    void OnEnable() override;
    void Start() override;
    // After the other per-frame work, so the game camera has moved.
    void LateUpdate() override;
    // Fields, all optional: "m_offset", "m_dist", "m_orthographicSize",
    // "m_farClip", "m_strength", "m_white" (a texture's name).
    void Deserialize(platform::JsonReader& reader) override;

    // Back to the start-up value; Engine::Reset runs it for each new run.
    static void Reset() { s_enabled = true; }

private:
    platform::Camera* OwnCamera();
    bool Setup();
    // The camera and the keyword only; the wanted state stays.
    void Switch(bool on);
    // The forced target, else what the game camera's live virtual camera
    // follows unless that is the fallback; null for none.
    platform::Transform* FollowTarget() const;

    platform::Ref<platform::Transform> m_tempTarget;
    platform::Ref<platform::Transform> m_lightTr;
    platform::Ref<platform::Transform> m_forceFollow;
    std::shared_ptr<platform::Texture> m_white;
    float m_strength = 0.975f;
    platform::Ref<platform::Transform> m_mainLight;
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::Camera> m_mainCamera;
    bool m_isSetup = false;
    bool m_isEnabled = false;
    bool m_isPlaying = false;

    static inline bool s_enabled = true;
};

// Keeps the canopy shadows' keyword off in a scene that must not use them.
class DisableCustomShadows : public platform::Component {
public:
    void Update() override;
};

}  // namespace game
