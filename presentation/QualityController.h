// The device's quality class, as far as layout cares: whether the screen is
// physically large enough (a tablet) for controls to be drawn smaller.
#pragma once

namespace game {

// TODO: the quality levels and their switching; only the screen class is
// here so far.
class QualityController {
public:
    // The diagonal in inches is at least LARGE_SCREEN_INCHES. A reported
    // density above 1000 or below 25 dpi is not trusted and read as 150.
    static bool IsLargeScreenDevice();

    static constexpr float LARGE_SCREEN_INCHES = 7.8f;
};

}  // namespace game
