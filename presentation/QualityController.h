// The device's graphics quality: six levels, each a bundle of render settings
// (which pipeline asset, up to which height the image is rendered, which
// expensive features are drawn). The quality controller owns the level in
// force; the renderer only asks its feature switches.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

// The numbers are not consecutive; levels compare by them.
enum class QualityEnum : int32_t {
    VeryLow = 2,
    Low = 3,
    Medium = 5,
    High = 8,
    VeryHigh = 9,
    Ultra = 20,
};

// The levels by their place in the options' quality list, lowest first.
inline constexpr QualityEnum QUALITY_LEVELS_BY_INDEX[] = {
    QualityEnum::VeryLow, QualityEnum::Low,      QualityEnum::Medium,
    QualityEnum::High,    QualityEnum::VeryHigh, QualityEnum::Ultra};

// The level at a place in the list; any index outside 0..5 is High.
constexpr QualityEnum QualityFromIndex(int index) {
    constexpr int count = static_cast<int>(std::size(QUALITY_LEVELS_BY_INDEX));
    return index >= 0 && index < count ? QUALITY_LEVELS_BY_INDEX[index] : QualityEnum::High;
}
// The level's place in the list; a level outside the six is 3, High's.
constexpr int QualityToIndex(QualityEnum level) {
    for (int i = 0; i < static_cast<int>(std::size(QUALITY_LEVELS_BY_INDEX)); ++i) {
        if (QUALITY_LEVELS_BY_INDEX[i] == level)
            return i;
    }
    return 3;
}
// The level's member name ("VeryLow" .. "Ultra"), as the frame-rate reports
// send it; "" for a value outside the six.
constexpr std::string_view QualityName(QualityEnum level) {
    switch (level) {
        case QualityEnum::VeryLow:
            return "VeryLow";
        case QualityEnum::Low:
            return "Low";
        case QualityEnum::Medium:
            return "Medium";
        case QualityEnum::High:
            return "High";
        case QualityEnum::VeryHigh:
            return "VeryHigh";
        case QualityEnum::Ultra:
            return "Ultra";
    }
    return {};
}

// The render settings of one quality level, authored on the controller.
struct CustomQuality {
    // The pipeline asset drawn with on phones, and on large screens unless
    // m_lwrpAssetTablet is set. Content must name one for every level.
    // TODO: the pipeline asset type of platform/render in place of its key.
    std::string m_lwrpAsset;
    std::string m_lwrpAssetTablet;
    // Rows rendered before the image is scaled up to the screen; 0 or less
    // renders at full resolution.
    int m_maxScreenHeight = 0;
    int m_maxTabletHeight = 0;
    int m_maxShaderLOD = 1000;
    bool m_postProcessing = true;
    bool m_canopyAndClouds = true;
    bool m_grass = true;
    bool m_planarReflections = true;
    bool m_opaqueTexture = true;
    bool m_fur = true;
    bool m_SSAO = true;
    bool m_sharpening = true;
    bool m_antiAliasing = true;
    bool m_sharpeningTablet = true;
    bool m_antiAliasingTablet = true;

    // The tablet asset on a large screen when one is set, else the phone's.
    const std::string& GetAsset(bool isTablet) const {
        return isTablet && !m_lwrpAssetTablet.empty() ? m_lwrpAssetTablet : m_lwrpAsset;
    }
    // Every field optional but "m_lwrpAsset".
    void Deserialize(platform::JsonReader& reader);
};

// One controller per running game. Every operation is static and acts on the
// static quality state, which holds also while no controller exists.
class QualityController : public platform::Component {
public:
    static constexpr float LARGE_SCREEN = 7.8f;
    static constexpr std::string_view URP_QUALITY = "URP_QUALITY";
    static constexpr std::string_view URP_RES = "URP_RES";
    static constexpr std::string_view GAMMA_CORR = "GAMMA_CORR";
    // The frame rate the benchmark scene measured (stored by it).
    static constexpr std::string_view BENCHMARK_FPS = "BENCHMARK_FPS";
    // Where earlier versions of the game kept the level and the height; read
    // once into the keys above so no player's choice is lost.
    static constexpr std::string_view OLD_QUALITY_KEY = "QUALITY_LEVEL";
    static constexpr std::string_view OLD_RES_KEY = "QUALITY_SCREEN_HEIGHT";
    static constexpr QualityEnum DEFAULT_LEVEL = QualityEnum::Ultra;
    static constexpr QualityEnum MAX_LEVEL = QualityEnum::Ultra;
    // Benchmark results from which a level is the default.
    static constexpr float BENCHMARK_THRESH = 53.5f;
    static constexpr float BENCHMARK_THRESH_MEDIUM = 23.5f;
    static constexpr float BENCHMARK_THRESH_LOW = 15.5f;
    static constexpr float MIN_RENDER_SCALE = 0.25f;
    static constexpr float MIN_GAMMA_CORRECTION = 0.05f;

    // The registered controller, or null.
    static QualityController* Instance() { return s_instance.Get(); }

