#include "save/SaveGameManager.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(SaveGameManager);

SaveGameManager* SaveGameManager::Instance() {
    return s_instance.Get();
}

void SaveGameManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_saveGameEnabled", m_saveGameEnabled);
}

void SaveGameManager::Awake() {
    // A second manager stays alive but is never used.
    if (!s_instance)
        s_instance = this;
}

void SaveGameManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void SaveGameManager::SaveGame(bool force, bool now, bool forceUpload, bool forceDownload) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] No main local player found in the Players list.");
        return;
    }
    SaveGame(player, force, now, forceUpload, forceDownload);
}

void SaveGameManager::SaveGame(SurvivorPlayer* survivorPlayer, bool force, bool now,
                               bool forceUpload, bool forceDownload) {
    if (!m_saveGameEnabled && !force) {
        platform::Debug::LogWarning("[WARNING] SaveGame is disabled");
        return;
    }
    if (survivorPlayer == nullptr) {
        platform::Debug::LogError("[ERROR] You need to set a survivorPlayer before saving.");
        return;
    }
    if (SurvivorPlayer* recorded = m_mainPlayer.Get();
        recorded != nullptr && recorded != survivorPlayer) {
        platform::Debug::LogError(
            "[ERROR] The SaveGameManager need to be extended to save different players game "
            "states in the same machine. Old: " +
            recorded->PlayerName() + " New: " + survivorPlayer->PlayerName());
        return;
    }
    m_anythingChanged = false;
    m_mainPlayer = survivorPlayer;
    if (now) {
        ApplySaveGame(forceUpload, forceDownload);
        // TODO: with the player's in-scene survivor, the summary preferences
        // ("player_level", "player_health", "player_attack", "player_armor",
        // "user_tools", "user_food") are written here and flushed; the
        // survivor comes with the player subsystem.
        return;
    }
    m_pendingSaveGameTimer.SetTime(LOCAL_SAVE_GAME_TIMER);
    m_pendingSave = true;
}

void SaveGameManager::AutoSave(bool force) {
    if (force)
        m_anythingChanged = true;
    if (m_autoSaveEnabled && m_anythingChanged && !m_suppressAutoSave)
        SaveGame(false, false, false, false);
}

void SaveGameManager::Update() {
    // Unscaled, so a pending save still runs while the game is paused.
    if (!m_pendingSave)
        return;
    if (m_pendingSaveGameTimer.Update(platform::Time::unscaledDeltaTime())) {
        m_pendingSave = false;
        ApplySaveGame(false, false);
    }
}

void SaveGameManager::ApplySaveGame(bool forceUpload, bool forceDownload) {
    if (!m_saveGameEnabled) {
        platform::Debug::LogWarning("[WARNING] SaveGame is disabled");
        return;
    }
    m_pendingSave = false;
    m_saveGameApplied.Invoke(forceUpload, forceDownload);
}

}  // namespace game
