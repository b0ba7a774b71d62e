/*
 * Each pixel's position spells out its own colour: red grows with x inside a slice, green falls as
 * y grows.
 */
#include "devtools/trials/TestCreateLUT.h"

#include "platform/math/Color.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TestCreateLUT);

void TestCreateLUT::Bake() {
    if (m_texture == nullptr)
        return;
    const int n = m_texture->height();
    // A one-pixel table has one colour: black.
    const float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // With n = 16, r = 15, g = 0, b = 2 lands at x 47, y 15.
                m_texture->SetPixel(r + b * n, n - 1 - g,
                                    platform::Color(r * step, g * step, b * step, 1.0f));
            }
        }
    }
}

}  // namespace game
