// A volume texture: width x height x depth texels that shaders sample in
// three dimensions (noise volumes baked by the developer tools). Headless,
// the texels live here; Apply hands them to the graphics card, which here
// only counts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// How a texture stores its texels: four 8-bit channels, or only an 8-bit
// alpha (the other channels read as 0).
enum class TextureFormat { RGBA32, Alpha8 };

class Texture3D {
public:
    // Sides below 1 are raised to 1. Every texel starts transparent black.
    Texture3D(int width, int height, int depth, TextureFormat format, bool mipChain);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depth; }
    TextureFormat format() const { return m_format; }
    // 1 without a mip chain; the chain itself is not kept headless.
    int mipmapCount() const { return m_mipmapCount; }

    // x fastest, then y, then z: texel (x, y, z) is at x + width * (y +
    // height * z). Channels are clamped to [0, 1] and stored as bytes
    // (rounded); a list of the wrong length is refused.
    bool SetPixels(const std::vector<Color>& colors);
    // Outside the volume: clamped to its edge.
    Color32 GetPixel32(int x, int y, int z) const;
    // Hands the texels to the graphics card.
    void Apply() { ++m_applyCount; }
    int applyCount() const { return m_applyCount; }

private:
    int m_width;
    int m_height;
    int m_depth;
    TextureFormat m_format;
    int m_mipmapCount;
    std::vector<Color32> m_texels;
    int m_applyCount = 0;
};

}  // namespace platform
