/*
 * Loads the tints of body parts from JSON, finds a part's skinned renderer and hands out its
 * colour variants by index. Deserialize keeps only the renderer's path; the lookup happens in
 * SkinnedRenderer, on each call that finds no direct reference. Colour adjustments are held
 * through shared pointers to const, so copying a BodyPartColor shares them instead of duplicating
 * them.
 */
#include "player/BodyPartVisualDefinition.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BodyPartVisualDefinition);
REGISTER_COMPONENT(DontDestroySkinnedMesh);
REGISTER_ASSET(BodyPartColorPresetSO);

void HLSColorConfig::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_hue", m_hue);
    reader.Optional("m_luminance", m_luminance);
    reader.Optional("m_saturation", m_saturation);
    reader.Optional("m_tintIntensity", m_tintIntensity);
}

// Empty references are copied too, so a channel that is unset in other becomes unset here rather
// than keeping its old adjustment.
void BodyPartColor::CopyFrom(const BodyPartColor& other) {
    m_colorA = other.m_colorA;
    m_colorB = other.m_colorB;
    m_colorC = other.m_colorC;
    m_colorD = other.m_colorD;
    m_colorE = other.m_colorE;
    m_skinTint = other.m_skinTint;
}

void BodyPartColor::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_name", m_name);
    const auto colour = [&reader](std::string_view key, HLSColorConfigPtr& out) {
        reader.Object(
            key,
            [&out](platform::JsonReader& child) {
                // Filled while still mutable, then stored as a pointer to const; a later change
                // swaps the pointer and leaves other colours that share the old config untouched.
                auto config = std::make_shared<HLSColorConfig>();
                config->Deserialize(child);
                out = std::move(config);
            },
            false);
    };
    colour("m_colorA", m_colorA);
    colour("m_colorB", m_colorB);
    colour("m_colorC", m_colorC);
    colour("m_colorD", m_colorD);
    colour("m_colorE", m_colorE);
    colour("m_skinTint", m_skinTint);
}

platform::SkinnedMeshRenderer* BodyPartVisualDefinition::SkinnedRenderer() const {
    if (platform::SkinnedMeshRenderer* renderer = skinnedRenderer.Get())
        return renderer;
    // A path that is set but finds no object gives null; the search through the children runs only
    // when the path is empty.
    if (!m_skinnedRendererPath.empty()) {
        platform::Transform* t = transform()->Find(m_skinnedRendererPath);
        return t != nullptr ? t->gameObject()->GetComponent<platform::SkinnedMeshRenderer>()
                            : nullptr;
    }
    return gameObject()->GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
}

bool BodyPartVisualDefinition::GetBodyColor(int index, BodyPartColor& bodyPartColor) const {
    // The size is cast to int so that a negative index compares as signed. With three colours, 0
    // to 2 pass, while 3 and -1 are logged with Max: 2.
    if (index >= 0 && index < static_cast<int>(m_colors.size())) {
        bodyPartColor = m_colors[index];
        return true;
    }
    platform::Debug::LogError(
        platform::Format("[ERROR] Index {0} out of range Max: {1} to get a color from object: {2}",
                         index, static_cast<int>(m_colors.size()) - 1, gameObject()->name()));
    // Overwrites whatever the caller passed in, so a failed lookup can't leave an earlier part's
    // colour behind.
    bodyPartColor = BodyPartColor();
    return false;
}

void BodyPartVisualDefinition::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("visualType", visualType, kBodyPartVisualNames);
    reader.Optional("skinnedRenderer", m_skinnedRendererPath);
    reader.Optional("m_isDefaultBodyPart", m_isDefaultBodyPart);
    // The constructor puts one empty colour in the list. Without this key it stays and index 0
    // remains valid; with the key it is dropped first, so an empty array leaves no valid index.
    if (reader.Has("m_colors")) {
        m_colors.clear();
        reader.Array(
            "m_colors",
            [this](platform::JsonReader& element, size_t) {
                // A new colour for each element, so a channel missing from one variant isn't
                // inherited from the one before.
                BodyPartColor color;
                color.Deserialize(element);
                m_colors.push_back(std::move(color));
            },
            false);
    }
}

void BodyPartColorPresetSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_color", [this](platform::JsonReader& child) { m_color.Deserialize(child); }, true);
}

void FillWithColorPReset(BodyPartColor& color, const BodyPartColorPresetSO* preset) {
    if (preset == nullptr) {
        platform::Debug::LogError("[ERROR] colorPreset can't be null");
        return;
    }
    // The target keeps its own m_name and afterwards shares the preset's adjustments.
    color.CopyFrom(preset->Color());
}

}  // namespace game
