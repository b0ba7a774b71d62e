// The frame rate the engine aims for, from the player's choice of a high
// frame rate and from the battery saver: 60 frames a second without waiting
// for the vertical blank, or 30 waiting for two.
#pragma once

#include <string_view>

#include "platform/object/Component.h"

namespace platform {
class JsonReader;
}

namespace game {

class FPSController : public platform::Component {
public:
    static constexpr std::string_view FPS_KEY = "HIGH_FPS";
    static constexpr int HIGH_FRAME_RATE = 60;
    static constexpr int LOW_FRAME_RATE = 30;
    static constexpr int LOW_VSYNC_COUNT = 2;

    // The choice in force. A different value is applied and stored under
    // "HIGH_FPS"; the same value changes nothing.
    static bool IsHighFrameRate() { return s_isHighFrameRate; }
    static void SetIsHighFrameRate(bool value);
    // High only while battery saving is not enabled.
    static void RefreshFrameRate();

    // The start-up choice, high; Engine::Reset runs it for each new run.
    static void Reset() { s_isHighFrameRate = true; }

    // Takes the stored choice, or the authored one when none is stored.
    void Awake() override;
    // Field "m_highFrameRate", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_highFrameRate = true;

    static inline bool s_isHighFrameRate = true;
};

}  // namespace game
