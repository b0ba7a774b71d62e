/*
 * Maps a blob-shadow intensity to its factor and to a ready property block, and reads an object's
 * chosen intensity from content. The factor table feeds both lookups: a block is built from it on
 * first request and shared by later callers.
 */
#include "presentation/render/BlobShadowConfigurator.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BlobShadowConfigurator);

namespace {

using Intensity = BlobShadowConfigurator::Intensity;

constexpr std::pair<std::string_view, Intensity> kIntensityNames[] = {
    {"Intensity_025", Intensity::Intensity_025}, {"Intensity_050", Intensity::Intensity_050},
    {"Intensity_1", Intensity::Intensity_1},     {"Intensity_125", Intensity::Intensity_125},
    {"Intensity_15", Intensity::Intensity_15},   {"Intensity_175", Intensity::Intensity_175},
    {"Intensity_2", Intensity::Intensity_2},     {"Intensity_25", Intensity::Intensity_25},
    {"Intensity_3", Intensity::Intensity_3},
};

// Indexed by the enum's numeric value, so the order must follow the enum: Intensity_125 is 3, and
// kFactors[3] is 1.25.
constexpr float kFactors[BlobShadowConfigurator::INTENSITY_COUNT] = {0.25f, 0.5f, 1.0f, 1.25f, 1.5f,
                                                                     1.75f, 2.0f, 2.5f, 3.0f};

}  // namespace

float BlobShadowConfigurator::Factor(Intensity intensity) {
    const int i = static_cast<int>(intensity);
    return i >= 0 && i < INTENSITY_COUNT ? kFactors[i] : 1.0f;
}

const platform::MaterialPropertyBlock& BlobShadowConfigurator::Properties(Intensity intensity) {
    static std::array<std::optional<platform::MaterialPropertyBlock>, INTENSITY_COUNT> blocks;
    const int i = static_cast<int>(intensity);
    // A value outside the enum shares slot 2, that of Intensity_1. Factor gives 1 for both, so the
    // block comes out the same whichever caller makes it first.
    std::optional<platform::MaterialPropertyBlock>& block =
        blocks[static_cast<size_t>(i >= 0 && i < INTENSITY_COUNT ? i : 2)];
    if (!block) {
        block.emplace();
        block->SetFloat(INTENSITY_PROPERTY, Factor(intensity));
    }
    return *block;
}

void BlobShadowConfigurator::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_applyIntensity", m_applyIntensity);
    reader.OptionalEnum("m_intensity", m_intensity, kIntensityNames);
    reader.Optional("m_modifyPositionOnAuto", m_modifyPositionOnAuto);
    // Copied after the optional read, so both fields agree even when content leaves the intensity
    // out.
    m_currentIntensity = m_intensity;
}

}  // namespace game
