// The scene's music: a base theme, battle music and a rewards theme, each a
// 2D cue on the MUSIC group, so every switch cross-fades the sound manager's
// music sources. Requested switches wait a short delay so that brief changes
// do not make the music flap.
#pragma once

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/AudioCue.h"

namespace game {

enum class DynamicMusicStates : int32_t { None = 0, Base = 1, Battle = 2, Rewards = 3 };

class MusicManager : public platform::Component {
public:
    // The registered manager; null when none is.
    static MusicManager* Instance() { return s_instance.Get(); }
    // Battle sources active now; it carries over scene loads.
    static int BattleStateCount() { return s_battleStateCount; }
    // Back to no battle; each new run starts with it.
    static void ResetBattleStateCount() { s_battleStateCount = 0; }

    // Applies a state at once: None fades the base theme out, the others
    // play their theme (the sound manager cross-fades to it).
    void ChangeState(DynamicMusicStates state);
    // Requests a state after the switch delay, in scaled time. Asking for
    // the state in force cancels the pending switch; asking again for the
    // state already requested does nothing.
    void ChangeStateMusic(DynamicMusicStates state);
    void PlayRewards() { ChangeStateMusic(DynamicMusicStates::Rewards); }
    void StopRewards() { ChangeStateMusic(DynamicMusicStates::Base); }
    void IncreaseBattle();
    // At a count of 0 or below the base theme is requested and the count is 0.
    void DecreaseBattle();

    DynamicMusicStates CurrentDynamicMusicState() const { return m_currentDynamicMusicState; }
    void SetCurrentDynamicMusicState(DynamicMusicStates state) {
        m_currentDynamicMusicState = state;
    }
    DynamicMusicStates PreDynamicMusicState() const { return m_preDynamicMusicState; }
    void SetPreDynamicMusicState(DynamicMusicStates state) { m_preDynamicMusicState = state; }
    // A delayed switch is waiting.
    bool HasPendingSwitch() const;

    AudioCue& MusicBase() { return m_musicBase; }
    AudioCue& MusicBattle() { return m_musicBattle; }
    AudioCue& MusicRewards() { return m_musicRewards; }
    float TimeToSwitchMusic() const { return m_timeToSwitchMusic; }
    void SetTimeToSwitchMusic(float seconds) { m_timeToSwitchMusic = seconds; }

    // Fields "m_timeToSwitchMusic" and the cue keys "m_musicBase",
    // "m_musicBattle", "m_musicRewards", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Registers this manager unless one is registered already.
    void Awake() override;
    // The base theme from the scene's first frame.
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine DelayedSwitch(DynamicMusicStates state, uint64_t serial);

    float m_timeToSwitchMusic = 1.0f;
    AudioCue m_musicBase;
    AudioCue m_musicBattle;
    AudioCue m_musicRewards;
    platform::Coroutine m_musicCoroutine;
    // Numbers the delayed switches, so one that fires clears the handle only
    // while the handle is still its own and not a later request's.
    uint64_t m_switchSerial = 0;
    DynamicMusicStates m_currentDynamicMusicState = DynamicMusicStates::None;
    DynamicMusicStates m_preDynamicMusicState = DynamicMusicStates::None;

    static inline platform::Ref<MusicManager> s_instance;
    static inline int s_battleStateCount = 0;
};

}  // namespace game
