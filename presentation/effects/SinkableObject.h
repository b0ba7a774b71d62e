// An object that can sink into the ground and take the ground's colour: its
// materials learn how far it is sunk below the ground line ("_Scale") and
// the tint it blends to ("_Tint").
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

class SinkableObject : public platform::Component {
public:
    static constexpr const char* SCALE = "_Scale";
    static constexpr const char* TINT = "_Tint";

    float GroundHeight() const { return m_threshold; }
    const std::vector<platform::Ref<platform::Renderer>>& Renderers() const { return m_renderers; }
    platform::Color Tint() const { return m_groundTint; }
    // Starts a change towards the tint.
    void SetTint(const platform::Color& tint);
    float TargetHeight() const { return m_targetHeight; }
    // Starts a change of height towards the target.
    void SetTargetHeight(float height);
    // Up to 0 when the target is below −0.1, else down to −0.9.
    void ToggleSink();
    float Fac() const { return m_fac; }

    // "m_groundTint", "m_tintChangeTime", "m_heightChangeTime",
    // "m_threshold", "m_intensity", "m_updateTint".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    platform::Color m_groundTint{67.0f / 255.0f, 75.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    float m_tintChangeTime = 0.25f;
    float m_heightChangeTime = 1.5f;
    float m_threshold = -0.01f;
    float m_intensity = 10.0f;
    bool m_updateTint = true;
    std::vector<platform::Ref<platform::Renderer>> m_renderers;
    platform::Color m_targetTint;
    float m_fac = 0.0f;
    float m_tintChangedAt = 0.0f;
    float m_targetHeight = 0.0f;
    float m_heightChangedAt = 0.0f;
    bool m_changeHeight = false;
};

}  // namespace game