    // The level last asked for (capped at Ultra); the record in force may be
    // a lower one while the maximum is below it.
    static QualityEnum QualityLevel() { return s_qualityLevel; }
    // Applies a level, capped by the maximum. `screenHeight` 0 takes the
    // record's own height; a positive one overrides it. Stored when the level
    // or the height changed, or when `save` asks, and the controller loads
    // and saves its settings. Logged and ignored without a controller or
    // for a value that is not a level.
    static void SetQualityLevel(QualityEnum quality, int screenHeight = 0, bool save = false);

    // The highest level allowed. Lowering it below the level in force
    // applies it as the level (and stores it); raising it never raises the
    // level again.
    static QualityEnum MaximumQuality() { return s_maximumQuality; }
    static void SetMaximumQuality(QualityEnum value);
    static void RemoveQualityLimits() { SetMaximumQuality(QualityEnum::Ultra); }

    // The rows the last applied level renders, or the screen's height while
    // none is set.
    static int ScreenHeight();
    static void SetScreenHeight(int value) { SetQualityLevel(s_qualityLevel, value, false); }
    static float RenderScale() { return s_renderScale; }
    // Large-screen device as the last applied level measured it.
    static bool IsTablet() { return s_isTablet; }
    // The settings record in force; null before a level was applied.
    static const CustomQuality* CurrentQuality() {
        return s_currentQuality ? &*s_currentQuality : nullptr;
    }
    // The pipeline asset the last applied level made active.
    static const std::string& ActiveAsset() { return s_activeAsset; }

    // What the renderer draws: each true while no record is in force.
    static bool PostProcessingEnabled() { return Flag(&CustomQuality::m_postProcessing); }
    static bool CanopyAndCloudsEnabled() { return Flag(&CustomQuality::m_canopyAndClouds); }
    static bool GrassEnabled() { return Flag(&CustomQuality::m_grass); }
    static bool PlanarReflectionsEnabled() { return Flag(&CustomQuality::m_planarReflections); }
    static bool OpaqueTextureEnabled() { return Flag(&CustomQuality::m_opaqueTexture); }
    static bool FurEnabled() { return Flag(&CustomQuality::m_fur); }
    static bool SSAOEnabled() { return Flag(&CustomQuality::m_SSAO); }
    static bool SharpeningEnabled() {
        return Flag(s_isTablet ? &CustomQuality::m_sharpeningTablet : &CustomQuality::m_sharpening);
    }
    static bool AntiAliasingEnabled() {
        return Flag(s_isTablet ? &CustomQuality::m_antiAliasingTablet
                               : &CustomQuality::m_antiAliasing);
    }

    // The display's gamma correction factor. A change of 0.01 or more is
    // stored under "GAMMA_CORR"; values below 0.05 become 0.05.
    static float GammaCorrection() { return s_gammaCorrection; }
    static void SetGammaCorrection(float value);

    // Raised after every applied level with QualityLevel().
    static platform::Event<QualityEnum>& OnQualityChanged() { return s_onQualityChanged; }

    // The stored level (the default level when none is stored) and height,
    // and the stored gamma correction.
    static void LoadSettings();
    // Stores the level and the height.
    static void SaveSettings();
    // The level a stored benchmark result stands for; High without one.
    static QualityEnum GetDefaultQualityLevel();
    // A level measured on this device: applied and stored with the stored
    // height. The three lowest levels also turn the high frame rate off and
    // battery saving on, the three highest the reverse.
    static void LoadCustomSettings(QualityEnum quality);

    // The diagonal in inches is at least LARGE_SCREEN. A reported density
    // above 1000 or below 25 dpi is not trusted and read as 150.
    static bool IsLargeScreenDevice();

    // The record authored for a level; null for any other value.
    CustomQuality* Settings(QualityEnum level);
    bool LoadAndSaveQualitySettings() const { return m_loadAndSaveQualitySettings; }
    void SetLoadAndSaveQualitySettings(bool value) { m_loadAndSaveQualitySettings = value; }

    // The static state as at start-up; Engine::Reset runs it for each run.
    static void Reset();

    void Awake() override;
    void OnDestroy() override;
    // Fields "m_ultraQuality" ... "m_veryLowQuality" (records),
    // "m_loadAndSaveQualitySettings".
    void Deserialize(platform::JsonReader& reader) override;

private:
    static bool Flag(bool CustomQuality::*flag) {
        return !s_currentQuality || *s_currentQuality.*flag;
    }

    CustomQuality m_ultraQuality;
    CustomQuality m_veryHighQuality;
    CustomQuality m_highQuality;
    CustomQuality m_mediumQuality;
    CustomQuality m_lowQuality;
    CustomQuality m_veryLowQuality;
    bool m_loadAndSaveQualitySettings = true;

    static inline platform::Ref<QualityController> s_instance;
    static inline QualityEnum s_qualityLevel = QualityEnum::Ultra;
    static inline int s_screenHeight = 0;
    static inline bool s_isTablet = false;
    // A copy of the applied record; cleared with the registered controller.
    static inline std::optional<CustomQuality> s_currentQuality;
    static inline QualityEnum s_maximumQuality = QualityEnum::Ultra;
    static inline float s_renderScale = 1.0f;
    static inline float s_gammaCorrection = 1.0f;
    static inline std::string s_activeAsset;
    static inline platform::Event<QualityEnum> s_onQualityChanged;
};

}  // namespace game
