// Rain sheets that follow the player while it rains: they fade in when the
// storm starts, fade out two and a half times slower when it ends, then
// switch their renderers off; their textures drift with the camera's motion
// and they soften close to the player.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"

namespace game {

class RainSheet : public platform::Component {
public:
    static constexpr const char* TINT = "_Tint";
    static constexpr const char* SOFT_FACTOR = "_SoftFactor";

    void SetPlayer(platform::Transform* target) { m_target = target; }
    // Call before the sheet starts.
    void SetRenderers(std::vector<platform::Ref<platform::Renderer>> renderers) {
        m_renderers = std::move(renderers);
    }
    void SetAlwaysOn(bool alwaysOn) { m_alwaysOn = alwaysOn; }
    float AlphaFac() const { return m_alphaFac; }
    bool MeshesActive() const { return m_meshesActive; }

    // "m_renderers" (paths below this object), "m_dispSpeed", "m_fadeTime",
    // "m_alwaysOn".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void LateUpdate() override;

private:
    void SetRenderersEnabled(bool enabled);

    std::vector<platform::Ref<platform::Renderer>> m_renderers;
    std::vector<std::string> m_rendererPaths;
    platform::Vector2 m_dispSpeed;
    float m_fadeTime = 1.0f;
    bool m_alwaysOn = false;
    platform::Ref<platform::Transform> m_target;
    platform::Ref<platform::Transform> m_cameraTransform;
    platform::Vector3 m_lastPosition;
    std::vector<platform::Color> m_colors;
    std::vector<float> m_softFacs;
    bool m_isSetup = false;
    bool m_meshesActive = false;
    float m_alphaFac = 0.0f;
    float m_dist = 0.0f;
};

}  // namespace game
