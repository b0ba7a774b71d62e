// The one entry point through which the game is saved and loaded. It holds the
// current save record and hands it to the scene's save provider. Requests are
// debounced: a save waits 0.2 s of unscaled time and every further request
// within that wait starts it again, so a burst of changes costs one write.
// Features that change saved state without wanting a save of their own set
// AnythingChanged, and AutoSave then saves only when it is set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/timing/Timer.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class SaveGameProvider;
class SerializableGameData;
class SurvivorPlayer;

class SaveGameManager : public platform::Component {
public:
    // The debounce delay, in seconds of unscaled time.
    static constexpr float LOCAL_SAVE_GAME_TIMER = 0.2f;

    SaveGameManager();
    ~SaveGameManager() override;

    // The first manager created; null when none exists.
    static SaveGameManager* Instance();

    // The current record: the empty record of creation until a load succeeds.
    // Saves convert into this same object; a load or a reset replaces it,
    // which ends every reference to the old one: read it again after
    // LoadGame, ResetSaveGame, ForceResetAndSave or CheckData.
    game::SerializableGameData& SerializableGameData() { return *m_serializableGameData; }
    // True from LoadGame until the provider answers the newest load.
    bool IsLoading() const { return m_loading; }

    bool AnythingChanged() const { return m_anythingChanged; }
    void SetAnythingChanged(bool changed) { m_anythingChanged = changed; }
    // Sets AnythingChanged on the running manager, when there is one.
    static void MarkChanged();
    // While set, AutoSave does nothing.
    bool SuppressAutoSave() const { return m_suppressAutoSave; }
    void SetSuppressAutoSave(bool suppress) { m_suppressAutoSave = suppress; }
    void ToggleAutoSave(bool toggle) { m_autoSaveEnabled = toggle; }
    // A debounced save is waiting.
    bool HasPendingSave() const { return m_pendingSave; }

    // The provider the scene assigns ("m_localSaveGameProvider", an asset
    // key); not owned, it lives as long as the game.
    SaveGameProvider* LocalSaveGameProvider() const { return m_localSaveGameProvider; }
    void SetLocalSaveGameProvider(SaveGameProvider* provider) {
        m_localSaveGameProvider = provider;
    }

    // Asks the provider for the record; the answer arrives in OnGameLoaded.
    // Without a provider it logs an error and IsLoading stays false.
    void LoadGame(bool forceDownload);
    // A successful answer with a record makes it the current record;
    // anything else is logged and the current record kept. Ends the loading.
    void OnGameLoaded(bool success, std::shared_ptr<game::SerializableGameData> record);

    // Saves the main local player. `force` passes a disabled save's first
    // check; `now` writes in this call instead of after the debounce;
    // `forceUpload` and `forceDownload` go to the provider with the write.
    void SaveGame(bool force, bool now, bool forceUpload, bool forceDownload);
    // Only one player per device is saved: the first one saved.
    void SaveGame(SurvivorPlayer* survivorPlayer, bool force, bool now, bool forceUpload,
                  bool forceDownload);
    // `force` marks the game as changed; then a debounced save when automatic
    // saving is on, something changed and it is not suppressed.
    void AutoSave(bool force);
    // Converts the live game into the record and hands it to the provider at
    // once, unless saving is disabled, whatever the request's force. A save
    // that cannot be made is reported failed through GameSaved.
    void ApplySaveGame(bool forceUpload, bool forceDownload);

    // Developer reset: without `ftueCompleted` the save file, its backup and
    // every stored preference go and the game restarts from a new record;
    // the tutorial flag is set to `ftueCompleted` and the record written with
    // upload and download forced. The game controller reloads once the
    // provider reports success.
    void ForceResetAndSave(bool ftueCompleted);
    // Replaces the record by a new empty one marked new.
    void ResetSaveGame();
    platform::DateTime GetLastSaveGameDateTime() const;

    // The main local player's bag tools: the cutting tools' id names joined
    // by "/", "_", the mining tools' likewise; "-1" for a family with none.
    static std::string SavePlayerTools();
    // The bag's usable foods without a cooldown family, joined by "_"; "-1"
    // for none.
    static std::string SavePlayerFood();

    // Raised when a save has converted the live game into the record, with
    // the request's forceUpload and forceDownload, before the provider gets it.
    platform::Event<bool, bool>& SaveGameApplied() { return m_saveGameApplied; }
    // Raised once per save when it ends: true when the provider reported it
    // stored, false when it failed or could not be made. A provider that
    // never reports (the in-memory one) raises nothing.
    platform::Event<bool>& GameSaved() { return m_gameSaved; }

    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameSaved(bool success);
    void WriteSummaryPreferences(const SurvivorPlayer& player) const;
    std::string ProviderName() const;

    SaveGameProvider* m_localSaveGameProvider = nullptr;
    bool m_saveGameEnabled = true;  // a configured value; no code changes it
    bool m_autoSaveEnabled = true;
    std::shared_ptr<game::SerializableGameData> m_serializableGameData;
    Timer m_pendingSaveGameTimer;
    bool m_loading = false;
    // Each load is numbered; only the newest one's answer counts.
    uint64_t m_loadSerial = 0;
    bool m_pendingSave = false;
    bool m_anythingChanged = false;
    platform::Ref<SurvivorPlayer> m_mainPlayer;
    bool m_suppressAutoSave = false;
    platform::Event<bool, bool> m_saveGameApplied;
    platform::Event<bool> m_gameSaved;

    static inline platform::Ref<SaveGameManager> s_instance;
};

// The save upgrade rule that runs right after loading.
class GameVersionSaveGameOperations {
public:
    // Saves from before this version are not carried over.
    static constexpr std::string_view RESET_VERSION = "0.1.0_12";

    // True, after replacing the manager's record by a new one, when the
    // record's stored game version is below RESET_VERSION. A record that
    // stores no version, or that never came from a save (its version is the
    // new-record mark), is left alone.
    static bool CheckData(const game::SerializableGameData& serializableGameData);
    static void Log(std::string_view msg, std::string_view version);
};

}  // namespace game
