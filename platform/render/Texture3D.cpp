/*
 * Holds a volume's texels as bytes in one flat array, converting float colours on the way in
 * through ToByte. The format is applied when texels are stored, so GetPixel32 needs no case for
 * it.
 */
#include "platform/render/Texture3D.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::uint8_t ToByte(float channel) {
    // NaN passes through std::clamp unchanged and has no defined rounding, so it is caught first.
    if (std::isnan(channel))
        return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture3D::Texture3D(int width, int height, int depth, TextureFormat format, bool mipChain)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_depth(std::max(depth, 1)),
      m_format(format),
      m_mipmapCount(1),
      m_texels(static_cast<size_t>(m_width) * m_height * m_depth, Color32(0, 0, 0, 0)) {
    if (mipChain) {
        // The longest side sets the count: 64 gives log2 = 6, plus level 0 itself makes 7.
        const int largest = std::max({m_width, m_height, m_depth});
        m_mipmapCount = static_cast<int>(std::floor(std::log2(largest))) + 1;
    }
}

bool Texture3D::SetPixels(const std::vector<Color>& colors) {
    // The length is checked before any write, so a refused list leaves the volume untouched.
    if (colors.size() != m_texels.size())
        return false;
    for (size_t i = 0; i < colors.size(); ++i) {
        const Color& c = colors[i];
        if (m_format == TextureFormat::Alpha8)
            m_texels[i] = Color32(0, 0, 0, ToByte(c.a));
        else
            m_texels[i] = Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }
    return true;
}

Color32 Texture3D::GetPixel32(int x, int y, int z) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    z = std::clamp(z, 0, m_depth - 1);
    // In a 2 x 3 x 4 volume, (1, 2, 3) is 1 + 2 * (2 + 3 * 3) = 23, the last texel.
    return m_texels[static_cast<size_t>(x) +
                    static_cast<size_t>(m_width) *
                        (static_cast<size_t>(y) + static_cast<size_t>(m_height) * z)];
}

}  // namespace platform
