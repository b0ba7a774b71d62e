/*
 * Packs a survivor's parts into two square render textures, one for colour and one for normals,
 * and hands both to the caller's material. CombineMaterials drives the work: it clears the
 * targets, looks up each present part's rectangle with GetOffsetAndInverseScale, lets BlitBodyPart
 * draw it, then builds the mips. Both draws of a part go through one blit material owned by the
 * combiner, so its properties have to be written just before the draw that reads them.
 */
#include "player/MainCharacterTextureCombine.h"

#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/PlayerUI.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MainCharacterTextureCombine);

// The third value is the inverse of the rectangle's side, so 1.75 means 1 / 1.75 = 0.571 of the
// atlas and 4.67 means 0.214. The small parts tile from there: Shoes start at x 0.5715 and end
// near 0.7857, where Helmet and Hair begin. Body (0 to 0.571) and Legs (0.43 to 1.0) overlap on
// both axes from 0.43 to 0.571.
platform::Vector3 MainCharacterTextureCombine::GetOffsetAndInverseScale(BodyPartVisual type) {
    switch (type) {
        case BodyPartVisual::Body:
            return {0.0f, 0.0f, 1.75f};
        case BodyPartVisual::Legs:
            return {0.43f, 0.43f, 1.75f};
        case BodyPartVisual::Shoes:
            return {0.5715f, 0.0f, 4.67f};
        case BodyPartVisual::Helmet:
            return {0.7857f, 0.215f, 4.67f};
        case BodyPartVisual::Beard:
            return {0.5715f, 0.215f, 4.67f};
        case BodyPartVisual::Hair:
            return {0.7857f, 0.0f, 4.67f};
        case BodyPartVisual::Backpack:
            return {0.0f, 0.5715f, 2.333f};
        case BodyPartVisual::None:
            break;
    }
    // An inverse scale of zero describes no rectangle; CombineMaterials does not ask for None.
    return platform::Vector3::zero();
}

void MainCharacterTextureCombine::Awake() {
    // Passing the field to its own setter swaps the assigned material for a private copy. The
    // conversion to a pointer to const makes a temporary that keeps the source alive while the
    // field is replaced.
    SetBlitMaterial(m_generalBlitMaterial);
    // A clear material set before Awake is kept.
    if (m_clearMaterial == nullptr)
        m_clearMaterial = std::make_shared<platform::Material>("Clear");
}

void MainCharacterTextureCombine::SetBlitMaterial(
    const std::shared_ptr<const platform::Material>& material) {
    m_generalBlitMaterial = material != nullptr ? std::make_shared<platform::Material>(*material)
                                                : std::make_shared<platform::Material>("Blit");
}

