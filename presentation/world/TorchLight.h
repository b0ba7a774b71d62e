// The survivor's torch: a spot light with a visible cone, on or off by the
// terrain skin's torch switch, the quality level and the rule of the building
// the survivor stands in. The local player's torch also publishes its place,
// direction, attenuation and colour to the shaders, so that materials can
// light themselves with it cheaply.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Light;
class Renderer;
}  // namespace platform

namespace game {

enum class QualityEnum : int32_t;

class TorchLight : public platform::Component {
public:
    // None follows the skin; ForceOffQuality is on only at the top level.
    enum class State : int32_t { None = 0, ForceOn = 1, ForceOff = 2, ForceOffQuality = 3 };
    // Above this level minus one (Ultra) a ForceOffQuality torch may light.
    static constexpr int QUALITY_THRESHOLD = 20;

    // Set by the building the survivor stands in; None outside.
    State OverrideState() const { return m_overrideState; }
    void SetOverrideState(State state) { m_overrideState = state; }
    // Set by the survivor's set-up: only the local player's torch publishes
    // shader values.
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    void SetIsLocalPlayer(bool value) { m_isLocalPlayer = value; }

    // Whether the torch is lit, as last switched.
    bool IsEnabled() const { return m_isEnabled; }
    // Whether the torch should be lit in this state at this level.
    static bool WantedState(State state, bool skinTorchOn, QualityEnum level);

    void Start() override;
    void FixedUpdate() override;
    // Fields, all optional: "m_lightConePath" (the cone's object below the
    // torch), "m_playerLightDay", "m_playerLightNight", "m_burnOutProtection",
    // "m_falloffRate", "m_columnToPoint", "m_yOffset", "m_rangeCutoff".
    void Deserialize(platform::JsonReader& reader) override;

    // The cone; null when it has none.
    void SetLightCone(platform::Renderer* cone);

private:
    platform::Ref<platform::Renderer> m_lightCone;
    std::string m_lightConePath;
    platform::Color m_playerLightDay = platform::Color::white();
    platform::Color m_playerLightNight = platform::Color::white();
    float m_burnOutProtection = 6.0f;
    float m_falloffRate = 0.25f;
    float m_columnToPoint = 0.15f;
    float m_yOffset = 3.5f;
    float m_rangeCutoff = 0.0f;
    platform::Ref<platform::Light> m_light;
    bool m_hasLight = false;
    bool m_isEnabled = false;
    platform::Vector4 m_torchPos;
    platform::Vector4 m_torchDir;
    platform::Vector4 m_torchAtten;
    State m_overrideState = State::None;
    bool m_isLocalPlayer = false;
};

}  // namespace game
