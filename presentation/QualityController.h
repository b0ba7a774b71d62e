// The device's graphics quality level, and its quality class as far as
// layout cares: whether the screen is physically large enough (a tablet) for
// controls to be drawn smaller.
#pragma once

#include <cstdint>

namespace game {

enum class QualityEnum : int32_t {
    VeryLow = 2,
    Low = 3,
    Medium = 5,
    High = 8,
    VeryHigh = 9,
    Ultra = 20,
};

// TODO: the maximum quality, SetQualityLevel with its stored settings, and
// the frame rate and battery saving that LoadCustomSettings switches.
class QualityController {
public:
    // Applies the level; it is the current one from then on.
    static void LoadCustomSettings(QualityEnum quality) { s_currentQualityLevel = quality; }
    static QualityEnum CurrentQualityLevel() { return s_currentQualityLevel; }

    // The diagonal in inches is at least LARGE_SCREEN_INCHES. A reported
    // density above 1000 or below 25 dpi is not trusted and read as 150.
    static bool IsLargeScreenDevice();

    static constexpr float LARGE_SCREEN_INCHES = 7.8f;

private:
    static inline QualityEnum s_currentQualityLevel = QualityEnum::High;
};

}  // namespace game
