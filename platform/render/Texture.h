// Textures as pixel buffers: a survivor's part textures and masks, and the
// render textures its atlas is drawn into. Headless, the pixels live here and
// every draw is done on them by the CPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// Eight bits per channel, the only format whose pixels are kept; the
// half-float colour of HDR cameras and depth-only targets are planned by
// the render pipeline and hold no pixels here.
enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, ARGBFloat };

enum class TextureDimension { Tex2D, Tex3D, Cube };

enum class TextureWrapMode { Repeat, Clamp };

// What a render target is made as: the render pipeline plans its targets
// from these, and a render texture can be made from one.
struct RenderTextureDescriptor {
    RenderTextureDescriptor() = default;
    RenderTextureDescriptor(int w, int h, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                            int depthBits = 0)
        : width(w), height(h), colorFormat(format), depthBufferBits(depthBits) {}

    int width = 0;
    int height = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
    int depthBufferBits = 0;
    int msaaSamples = 1;
    // Slices of a 3D texture; 1 otherwise.
    int volumeDepth = 1;
    TextureDimension dimension = TextureDimension::Tex2D;
    bool sRGB = true;
    bool useMipMap = false;
    bool autoGenerateMips = false;
    // Bound as a multisampled texture rather than resolved.
    bool bindMS = false;
    bool useDynamicScale = false;

    bool operator==(const RenderTextureDescriptor&) const = default;
};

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

protected:
    // A new size whose pixels are all transparent black; the mip levels go.
    void Resize(int width, int height);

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
        : Texture(width, height, colorSpace) {
        m_descriptor = RenderTextureDescriptor(this->width(), this->height(),
                                               RenderTextureFormat::ARGB32, depthBits);
        m_descriptor.sRGB = colorSpace == ColorSpace::sRGB;
        m_descriptor.useMipMap = useMipMap;
    }
    // A texture as described; a 3D one keeps one slice's pixels.
    explicit RenderTexture(const RenderTextureDescriptor& descriptor)
        : Texture(descriptor.width, descriptor.height,
                  descriptor.sRGB ? ColorSpace::sRGB : ColorSpace::Linear),
          m_descriptor(descriptor) {}

    int depth() const { return m_descriptor.depthBufferBits; }
    bool useMipMap() const { return m_descriptor.useMipMap; }
    bool autoGenerateMips() const { return false; }
    const RenderTextureDescriptor& descriptor() const { return m_descriptor; }
    RenderTextureFormat renderFormat() const { return m_descriptor.colorFormat; }
    TextureDimension dimension() const { return m_descriptor.dimension; }
    int volumeDepth() const { return m_descriptor.volumeDepth; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    // Draws made into it through a material (Graphics::Blit with a
    // material): headless, their shader mathematics is not run, so this is
    // what shows that it was drawn.
    int materialDrawCount() const { return m_materialDraws; }
    void CountMaterialDraw() { ++m_materialDraws; }

    // The target that reads go to (Texture2D::ReadPixels); null unless set.
    // Held weakly: it reads null once the texture is gone.
    static std::shared_ptr<RenderTexture> active() { return s_active.lock(); }
    static void SetActive(const std::shared_ptr<RenderTexture>& target) { s_active = target; }

private:
    RenderTextureDescriptor m_descriptor;
    TextureWrapMode m_wrapMode = TextureWrapMode::Clamp;
    int m_materialDraws = 0;
    static inline std::weak_ptr<RenderTexture> s_active;
};

// A texture whose pixels the game sets: read back from the active render
// target, or decoded from an image file (ImageConversion::LoadImage).
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, ColorSpace colorSpace = ColorSpace::sRGB)
        : Texture(width, height, colorSpace) {}

    // Copies the rectangle (x, y, width, height, in pixels from the bottom
    // left) of the active render target to (destX, destY) of this texture.
    // Pixels outside either texture are skipped. False, and nothing copied,
    // without an active target.
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);
    // A new size with every pixel transparent black.
    void Reinitialize(int width, int height) { Resize(width, height); }
};

}  // namespace platform
