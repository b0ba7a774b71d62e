// Draws a survivor's texture atlas pair: every part's albedo, masked and
// recoloured per channel, and its normal map into the part's own rectangle.
#pragma once

#include <memory>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "player/PlayerSurvivorVisualCreator.h"

namespace platform {
class Material;
class RenderTexture;
}  // namespace platform

namespace game {

class MainCharacterTextureCombine : public platform::Component {
public:
    static constexpr std::string_view MAIN_TEX = "_MainTex";
    static constexpr std::string_view NORMAL_MAP = "_NormalMap";
    static constexpr std::string_view TEXTURE_OFFSET_AND_SCALE = "_TextureOffsetAndScale";
    static constexpr std::string_view MASK_TEX = "_MaskTex";
    static constexpr std::string_view HSLA_ADJUST_A = "_HSLAAdjustA";
    static constexpr std::string_view HSLA_ADJUST_B = "_HSLAAdjustB";
    static constexpr std::string_view HSLA_ADJUST_C = "_HSLAAdjustC";
    static constexpr std::string_view HSLA_ADJUST_D = "_HSLAAdjustD";
    static constexpr std::string_view HSLA_ADJUST_E = "_HSLAAdjustE";
    static constexpr std::string_view HSLA_ADJUST_SKIN = "_HSLAAdjustSkin";
    static constexpr std::string_view BLEND = "_Blend";
    static constexpr std::string_view TEXTURE_SIZE = "_TextureSize";

    // (offset x, offset y, 1 / scale) of the part's atlas rectangle; zero for None.
    static platform::Vector3 GetOffsetAndInverseScale(BodyPartVisual type);

    // Draws the atlas pair ("<creatorID>_DF" albedo, "<creatorID>_NRM"
    // normals), square of `textureResolution`, and sets them on the material
    // as "_MainTex" and "_NormalMap".
    void CombineMaterials(const PlayerSurvivorVisualCreator::PlayerVisualCreatorInfo& info,
                          int textureResolution, platform::Material& finalMaterial);
    // One part into both atlases; a missing source is logged and drawn as none.
    void BlitBodyPart(const BodyPartCombinationParameters& parameters,
                      platform::Vector3 textureOffsetScale, platform::RenderTexture& diffuseRT,
                      platform::RenderTexture& normalRT);

    // The blit material is this combiner's own copy; the asset stays as it is.
    const platform::Material& BlitMaterial() const { return *m_generalBlitMaterial; }
    void SetClearMaterial(std::shared_ptr<platform::Material> material) {
        m_clearMaterial = std::move(material);
    }
    void SetBlitMaterial(const std::shared_ptr<const platform::Material>& material);

    void Awake() override;

    std::shared_ptr<platform::Material> m_clearMaterial;

private:
    std::shared_ptr<platform::Material> m_generalBlitMaterial;
};

}  // namespace game
