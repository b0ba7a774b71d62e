// Per-object settings of blob-shadow intensity. Nothing in the game applies
// them yet; they are read from content and kept.
#pragma once

#include <array>

#include "platform/object/Component.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace game {

class BlobShadowConfigurator : public platform::Component {
public:
    enum class Intensity {
        Intensity_025 = 0,
        Intensity_050 = 1,
        Intensity_1 = 2,
        Intensity_125 = 3,
        Intensity_15 = 4,
        Intensity_175 = 5,
        Intensity_2 = 6,
        Intensity_25 = 7,
        Intensity_3 = 8,
    };
    static constexpr int INTENSITY_COUNT = 9;
    static constexpr const char* INTENSITY_PROPERTY = "_Intensity";

    // The factor an intensity stands for (0.25 to 3).
    static float Factor(Intensity intensity);
    // The shared block carrying "_Intensity" for an intensity, made on first
    // use.
    static const platform::MaterialPropertyBlock& Properties(Intensity intensity);

    bool ApplyIntensity() const { return m_applyIntensity; }
    Intensity GetIntensity() const { return m_intensity; }
    bool ModifyPositionOnAuto() const { return m_modifyPositionOnAuto; }
    Intensity CurrentIntensity() const { return m_currentIntensity; }

    // Fields (all optional): "m_applyIntensity", "m_intensity" (a name such
    // as "Intensity_125"), "m_modifyPositionOnAuto".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_applyIntensity = true;
    Intensity m_intensity = Intensity::Intensity_1;
    bool m_modifyPositionOnAuto = true;
    Intensity m_currentIntensity = Intensity::Intensity_1;
};

}  // namespace game
