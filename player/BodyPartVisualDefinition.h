// How one body part of a survivor's merged model is tinted and where it goes
// in the atlas: the hue/luminance/saturation adjustments per mask channel,
// the part's colour variants, and the per-build record of one part.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class GameObject;
class JsonReader;
class Material;
class SkinnedMeshRenderer;
class Texture;
}  // namespace platform

namespace game {

// One colour adjustment: hue in degrees, luminance offset, saturation and
// how strongly the result replaces the original.
class HLSColorConfig {
public:
    HLSColorConfig() = default;
    HLSColorConfig(float hue, float luminance, float saturation, float tintIntensity)
        : m_hue(hue),
          m_luminance(luminance),
          m_saturation(saturation),
          m_tintIntensity(tintIntensity) {}

    float Hue() const { return m_hue; }
    float Luminance() const { return m_luminance; }
    float Saturation() const { return m_saturation; }
    float TintIntensity() const { return m_tintIntensity; }

    // The blit shader's form: (hue / 360, saturation, luminance, tint intensity).
    platform::Vector4 ToVector4Shader() const {
        return {m_hue / 360.0f, m_saturation, m_luminance, m_tintIntensity};
    }

    // "m_hue", "m_luminance", "m_saturation", "m_tintIntensity", all optional.
    void Deserialize(platform::JsonReader& reader);

    float m_hue = 0.0f;
    float m_luminance = 0.0f;
    float m_saturation = 0.0f;
    float m_tintIntensity = 0.0f;
};

using HLSColorConfigPtr = std::shared_ptr<const HLSColorConfig>;

// The adjustments of one colour variant of a part, one per mask channel plus
// the skin's. A channel left empty keeps what an earlier part of the same
// atlas set for it.
class BodyPartColor {
public:
    const std::string& Name() const { return m_name; }
    const HLSColorConfigPtr& ColorA() const { return m_colorA; }
    const HLSColorConfigPtr& ColorB() const { return m_colorB; }
    const HLSColorConfigPtr& ColorC() const { return m_colorC; }
    const HLSColorConfigPtr& ColorD() const { return m_colorD; }
    const HLSColorConfigPtr& ColorE() const { return m_colorE; }
    const HLSColorConfigPtr& SkinTint() const { return m_skinTint; }
    void SetColorA(HLSColorConfigPtr c) { m_colorA = std::move(c); }
    void SetColorB(HLSColorConfigPtr c) { m_colorB = std::move(c); }
    void SetColorC(HLSColorConfigPtr c) { m_colorC = std::move(c); }
    void SetColorD(HLSColorConfigPtr c) { m_colorD = std::move(c); }
    void SetColorE(HLSColorConfigPtr c) { m_colorE = std::move(c); }
    void SetSkinTint(HLSColorConfigPtr c) { m_skinTint = std::move(c); }

    // "Name: " + name.
    std::string ToString() const { return "Name: " + m_name; }
    // The six colour references; the name stays.
    void CopyFrom(const BodyPartColor& other);

    // "m_name" and the six colours ("m_colorA" ... "m_colorE", "m_skinTint"),
    // all optional; an absent colour stays empty.
    void Deserialize(platform::JsonReader& reader);

    std::string m_name;
    HLSColorConfigPtr m_colorA;
    HLSColorConfigPtr m_colorB;
    HLSColorConfigPtr m_colorC;
    HLSColorConfigPtr m_colorD;
    HLSColorConfigPtr m_colorE;
    HLSColorConfigPtr m_skinTint;
};

enum class BodyPartVisual : int32_t {
    None = 0,
    Body = 1,
    Legs = 2,
    Shoes = 3,
    Helmet = 4,
    Beard = 5,
    Hair = 6,
    Backpack = 7,
};

inline constexpr std::pair<std::string_view, BodyPartVisual> kBodyPartVisualNames[] = {
    {"None", BodyPartVisual::None},     {"Body", BodyPartVisual::Body},
    {"Legs", BodyPartVisual::Legs},     {"Shoes", BodyPartVisual::Shoes},
    {"Helmet", BodyPartVisual::Helmet}, {"Beard", BodyPartVisual::Beard},
    {"Hair", BodyPartVisual::Hair},     {"Backpack", BodyPartVisual::Backpack},
};

// On every part template: which place the part takes, its skinned mesh, the
// mask of the atlas pixels it writes and its colour variants.
class BodyPartVisualDefinition : public platform::Component {
public:
    BodyPartVisualDefinition() { m_colors.emplace_back(); }

    BodyPartVisual VisualType() const { return visualType; }
    // The part's renderer: the one set, else the first under the part.
    platform::SkinnedMeshRenderer* SkinnedRenderer() const;
    const std::shared_ptr<platform::Texture>& TextureMask() const { return m_textureMask; }
    bool IsDefaultBodyPart() const { return m_isDefaultBodyPart; }
    const std::vector<BodyPartColor>& Colors() const { return m_colors; }

    // True with the entry at `index`; otherwise logs "[ERROR] Index {0} out of
    // range Max: {1} to get a color from object: {2}" and gives a new empty
    // colour and false.
    bool GetBodyColor(int index, BodyPartColor& bodyPartColor) const;

    // "visualType" (a BodyPartVisual name), "skinnedRenderer" (path of the
    // renderer's object under the part), "m_isDefaultBodyPart", "m_colors"
    // (BodyPartColor records); all optional. The mask is set in code.
    void Deserialize(platform::JsonReader& reader) override;

    BodyPartVisual visualType = BodyPartVisual::None;
    platform::Ref<platform::SkinnedMeshRenderer> skinnedRenderer;
    std::shared_ptr<platform::Texture> m_textureMask;
    bool m_isDefaultBodyPart = false;
    std::vector<BodyPartColor> m_colors;

private:
    std::string m_skinnedRendererPath;
};

// A definition asset holding one colour variant, for tools that dress a part.
class BodyPartColorPresetSO : public platform::ScriptableObject {
public:
    const BodyPartColor& Color() const { return m_color; }
    // "m_color", a BodyPartColor record.
    void Deserialize(platform::JsonReader& reader) override;

    BodyPartColor m_color;
};

// Copies the preset's six colours into `color`; a missing preset logs
// "[ERROR] colorPreset can't be null" and changes nothing.
void FillWithColorPReset(BodyPartColor& color, const BodyPartColorPresetSO* preset);

// A skinned mesh that carries this is never merged into the survivor's mesh.
class DontDestroySkinnedMesh : public platform::Component {};

// One part of a build: its template, its colour variant, whether it is the
// bare body, its mask and, once instantiated, its own material.
struct BodyPartCombinationParameters {
    platform::GameObject* Part = nullptr;
    BodyPartColor PartColor;
    bool IsDefault = false;
    std::shared_ptr<platform::Texture> Mask;
    std::shared_ptr<platform::Material> PartMaterial;
};

using BodyPartCombinationParametersPtr = std::shared_ptr<BodyPartCombinationParameters>;

}  // namespace game
