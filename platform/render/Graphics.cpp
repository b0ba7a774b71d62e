/*
 * Does texture drawing on the CPU and keeps the instanced draws of the current frame.
 * BlitMaskedPart maps target pixels into a square, weighs the source by a mask and can recolour it
 * through AdjustHsla, which builds its tint with the HSL helpers. DrawMeshInstanced and
 * InstancedDraws share one static record stamped with Time::frameCount, so draws of an earlier
 * frame read as empty without any end-of-frame step.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/RunState.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

// NaN fails the first comparison and becomes 0.
float Clamp01(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

float Lightness(Color c) {
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) * 0.5f;
}

float HueToChannel(float p, float q, float t) {
    // Wraps the hue into one turn, since the callers' shifts by a third can leave [0, 1): -0.25
    // becomes 0.75.
    t -= std::floor(t);
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

Color HslToRgb(float h, float s, float l, float a) {
    if (s <= 0.0f)
        return {l, l, l, a};
    // For hue 0, saturation 1 and lightness 0.5, q is 1 and p is 0, which gives red 1 and green
    // and blue 0.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return {HueToChannel(p, q, h + 1.0f / 3.0f), HueToChannel(p, q, h),
            HueToChannel(p, q, h - 1.0f / 3.0f), a};
}

// The instanced draws of one frame; a draw in a later frame starts a new
// list. The records of earlier frames are reused, so that a steady frame
// allocates nothing.
struct FrameDraws {
    int frame = -1;
    // Only the first `used` records belong to `frame`; the rest are spares.
    size_t used = 0;
    std::vector<InstancedDraw> draws;
};

FrameDraws& Draws() {
    static FrameDraws draws;
    return draws;
}

[[maybe_unused]] const bool s_drawsReset = RunState::Register([] { Draws() = FrameDraws(); });

// The order is fixed by the mask: BlitMaskedPart uses the rounded channel number as an index here.
constexpr std::array<const char*, 6> kChannelAdjustments = {"_HSLAAdjustSkin", "_HSLAAdjustA",
                                                            "_HSLAAdjustB",    "_HSLAAdjustC",
                                                            "_HSLAAdjustD",    "_HSLAAdjustE"};

}  // namespace

void Graphics::Clear(RenderTexture& target, Color colour) {
    target.Fill(Color32(colour));
}

void Graphics::Blit(const Texture* source, RenderTexture& target) {
    if (source == nullptr)
        return;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Samples at pixel centres: in a target 4 wide, x = 0 gives u = 0.125.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(target.width());
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(target.height());
            target.SetPixel(x, y, source->SamplePoint(u, v));
        }
    }
}

Color Graphics::AdjustHsla(Color colour, Vector4 adjust) {
    // Hue wraps, so 1.25 and -0.75 both become 0.25; a hue that is not finite counts as 0.
    const float hue = std::isfinite(adjust.x) ? adjust.x - std::floor(adjust.x) : 0.0f;
    const float offset = std::isfinite(adjust.z) ? std::clamp(adjust.z, -1.0f, 1.0f) : 0.0f;
    const float lightness = Clamp01(Lightness(colour) + offset);
    const Color tinted = HslToRgb(hue, Clamp01(adjust.y), lightness, colour.a);
    const float t = Clamp01(adjust.w);
    return {colour.r + (tinted.r - colour.r) * t, colour.g + (tinted.g - colour.g) * t,
            colour.b + (tinted.b - colour.b) * t, colour.a};
}

void Graphics::BlitMaskedPart(const Texture* source, RenderTexture& target,
                              const Material& material) {
    const Vector4 rect = material.GetVector("_TextureOffsetAndScale");
    const float inverseScale = rect.z;
    // Written as a negated comparison so that a NaN scale is rejected as well.
    if (!(inverseScale > 0.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y))
        return;
    const std::shared_ptr<Texture> mask = material.GetTexture("_MaskTex");
    const bool recolour = material.GetFloat("_Blend") >= 0.5f;
    std::array<Vector4, kChannelAdjustments.size()> adjustments;
    for (size_t i = 0; i < adjustments.size(); ++i)
        adjustments[i] = material.GetVector(kChannelAdjustments[i]);

    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(target.width());
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(target.height());
            // With offset 0.5 and inverse scale 4 the square spans 0.5 to 0.75, and u = 0.625 maps
            // to 0.5, the middle of the source.
            const float lu = (u - rect.x) * inverseScale;
            const float lv = (v - rect.y) * inverseScale;
            if (lu < 0.0f || lv < 0.0f || lu >= 1.0f || lv >= 1.0f)
                continue;
            float coverage = 1.0f;
            size_t channel = 0;
            if (mask != nullptr) {
                const Color m = mask->SamplePoint(lu, lv);
                coverage = m.a;
                // Red 0.4 gives 2, the entry "_HSLAAdjustB". The clamp keeps the index within 0 to
                // 5, the bounds of adjustments.
                channel = static_cast<size_t>(std::lround(Clamp01(m.r) * 5.0f));
            }
            if (coverage <= 0.0f)
                continue;
            Color colour = source != nullptr ? Color(source->SamplePoint(lu, lv)) : Color::clear();
            if (recolour)
                colour = AdjustHsla(colour, adjustments[channel]);
            const Color under = target.GetPixel(x, y);
            // Coverage 0.25 over 0.8 with a source of 0.4 gives 0.7.
            target.SetPixel(x, y, Color32(under + (colour - under) * coverage));
        }
    }
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, RenderTexture& target,
                    Material& material, int /*pass*/, int /*slice*/) {
    // Binding and counting come before the source check, so a null source still counts as a draw.
    // A target used as its own source is counted but not copied.
    material.SetTexture("_MainTex", source);
    target.CountMaterialDraw();
    if (source != nullptr && source.get() != &target)
        Blit(source.get(), target);
}

