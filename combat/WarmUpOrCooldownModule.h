// A timed phase of a ranged weapon: the spin-up before its first shot (a
// warm-up) or the wind-down after its last (a cool-down). The weapon's state
// machine starts, stops and cancels it.
#pragma once

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class RangedWeapon;

class WarmUpOrCooldownModule : public platform::Component {
public:
    bool IsWarmUp() const { return m_isWarmUp; }
    void SetIsWarmUp(bool warmUp) { m_isWarmUp = warmUp; }
    float DurationSecs() const { return m_durationSecs; }
    void SetDurationSecs(float seconds) { m_durationSecs = seconds; }
    bool HasStarted() const { return m_hasStarted; }

    // Starts the timer over the duration.
    void StartModule(RangedWeapon* weapon);
    void CustomUpdate(float deltaTime);
    bool HasEnded() const { return m_timer.HasFinished(); }
    void StopModule() { m_hasStarted = false; }
    void Cancel();

    // "m_isWarmUp", "m_durationSecs".
    // TODO: the start and cancel clips (3-D on the NORMAL mixer group) and
    // the start particles wait for the sound manager's clip playback
    // (presentation 0.18) and the particle manager's cache (presentation 0.1).
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_isWarmUp = true;
    float m_durationSecs = 1.0f;
    Timer m_timer;
    platform::Ref<RangedWeapon> m_weapon;
    bool m_hasStarted = false;
};

}  // namespace game
