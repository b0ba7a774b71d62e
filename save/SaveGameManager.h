// The one entry point through which the game is saved. Requests are
// debounced: a save waits 0.2 s of unscaled time and every further request
// within that wait starts it again, so a burst of changes costs one write.
// Features that change saved state without wanting a save of their own set
// AnythingChanged, and AutoSave then saves only when it is set.
#pragma once

#include "core/timing/Timer.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class SurvivorPlayer;

class SaveGameManager : public platform::Component {
public:
    // The debounce delay, in seconds of unscaled time.
    static constexpr float LOCAL_SAVE_GAME_TIMER = 0.2f;

    // The first manager created; null when none exists.
    static SaveGameManager* Instance();

    bool AnythingChanged() const { return m_anythingChanged; }
    void SetAnythingChanged(bool changed) { m_anythingChanged = changed; }
    // While set, AutoSave does nothing.
    bool SuppressAutoSave() const { return m_suppressAutoSave; }
    void SetSuppressAutoSave(bool suppress) { m_suppressAutoSave = suppress; }
    void ToggleAutoSave(bool toggle) { m_autoSaveEnabled = toggle; }
    // A debounced save is waiting.
    bool HasPendingSave() const { return m_pendingSave; }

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
    // Writes at once, unless saving is disabled, whatever the request's force.
    void ApplySaveGame(bool forceUpload, bool forceDownload);

    // Raised where the save is written, with the request's forceUpload and
    // forceDownload: the save subsystem converts the live game into the
    // record and hands it to its provider here.
    platform::Event<bool, bool>& SaveGameApplied() { return m_saveGameApplied; }

    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool m_saveGameEnabled = true;  // a configured value; no code changes it
    bool m_autoSaveEnabled = true;
    Timer m_pendingSaveGameTimer;
    bool m_pendingSave = false;
    bool m_anythingChanged = false;
    platform::Ref<SurvivorPlayer> m_mainPlayer;
    bool m_suppressAutoSave = false;
    platform::Event<bool, bool> m_saveGameApplied;

    static inline platform::Ref<SaveGameManager> s_instance;
};

}  // namespace game
