#include "presentation/QualityController.h"

#include <cmath>

#include "platform/ui/Screen.h"

namespace game {

bool QualityController::IsLargeScreenDevice() {
    float dpi = platform::Screen::dpi();
    if (!(dpi >= 25.0f && dpi <= 1000.0f))
        dpi = 150.0f;
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    return std::sqrt(width * width + height * height) / dpi >= LARGE_SCREEN_INCHES;
}

}  // namespace game
