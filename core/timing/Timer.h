// The countdown behind every cooldown, window, delay and polling interval. It
// has no clock of its own: its owner advances it with the step it chooses
// (frame time, unscaled time or the physics step) and asks whether the
// duration has passed. Five one-shot time events report once each when the
// elapsed time reaches their moment.
#pragma once

#include <array>
#include <string>

namespace game {

enum class TimerEvents { Timer1 = 0, Timer2 = 1, Timer3 = 2, Timer4 = 3, Timer5 = 4 };

class Timer {
public:
    static constexpr int EVENTS_LENGHT = 5;

    Timer() { Reset(); }
    explicit Timer(float time) {
        Reset();
        m_duration = time;
    }

    float Duration() const { return m_duration; }
    float Elapsed() const { return m_timeCounter; }

    // A full restart with a new length.
    void SetTime(float time) {
        Reset();
        m_duration = time;
    }
    void Reset();
    void IncrementTimerWithoutReset(float time) { m_duration += time; }
    // Owners repeating a period rewind with the excess, so a late frame does
    // not stretch the next period.
    void Rewind(bool useTimeExcess);
    void NewLap() { m_timeCounter -= m_duration; }
    void Finish() { m_timeCounter = m_duration; }
    void SetProgress(float newProgress);
    void ResetTimeEvents();

    // Adds the step; true once the duration has passed.
    bool Update(float deltaTime) {
        m_timeCounter += deltaTime;
        return m_duration <= m_timeCounter;
    }
    bool HasFinished() const { return m_duration <= m_timeCounter; }
    float GetTimeExcess() const { return HasFinished() ? m_timeCounter - m_duration : 0.0f; }
    float GetTimeLeft() const { return m_duration - m_timeCounter; }
    float GetTime() const { return m_timeCounter; }
    // Not clamped: above 1 once finished; a zero duration gives inf or NaN.
    float GetProgress() const { return m_timeCounter / m_duration; }
    float GetInverseProgress() const { return 1.0f - GetProgress(); }
    bool Major(float time) const { return time <= m_timeCounter; }
    bool Between(float start, float end) const {
        return start <= m_timeCounter && m_timeCounter <= end;
    }

    // Slots outside 0..4 are ignored (and never reached).
    void RegisterTimeEvent(TimerEvents tickEventID, float time) {
        RegisterTimeEvent(static_cast<int>(tickEventID), time);
    }
    void RegisterTimeEvent(int tickEventID, float time);
    void RegisterTimeEventWithProgress(TimerEvents tickEventID, float progress) {
        RegisterTimeEventWithProgress(static_cast<int>(tickEventID), progress);
    }
    void RegisterTimeEventWithProgress(int tickEventID, float progress);
    bool TimeEventReached(TimerEvents tickEventID) {
        return TimeEventReached(static_cast<int>(tickEventID));
    }
    bool TimeEventReached(int tickEventID);

    // "Time: {0} Total: {1} [{2}%]"
    std::string ToString() const;

private:
    float m_duration = 0.0f;
    float m_timeCounter = 0.0f;
    std::array<bool, EVENTS_LENGHT> m_timeEventsStates{};
    std::array<float, EVENTS_LENGHT> m_timeEventsTime{};
};

}  // namespace game
