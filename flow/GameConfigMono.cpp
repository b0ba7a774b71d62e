#include "flow/GameConfigMono.h"

#include <utility>

#include "devtools/VantorDebug.h"
#include "items/transactions/TransactionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/FeatureConfig.h"

namespace game {

REGISTER_COMPONENT(GameConfigMono);

void GameConfigMono::Log(std::string_view message) {
    platform::Debug::Log("<color=white>[GameConfig] " + std::string(message) + "</color>");
}

void GameConfigMono::LogError(std::string_view message) {
    platform::Debug::LogError("<color=white>[GameConfig] " + std::string(message) + "</color>");
}

GameConfig GameConfigMono::DefaultConfig() const {
    if (m_defaultConfig != nullptr)
        return m_defaultConfig->Content();
    platform::Debug::LogError("[ERROR] GameConfigMono has no default configuration asset");
    return GameConfig();
}

void GameConfigMono::GetGameConfig() {
    if (!FeatureConfig::ServerEnabled()) {
        if (VantorDebug::IsDebug() && m_useTestConfig)
            SetConfig(m_gameConfigTest, "Test");
        else
            SetConfig(DefaultConfig(), "Default");
        return;
    }
    if (m_downloadRoutine)
        StopCoroutine(m_downloadRoutine);
    m_downloadRoutine = StartCoroutine(DownloadGameConfig());
    // A component that cannot run routines still owes its caller a choice.
    if (!m_downloadRoutine)
        ChooseOnline();
}

platform::Routine GameConfigMono::DownloadGameConfig() {
    ChooseOnline();
    co_await platform::NextFrame();
    m_downloadRoutine = {};
}

void GameConfigMono::ChooseOnline() {
    m_initializing = true;
    if (VantorDebug::IsDebug() && m_useTestConfig) {
        SetConfig(m_gameConfigTest, "Test");
    } else {
        SetConfig(DefaultConfig(), "Default");
        const bool skipCache = VantorDebug::IsDebug() && m_debugOnlySkipDownloadFromServer;
        const std::string cached =
            skipCache ? std::string() : platform::PlayerPrefs::GetString(CONFIG_JSON);
        if (!cached.empty()) {
            Log("Using Cached Config");
            std::string error;
            if (std::optional<GameConfig> config = GameConfig::FromJson(cached, error))
                SetConfig(*config, std::string(CACHED_CONFIG_SOURCE));
            else
                LogError(platform::Format(
                    "[ERROR] Unable to parse {0} as Dictionary<string, object>\n{1}", cached,
                    error));
        }
    }
    if (const GameConfig* active = GameConfig::Instance())
        Log(active->ToString());
    m_initializing = false;
}

void GameConfigMono::SetConfig(const GameConfig& gameConfig, std::string source) {
    m_selectedGameConfig = gameConfig;
    m_selectedGameConfig.SetSource(std::move(source));
    GameConfig::SetActiveGameConfig(m_selectedGameConfig);
    if (TransactionManager* manager = TransactionManager::Instance())
        manager->ToggleAllowHardCoinConversion(m_selectedGameConfig.AllowHardCoinConversion());
    else
        platform::Debug::LogError("Can't config TransactionManager because Instance is null");
}

void GameConfigMono::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Optional("m_defaultConfig", key) && !key.empty()) {
        m_defaultConfig = platform::AssetDatabase::Load<GameConfigSO>(key, &reader.Errors());
        if (m_defaultConfig == nullptr)
            reader.Error("m_defaultConfig", "'" + key + "' couldn't be loaded");
    }
    reader.Optional("m_useTestConfig", m_useTestConfig);
    reader.Object(
        "m_gameConfigTest",
        [this](platform::JsonReader& child) { m_gameConfigTest.Deserialize(child); }, false);
    reader.Optional("m_debugOnlySkipDownloadFromServer", m_debugOnlySkipDownloadFromServer);
}

}  // namespace game
