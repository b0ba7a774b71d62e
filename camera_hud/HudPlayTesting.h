// What the play tests do with the shipped HUD's controls, as a finger does:
// the thumb on the movement joystick and a press of the contextual button.
#pragma once

#include <gtest/gtest.h>

#include "camera_hud/PlayerUI.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Engine.h"
#include "presentation/BatterySavingMode.h"

namespace game::testing {

inline constexpr float kHudFrame = 0.02f;

// A level's game UI for the shipped HUD ("Game UI" template text): the HUD on
// the gameplay canvas, and the floating canvas that labels rise on.
inline constexpr const char* kHudGameUI = R"({ "name": "Game UI",
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Floating", "m_canvas": "Floating" },
        { "m_layerType": "Gameplay", "m_canvas": "Gameplay" } ],
      "m_gamePLayUis": [ "Gameplay/PlayerUI" ] },
    { "type": "WindowManager" } ],
  "children": [
    { "name": "Floating", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" },
                                         { "type": "FloatingUIManager" } ] },
    { "name": "Gameplay", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ],
      "children": [ { "template": "PlayerUI" } ] } ] })";

// The thumb on the HUD's movement joystick; (0, 0) lifts it.
inline void HoldJoystick(const PlayerUI& hud, float x, float y) {
    platform::GameObject* stick = hud.MovementJoystick();
    auto* touch = stick != nullptr ? stick->GetComponent<platform::TouchJoystick>() : nullptr;
    ASSERT_NE(touch, nullptr) << "the shipped HUD has its movement joystick";
    if (x == 0.0f && y == 0.0f)
        touch->Release();
    else
        touch->Touch(3, platform::Vector2(x, y));
}

// Walks with the joystick held until `done` holds or `maxFrames` pass, then
// lets go and lets the survivor settle; whether `done` came to hold.
template <class Condition>
bool WalkUntil(const PlayerUI& hud, float x, float y, Condition done, int maxFrames) {
    HoldJoystick(hud, x, y);
    const bool reached = platform::Engine::RunUntil(done, maxFrames, kHudFrame);
    HoldJoystick(hud, 0, 0);
    platform::Engine::RunFrames(2, kHudFrame);
    return reached;
}

// The HUD's contextual button, pressed and released.
inline void PressContextualButton(const PlayerUI& hud) {
    platform::Transform* found = hud.transform()->Find("ContextualActions/Contextual Button");
    ASSERT_NE(found, nullptr) << "the shipped HUD has its contextual button";
    auto* touch = found->GetComponent<platform::TouchButton>();
    ASSERT_NE(touch, nullptr);
    touch->Press(7);
    platform::Engine::RunFrames(2, kHudFrame);
    touch->Release();
    platform::Engine::RunFrames(1, kHudFrame);
}

// The device's battery as the battery saver reads it at its checks; a
// negative level is a device that reports none.
inline void SetDeviceBattery(float level, bool charging) {
    using platform::BatteryStatus;
    platform::DeviceInfo::SetBattery(level < 0.0f ? BatteryStatus::Unknown
                                     : charging   ? BatteryStatus::Charging
                                                  : BatteryStatus::Discharging,
                                     level);
    BatterySavingMode::ReadBattery();
}

}  // namespace game::testing
