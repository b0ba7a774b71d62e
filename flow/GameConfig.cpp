#include "flow/GameConfig.h"

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"

namespace game {

REGISTER_RUN_STATE_RESET(GameConfig::ResetActiveGameConfig);

REGISTER_ASSET(GameConfigSO);

namespace {

std::optional<GameConfig>& ActiveConfig() {
    static std::optional<GameConfig> active;
    return active;
}

std::string_view ModeName(AutoMatchCreationModes mode) {
    for (const auto& [name, value] : kAutoMatchCreationModesNames) {
        if (value == mode)
            return name;
    }
    return "None";
}

}  // namespace

const GameConfig* GameConfig::Instance() {
    return ActiveConfig() ? &*ActiveConfig() : nullptr;
}

void GameConfig::SetActiveGameConfig(const GameConfig& gameConfig) {
    ActiveConfig() = gameConfig;
}

void GameConfig::ResetActiveGameConfig() {
    ActiveConfig().reset();
}

void GameConfig::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minGameVersion", m_minGameVersion);
    reader.Optional("m_allowHardCoinConversion", m_allowHardCoinConversion);
    int32_t mode = static_cast<int32_t>(m_autoMatchCreationMode);
    if (reader.Optional("m_autoMatchCreationMode", mode)) {
        if (mode >= static_cast<int32_t>(AutoMatchCreationModes::None) &&
            mode <= static_cast<int32_t>(AutoMatchCreationModes::Always))
            m_autoMatchCreationMode = static_cast<AutoMatchCreationModes>(mode);
        else
            reader.Error("m_autoMatchCreationMode",
                         platform::Format("{0} is no automatic match creation mode", mode));
    }
    reader.Optional("m_skipFtue", m_skipFtue);
    reader.Optional("m_useTravelPoints", m_useTravelPoints);
    reader.Optional("m_source", m_source);
}

std::optional<GameConfig> GameConfig::FromJson(std::string_view json, std::string& error) {
    platform::ContentErrors errors;
    nlohmann::json node;
    GameConfig config;
    if (platform::ParseJsonText(json, "CONFIG_JSON", node, errors)) {
        platform::JsonReader reader(node, "CONFIG_JSON", "", errors);
        config.Deserialize(reader);
    }
    if (!errors.Empty()) {
        error = errors.ToString();
        return std::nullopt;
    }
    error.clear();
    return config;
}

std::string GameConfig::ToString() const {
    return platform::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}",
                            "m_minGameVersion", m_minGameVersion, "m_allowHardCoinConversion",
                            m_allowHardCoinConversion, "m_autoMatchCreationMode",
                            ModeName(m_autoMatchCreationMode), "m_skipFtue", m_skipFtue,
                            "m_useTravelPoints", m_useTravelPoints, "m_source", m_source);
}

void GameConfigSO::Deserialize(platform::JsonReader& reader) {
    m_content.Deserialize(reader);
}

}  // namespace game
