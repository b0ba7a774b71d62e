// The draws into render textures that build a survivor's atlas: clearing,
// copying, and the masked, recoloured draw of one body part into its
// rectangle. Headless, each pass is done on the pixels by the CPU, sampling
// the nearest texel. Also the instanced draws of the frame (the terrain's
// grass), recorded for tests to read.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace platform {

class Mesh;

// One instanced draw as it was asked for: copies of the instances' matrices
// and of the property block.
struct InstancedDraw {
    std::shared_ptr<Mesh> mesh;
    int submeshIndex = 0;
    std::shared_ptr<Material> material;
    std::vector<Matrix4x4> matrices;  // one per instance drawn
    MaterialPropertyBlock properties;
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    int layer = 0;
    int frame = 0;  // Time::frameCount when it was drawn

    int count() const { return static_cast<int>(matrices.size()); }
};

class Graphics {
public:
    Graphics() = delete;

    // Every pixel of level 0 becomes colour.
    static void Clear(RenderTexture& target, Color colour);
    // The source stretched over the whole target. No source: nothing is drawn.
    static void Blit(const Texture* source, RenderTexture& target);
    // The source drawn through a pass of the material into the target (into
    // one slice of a 3D target), the source bound as "_MainTex". Headless
    // the material's shader is not run: the draw is counted on the target
    // (materialDrawCount) and, as a stand-in, the source copied as by Blit.
    static void Blit(const std::shared_ptr<Texture>& source, RenderTexture& target,
                     Material& material, int pass, int slice = 0);

    // Draws the source into one square of the target, as the part's blit
    // material says:
    // - "_TextureOffsetAndScale" (offset x, offset y, inverse scale, -): the
    //   square starts at the offset (in texture coordinates of the target)
    //   and has the side 1 / inverse scale; the source fills it. Pixels
    //   outside it are left alone; an inverse scale of zero or less draws
    //   nothing.
    // - "_MaskTex", sampled over the square like the source: its alpha is how
    //   much the part covers the pixel (0 leaves the pixel as it is), and its
    //   red, in six steps, the colour channel the pixel belongs to: 0 skin,
    //   1/5 A, 2/5 B, 3/5 C, 4/5 D, 1 E. Without a mask the whole square is
    //   covered by the skin channel.
    // - "_Blend": 1 recolours the source by the channel's adjustment
    //   ("_HSLAAdjustA" ... "_HSLAAdjustE", "_HSLAAdjustSkin"; see AdjustHsla),
    //   0 copies it unchanged (normal maps).
    // A missing source reads as transparent black, so the part still covers
    // its pixels. The result is source and target mixed by the coverage,
    // alpha included.
    static void BlitMaskedPart(const Texture* source, RenderTexture& target,
                               const Material& material);

    // The colour recoloured by an adjustment (hue in turns, saturation,
    // luminance offset, tint intensity), all clamped to [0, 1] except the
    // hue (wrapped) and the luminance offset ([-1, 1]): the colour's own
    // lightness plus the offset, with the adjustment's hue and saturation,
    // mixed into the colour by the tint intensity. Alpha is kept.
    static Color AdjustHsla(Color colour, Vector4 adjust);

    // Draws sub-mesh `submeshIndex` of the mesh `count` times, once per
    // matrix (never more than the matrices given), with the block's values
    // on top of the material's. Headless nothing is drawn: the draw is
    // recorded for the current frame. Without mesh, material or instances
    // nothing is recorded.
    static void DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int submeshIndex,
                                  const std::shared_ptr<Material>& material,
                                  std::span<const Matrix4x4> matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On,
                                  bool receiveShadows = true, int layer = 0);
    // The instanced draws of the current frame, in the order they were made;
    // empty in a frame without any.
    static std::span<const InstancedDraw> InstancedDraws();
};

}  // namespace platform
