// The game-wide switches that can change without a new build (the minimum
// game version, hard-coin conversion, automatic matches, the tutorial skip,
// travel points), the one active record of them, and its built-in default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/ScriptableObject.h"

namespace platform {
class JsonReader;
}

namespace game {

// When a private match is created automatically on entering a level.
enum class AutoMatchCreationModes : int32_t {
    None = 0,
    // Only while the player is in a squad.
    Party = 1,
    Always = 2,
};

inline constexpr std::pair<std::string_view, AutoMatchCreationModes>
    kAutoMatchCreationModesNames[] = {
        {"None", AutoMatchCreationModes::None},
        {"Party", AutoMatchCreationModes::Party},
        {"Always", AutoMatchCreationModes::Always},
};
constexpr std::span<const std::pair<std::string_view, AutoMatchCreationModes>> EnumNames(
    AutoMatchCreationModes) {
    return kAutoMatchCreationModesNames;
}

class GameConfig {
public:
    // The lowest game version allowed to run; empty for no minimum.
    const std::string& MinGameVersion() const { return m_minGameVersion; }
    bool AllowHardCoinConversion() const { return m_allowHardCoinConversion; }
    AutoMatchCreationModes AutoMatchCreationMode() const { return m_autoMatchCreationMode; }
    bool SkipFtue() const { return m_skipFtue; }
    bool UseTravelPoints() const { return m_useTravelPoints; }
    // Where the active record came from; overwritten whenever a record
    // becomes active.
    const std::string& Source() const { return m_source; }
    void SetSource(std::string source) { m_source = std::move(source); }

    // The active record; null until the first configuration is chosen.
    static const GameConfig* Instance();
    static void SetActiveGameConfig(const GameConfig& gameConfig);
    // No record active, as at the start of a run.
    static void ResetActiveGameConfig();

    // The keys "m_minGameVersion", "m_allowHardCoinConversion",
    // "m_autoMatchCreationMode" (the mode's integer value), "m_skipFtue",
    // "m_useTravelPoints" and "m_source"; absent keys keep their values and
    // other keys are ignored. A value of the wrong type, or a mode that is
    // none of the modes, is an error of the reader.
    void Deserialize(platform::JsonReader& reader);
    // A record from its JSON text, starting from the defaults; nothing when
    // the text is not a JSON object of such values, with the reason in
    // `error`.
    static std::optional<GameConfig> FromJson(std::string_view json, std::string& error);

    // "m_minGameVersion: 1.2.0, m_allowHardCoinConversion: True,
    // m_autoMatchCreationMode: Party, m_skipFtue: False, m_useTravelPoints:
    // True, m_source: Default".
    std::string ToString() const;

    bool operator==(const GameConfig&) const = default;

private:
    std::string m_minGameVersion;
    bool m_allowHardCoinConversion = false;
    AutoMatchCreationModes m_autoMatchCreationMode = AutoMatchCreationModes::None;
    bool m_skipFtue = false;
    bool m_useTravelPoints = false;
    std::string m_source;
};

// The built-in default configuration: a definition asset whose fields are
// those of the record.
class GameConfigSO : public platform::ScriptableObject {
public:
    const GameConfig& Content() const { return m_content; }

    void Deserialize(platform::JsonReader& reader) override;

private:
    GameConfig m_content;
};

}  // namespace game
