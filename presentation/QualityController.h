// The device's graphics quality level, and its quality class as far as
// layout cares: whether the screen is physically large enough (a tablet) for
// controls to be drawn smaller.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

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

// The scene's quality controller applies levels chosen in the options and
// stores them; the level in force and the device's maximum are static.
// TODO: the render settings (shadows, resolution scale, effects) a level
// stands for, once the render layer has them (platform/render).
class QualityController : public platform::Component {
public:
    static constexpr std::string_view QUALITY_LEVEL_KEY = "QUALITY_LEVEL";
    static constexpr std::string_view SCREEN_HEIGHT_KEY = "QUALITY_SCREEN_HEIGHT";

    // The registered controller, or null.
    static QualityController* Instance() { return s_instance.Get(); }

    // Applies the level; it is the current one from then on. The three
    // lowest levels also turn the high frame rate off and battery saving
    // on, the three highest the reverse.
    static void LoadCustomSettings(QualityEnum quality);
    static QualityEnum CurrentQualityLevel() { return s_currentQualityLevel; }
    // The highest level the device may use.
    static QualityEnum MaxQuality() { return s_maxQuality; }
    static void SetMaxQuality(QualityEnum quality) { s_maxQuality = quality; }

    // Applies the level, capped by the maximum, through the registered
    // controller (logged when there is none). When the level or the screen
    // height changed and the controller loads and saves its settings, both
    // are stored, whatever `save` says; `save` also stores them unchanged.
    static void SetQualityLevel(QualityEnum quality, int screenHeight, bool save);

    bool LoadAndSaveSettings() const { return m_loadAndSaveSettings; }
    void SetLoadAndSaveSettings(bool value) { m_loadAndSaveSettings = value; }

    // Back to High with an Ultra maximum; Engine::Reset runs it for each new
    // run.
    static void Reset() {
        s_currentQualityLevel = QualityEnum::High;
        s_maxQuality = QualityEnum::Ultra;
    }

    void Awake() override;
    void OnDestroy() override;
    // Field "m_loadAndSaveSettings", optional.
    void Deserialize(platform::JsonReader& reader) override;

    // The diagonal in inches is at least LARGE_SCREEN_INCHES. A reported
    // density above 1000 or below 25 dpi is not trusted and read as 150.
    static bool IsLargeScreenDevice();

    static constexpr float LARGE_SCREEN_INCHES = 7.8f;

private:
    bool m_loadAndSaveSettings = true;
    int m_screenHeight = 0;

    static inline QualityEnum s_currentQualityLevel = QualityEnum::High;
    static inline QualityEnum s_maxQuality = QualityEnum::Ultra;
    static inline platform::Ref<QualityController> s_instance;
};

}  // namespace game