void Graphics::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int submeshIndex,
                                 const std::shared_ptr<Material>& material,
                                 std::span<const Matrix4x4> matrices, int count,
                                 const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int layer) {
    // A negative count is caught before the cast, which would turn it into a huge size. A count of
    // 10 with 6 matrices draws 6.
    const size_t instances =
        count > 0 ? std::min(static_cast<size_t>(count), matrices.size()) : size_t{0};
    if (mesh == nullptr || material == nullptr || instances == 0)
        return;
    FrameDraws& frame = Draws();
    if (frame.frame != Time::frameCount()) {
        frame.frame = Time::frameCount();
        // Only the counter restarts; the old records stay and lend their storage to the new frame.
        frame.used = 0;
    }
    if (frame.used == frame.draws.size())
        frame.draws.emplace_back();
    InstancedDraw& draw = frame.draws[frame.used++];
    // The record shares ownership, so mesh and material live on until it is overwritten or reset.
    draw.mesh = mesh;
    draw.submeshIndex = submeshIndex;
    draw.material = material;
    draw.matrices.assign(matrices.begin(),
                         matrices.begin() + static_cast<std::ptrdiff_t>(instances));
    // A reused record still holds an earlier draw's values, so having no block must clear them
    // explicitly.
    if (properties != nullptr)
        draw.properties = *properties;
    else
        draw.properties.Clear();
    draw.castShadows = castShadows;
    draw.receiveShadows = receiveShadows;
    draw.layer = layer;
    draw.frame = frame.frame;
}

std::span<const InstancedDraw> Graphics::InstancedDraws() {
    const FrameDraws& frame = Draws();
    // The span is cut to `used` to hide spare records. It views the shared list, so a further
    // DrawMeshInstanced may invalidate it.
    return frame.frame == Time::frameCount()
               ? std::span<const InstancedDraw>(frame.draws.data(), frame.used)
               : std::span<const InstancedDraw>();
}

}  // namespace platform
