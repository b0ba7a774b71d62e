// Textures as pixel buffers: a survivor's part textures and masks, and the
// render textures its atlas is drawn into. Headless, the pixels live here and
// every draw is done on them by the CPU.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// Eight bits per channel; the only format the game draws into.
enum class RenderTextureFormat { ARGB32 };

// How stored bytes relate to light: sRGB for albedo, linear for data such as
// normal maps. Mipmaps of an sRGB texture are averaged in linear light.
enum class ColorSpace { Linear, sRGB };

enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    // A width or height below 1 is raised to 1, so a texture always has a pixel.
    Texture(int width, int height, ColorSpace colorSpace = ColorSpace::sRGB);
    virtual ~Texture() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    RenderTextureFormat format() const { return RenderTextureFormat::ARGB32; }
    ColorSpace colorSpace() const { return m_colorSpace; }
    const std::string& name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode) { m_filterMode = mode; }

    // x to the right and y upwards from the bottom-left pixel, as texture
    // coordinates run. Coordinates outside the texture are clamped to its edge.
    Color32 GetPixel(int x, int y, int mipLevel = 0) const;
    // Outside the texture (or a missing level): nothing is written.
    void SetPixel(int x, int y, Color32 color);
    // Row by row from the bottom; a list of the wrong length is refused.
    bool SetPixels(const std::vector<Color32>& pixels);
    const std::vector<Color32>& GetPixels(int mipLevel = 0) const;
    void Fill(Color32 color);

    // Nearest pixel at texture coordinates (u, v) in [0, 1], clamped.
    Color32 SamplePoint(float u, float v) const;

    // Level 0 plus the levels built by GenerateMips; 1 until then.
    int mipmapCount() const { return static_cast<int>(m_levels.size()); }
    int MipWidth(int level) const;
    int MipHeight(int level) const;
    // Rebuilds every smaller level, halving each side (rounded down, at least
    // 1) down to 1 x 1; each pixel is the mean of the 2 x 2 block above it (a
    // side already one pixel long is read twice; an odd side's last row or
    // column is dropped). Writing level 0 afterwards leaves the levels stale
    // until the next call, as on the graphics card.
    void GenerateMips();

private:
    int m_width;
    int m_height;
    ColorSpace m_colorSpace;
    std::string m_name;
    FilterMode m_filterMode = FilterMode::Bilinear;
    std::vector<std::vector<Color32>> m_levels;
};

// A texture drawn into. Mipmaps are built on request only (GenerateMips), as
// the atlas is drawn in several passes.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0,
                  ColorSpace colorSpace = ColorSpace::sRGB, bool useMipMap = false)
        : Texture(width, height, colorSpace), m_depthBits(depthBits), m_useMipMap(useMipMap) {}

    int depth() const { return m_depthBits; }
    bool useMipMap() const { return m_useMipMap; }
    bool autoGenerateMips() const { return false; }

private:
    int m_depthBits;
    bool m_useMipMap;
};

}  // namespace platform
