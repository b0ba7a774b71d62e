// Chooses the active game configuration: the built-in default, the test
// record while developing, or the JSON text cached in the stored preferences.
// The game initialisation and the return from the background ask it, then
// read GameConfig::Instance().
#pragma once

#include <string>
#include <string_view>

#include "flow/GameConfig.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace game {

class GameConfigMono : public platform::Component {
public:
    // The stored-preference key of the cached JSON; the game only reads it.
    static constexpr std::string_view CONFIG_JSON = "CONFIG_JSON";
    // The source of a record read from the cached JSON.
    static constexpr std::string_view CACHED_CONFIG_SOURCE = "Cached CONFIG_JSON";

    // Chooses the configuration, each time from the built-in default. With
    // online play disabled it is the default or the test record, at once and
    // without logs. Otherwise a routine makes the choice, also within this
    // call, then waits one frame; a choice still running is restarted.
    void GetGameConfig();
    // Makes the record active under `source` and passes its hard-coin
    // conversion switch to the transaction manager (an error line when there
    // is none; the record is active all the same).
    void SetConfig(const GameConfig& gameConfig, std::string source);
    // The choice routine is making its choice.
    bool Initializing() const { return m_initializing; }
    const GameConfig& SelectedGameConfig() const { return m_selectedGameConfig; }

    // "m_defaultConfig" (a GameConfigSO key), "m_useTestConfig",
    // "m_gameConfigTest" (an object of the record's keys) and
    // "m_debugOnlySkipDownloadFromServer"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Routine DownloadGameConfig();
    void ChooseOnline();
    // The default asset's record; the record's own defaults, with an error
    // line, when no asset is set.
    GameConfig DefaultConfig() const;
    static void Log(std::string_view message);
    static void LogError(std::string_view message);

    const GameConfigSO* m_defaultConfig = nullptr;
    bool m_useTestConfig = false;
    GameConfig m_gameConfigTest;
    bool m_debugOnlySkipDownloadFromServer = false;

    GameConfig m_selectedGameConfig;
    platform::Coroutine m_downloadRoutine;
    bool m_initializing = false;
};

}  // namespace game
