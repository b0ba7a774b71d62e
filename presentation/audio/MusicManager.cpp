/*
 * Switches the scene's music, at once through ChangeState or after a delay through
 * ChangeStateMusic. A delayed request starts a DelayedSwitch coroutine, which waits and then calls
 * ChangeState to play the theme and record the state in force. The battle calls keep a static
 * count and turn it into such requests.
 */
#include "presentation/audio/MusicManager.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MusicManager);

REGISTER_RUN_STATE_RESET(MusicManager::ResetBattleStateCount);

void MusicManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_timeToSwitchMusic", m_timeToSwitchMusic);
    m_musicBase.Deserialize(reader, "m_musicBase");
    m_musicBattle.Deserialize(reader, "m_musicBattle");
    m_musicRewards.Deserialize(reader, "m_musicRewards");
}

void MusicManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void MusicManager::Start() {
    ChangeState(DynamicMusicStates::Base);
}

void MusicManager::OnDestroy() {
    // A duplicate that is destroyed leaves the registered manager in place.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void MusicManager::ChangeState(DynamicMusicStates state) {
    const platform::Vector3 origin;
    switch (state) {
        case DynamicMusicStates::None:
            m_musicBase.StopSound();
            break;
        case DynamicMusicStates::Base:
            m_musicBase.PlaySound(origin, DamageGroups::None, HearingIntensities::None);
            break;
        case DynamicMusicStates::Battle:
            m_musicBattle.PlaySound(origin, DamageGroups::None, HearingIntensities::None);
            break;
        case DynamicMusicStates::Rewards:
            m_musicRewards.PlaySound(origin, DamageGroups::None, HearingIntensities::None);
            break;
    }
    m_currentDynamicMusicState = state;
}

bool MusicManager::HasPendingSwitch() const {
    return m_musicCoroutine && IsCoroutineRunning(m_musicCoroutine);
}

void MusicManager::ChangeStateMusic(DynamicMusicStates state) {
    if (state == m_preDynamicMusicState)
        return;
    // No switch is needed, so the newest pending one is stopped. Clearing the requested state lets
    // the same theme be requested again.
    if (state == m_currentDynamicMusicState) {
        if (m_musicCoroutine)
            StopCoroutine(m_musicCoroutine);
        m_preDynamicMusicState = DynamicMusicStates::None;
        m_musicCoroutine = {};
        return;
    }
    m_preDynamicMusicState = state;
    // An earlier pending switch keeps running: switches land in request
    // order and the last one wins.
    m_musicCoroutine = StartCoroutine(DelayedSwitch(state, ++m_switchSerial));
}

platform::Routine MusicManager::DelayedSwitch(DynamicMusicStates state, uint64_t serial) {
    co_await platform::WaitForSeconds(m_timeToSwitchMusic);
    ChangeState(state);
    // With requests 1 and 2 pending, the first to land sees 1 against 2 and keeps the handle, so
    // request 2 can still be stopped.
    if (serial == m_switchSerial)
        m_musicCoroutine = {};
}

void MusicManager::IncreaseBattle() {
    ++s_battleStateCount;
    ChangeStateMusic(DynamicMusicStates::Battle);
}

void MusicManager::DecreaseBattle() {
    --s_battleStateCount;
    // A surplus call takes 0 to -1 and the reset brings it back to 0, so the next battle counts as
    // 1.
    if (s_battleStateCount <= 0) {
        ChangeStateMusic(DynamicMusicStates::Base);
        s_battleStateCount = 0;
    }
}

}  // namespace game
