// Turns the flash value that the storm cinematic animates into the global
// storm value the shaders read ("_StormData", flash intensity first).
#pragma once

#include "platform/object/Component.h"

namespace game {

class LightningFlashEffect : public platform::Component {
public:
    static int STORM_DATA();

    // Animated by the cinematic.
    float m_flash = 0.0f;
    float m_gain = 15.0f;

    // Writes the current m_flash (not the argument): (flash - 0.5) x gain
    // above 0.5, else 0, into the first component; the others stay.
    void SetFlash(float value);

    // "m_flash", "m_gain" (optional).
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    // Writes only when the value moved by more than 0.001.
    void Update() override;

private:
    float m_lastFlashAmount = 0.0f;
};

}  // namespace game