void MainCharacterTextureCombine::CombineMaterials(
    const PlayerSurvivorVisualCreator::PlayerVisualCreatorInfo& info, int textureResolution,
    platform::Material& finalMaterial) {
    // Lets combining work before Awake has run, since BlitBodyPart dereferences the blit material
    // without a check.
    if (m_generalBlitMaterial == nullptr)
        SetBlitMaterial(nullptr);
    auto albedo = std::make_shared<platform::RenderTexture>(textureResolution, textureResolution, 0,
                                                            platform::ColorSpace::sRGB, true);
    albedo->SetName(info.creatorID + "_DF");
    // Normals are vectors, not colours, so this target is Linear; sRGB conversion would bend them.
    auto normal = std::make_shared<platform::RenderTexture>(textureResolution, textureResolution, 0,
                                                            platform::ColorSpace::Linear, true);
    normal->SetName(info.creatorID + "_NRM");
    normal->SetFilterMode(platform::FilterMode::Trilinear);

    const platform::Color clear =
        m_clearMaterial != nullptr ? m_clearMaterial->color() : platform::Color(0, 0, 0, 0);
    platform::Graphics::Clear(*albedo, clear);
    platform::Graphics::Clear(*normal, clear);
    m_generalBlitMaterial->SetFloat(TEXTURE_SIZE, static_cast<float>(textureResolution));

    // This array and kPlaces are read with the same index, so their orders must match. The order
    // is also the drawing order: where Body and Legs overlap, the legs are drawn second.
    const BodyPartCombinationParameters* parts[] = {
        info.body.get(),  info.legs.get(), info.shoes.get(),   info.helmet.get(),
        info.beard.get(), info.hair.get(), info.backpack.get()};
    constexpr BodyPartVisual kPlaces[] = {BodyPartVisual::Body,    BodyPartVisual::Legs,
                                          BodyPartVisual::Shoes,   BodyPartVisual::Helmet,
                                          BodyPartVisual::Beard,   BodyPartVisual::Hair,
                                          BodyPartVisual::Backpack};
    for (size_t i = 0; i < std::size(parts); ++i) {
        // An absent part is skipped, and its rectangle keeps the clear colour unless another part
        // reaches into it.
        if (parts[i] != nullptr)
            BlitBodyPart(*parts[i], GetOffsetAndInverseScale(kPlaces[i]), *albedo, *normal);
    }
    // Mips are derived from the full-size image, so they can only be built once the last part is
    // drawn.
    albedo->GenerateMips();
    normal->GenerateMips();
    finalMaterial.SetTexture(MAIN_TEX, albedo);
    finalMaterial.SetTexture(NORMAL_MAP, normal);

    if (PlayerUI* ui = PlayerUI::Instance()) {
        if (ArmorStatusUI* armor = ui->ArmorStatus())
            armor->Refresh();
    }
}

void MainCharacterTextureCombine::BlitBodyPart(const BodyPartCombinationParameters& parameters,
                                               platform::Vector3 textureOffsetScale,
                                               platform::RenderTexture& diffuseRT,
                                               platform::RenderTexture& normalRT) {
    platform::Material& blit = *m_generalBlitMaterial;
    blit.SetVector(
        TEXTURE_OFFSET_AND_SCALE,
        platform::Vector4(textureOffsetScale.x, textureOffsetScale.y, textureOffsetScale.z, 0.0f));
    blit.SetTexture(MASK_TEX, parameters.Mask);
    const BodyPartColor& color = parameters.PartColor;
    const auto adjust = [&blit](std::string_view property, const HLSColorConfigPtr& config) {
        if (config != nullptr)
            blit.SetVector(property, config->ToVector4Shader());
    };
    adjust(HSLA_ADJUST_A, color.ColorA());
    adjust(HSLA_ADJUST_B, color.ColorB());
    adjust(HSLA_ADJUST_C, color.ColorC());
    adjust(HSLA_ADJUST_D, color.ColorD());
    adjust(HSLA_ADJUST_E, color.ColorE());
    adjust(HSLA_ADJUST_SKIN, color.SkinTint());

    const platform::Material* material = parameters.PartMaterial.get();
    const std::string materialName = material != nullptr ? material->name() : std::string();
    const std::string partName =
        parameters.Part != nullptr ? parameters.Part->name() : std::string();
    std::shared_ptr<platform::Texture> albedo =
        material != nullptr ? material->GetTexture(MAIN_TEX) : nullptr;
    std::shared_ptr<platform::Texture> normal =
        material != nullptr ? material->GetTexture(NORMAL_MAP) : nullptr;
    if (albedo == nullptr)
        platform::Debug::LogError("[ERROR] No Albedo texture is set in the material " +
                                  materialName + " in body part: " + partName);
    if (normal == nullptr)
        platform::Debug::LogError("[ERROR] No Normal texture is set in the material " +
                                  materialName + " in body part: " + partName);
    // The same material serves both draws, so the blend value is switched between them: 1 for the
    // albedo, 0 for the normals.
    blit.SetFloat(BLEND, 1.0f);
    platform::Graphics::BlitMaskedPart(albedo.get(), diffuseRT, blit);
    blit.SetFloat(BLEND, 0.0f);
    platform::Graphics::BlitMaskedPart(normal.get(), normalRT, blit);
}

}  // namespace game
