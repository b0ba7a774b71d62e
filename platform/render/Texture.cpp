/*
 * Keeps a texture as a list of pixel levels: level 0 at full size, the smaller ones derived from
 * it. Writes change level 0 only, so GenerateMips has to run again before the smaller levels show
 * them. Reads clamp their level and coordinates, while SetPixel drops what falls outside.
 * ReadPixels joins two textures, reading through the active target's GetPixel and writing through
 * its own SetPixel.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Texture::Texture(int width, int height, ColorSpace colorSpace)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_colorSpace(colorSpace) {
    // Level 0 exists from here on, which lets the other methods index m_levels[0] and clamp to
    // mipmapCount() - 1 without a check for an empty list.
    m_levels.emplace_back(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

void Texture::Resize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_levels.assign(
        1, std::vector<Color32>(static_cast<size_t>(m_width) * static_cast<size_t>(m_height)));
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    // The lock keeps the target alive for the whole copy, as the active target is otherwise held
    // only weakly.
    const std::shared_ptr<RenderTexture> source = RenderTexture::active();
    if (source == nullptr)
        return false;
    for (int row = 0; row < height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= source->height())
            continue;
        for (int column = 0; column < width; ++column) {
            const int sx = x + column;
            // A skipped pixel leaves its destination as it was: with x = -1, column 0 is skipped
            // and source column 0 lands at destX + 1.
            if (sx < 0 || sx >= source->width())
                continue;
            SetPixel(destX + column, destY + row, source->GetPixel(sx, sy));
        }
    }
    return true;
}

int Texture::MipWidth(int level) const {
    // Shifting a 32-bit int by 32 or more is undefined, hence the cap. A width of 8 gives 1 at
    // level 3 and 0 at level 4, which is raised to 1.
    return std::max(m_width >> std::clamp(level, 0, 31), 1);
}

int Texture::MipHeight(int level) const {
    return std::max(m_height >> std::clamp(level, 0, 31), 1);
}

Color32 Texture::GetPixel(int x, int y, int mipLevel) const {
    // The level is settled first because the limits for x and y and the row stride depend on it.
    const int level = std::clamp(mipLevel, 0, mipmapCount() - 1);
    const int w = MipWidth(level);
    const int h = MipHeight(level);
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return m_levels[static_cast<size_t>(level)][static_cast<size_t>(y * w + x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_levels[0][static_cast<size_t>(y * m_width + x)] = color;
}

bool Texture::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != m_levels[0].size())
        return false;
    m_levels[0] = pixels;
    return true;
}

const std::vector<Color32>& Texture::GetPixels(int mipLevel) const {
    // The reference points into the texture's own storage, so a later GenerateMips or Resize can
    // invalidate it.
    return m_levels[static_cast<size_t>(std::clamp(mipLevel, 0, mipmapCount() - 1))];
}

void Texture::Fill(Color32 color) {
    std::fill(m_levels[0].begin(), m_levels[0].end(), color);
}

Color32 Texture::SamplePoint(float u, float v) const {
    // NaN falls to the first pixel rather than into an undefined conversion.
    const float cu = u >= 0.0f ? std::min(u, 1.0f) : 0.0f;
    const float cv = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
    // A coordinate of exactly 1 would land one past the end: at width 2, u = 1 gives 2, brought
    // back to 1.
    const int x = std::min(static_cast<int>(cu * static_cast<float>(m_width)), m_width - 1);
    const int y = std::min(static_cast<int>(cv * static_cast<float>(m_height)), m_height - 1);
    return GetPixel(x, y);
}

void Texture::GenerateMips() {
    m_levels.resize(1);
    const bool srgb = m_colorSpace == ColorSpace::sRGB;
    int level = 0;
    while (MipWidth(level) > 1 || MipHeight(level) > 1) {
        const int sw = MipWidth(level);
        const int sh = MipHeight(level);
        const int dw = MipWidth(level + 1);
        const int dh = MipHeight(level + 1);
        // This reference is good only until the push_back below, which may move the levels.
        const std::vector<Color32>& src = m_levels[static_cast<size_t>(level)];
        std::vector<Color32> dst(static_cast<size_t>(dw) * static_cast<size_t>(dh));
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                Color sum;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp repeats the only row or column of a side one pixel long, so
                        // there are always four samples and the weight stays 0.25.
                        const int sx = std::min(2 * x + dx, sw - 1);
                        const int sy = std::min(2 * y + dy, sh - 1);
                        Color c = src[static_cast<size_t>(sy * sw + sx)];
                        // Alpha is not gamma encoded, so it is averaged as stored.
                        if (srgb)
                            c = Color(SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a);
                        sum = sum + c;
                    }
                }
                Color mean = sum * 0.25f;
                if (srgb)
                    mean = Color(LinearToSrgb(mean.r), LinearToSrgb(mean.g), LinearToSrgb(mean.b),
                                 mean.a);
                dst[static_cast<size_t>(y * dw + x)] = Color32(mean);
            }
        }
        m_levels.push_back(std::move(dst));
        ++level;
    }
}

}  // namespace platform
