/*
 * Implements the restarts, the progress setter, the event slots and the text of the countdown.
 * Reset and Rewind wipe the slots, so events have to be registered again after them, while
 * SetProgress moves the time and leaves the slots alone.
 */
#include "core/timing/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"

namespace game {

void Timer::Reset() {
    m_duration = 0.0f;
    m_timeCounter = 0.0f;
    ResetTimeEvents();
}

void Timer::Rewind(bool useTimeExcess) {
    // With 1.2 elapsed of 1.0 the next period starts at 0.2; an unfinished timer has no excess and
    // starts at 0.
    m_timeCounter = useTimeExcess ? GetTimeExcess() : 0.0f;
    ResetTimeEvents();
}

void Timer::SetProgress(float newProgress) {
    m_timeCounter = std::clamp(newProgress, 0.0f, 1.0f) * m_duration;
}

void Timer::ResetTimeEvents() {
    m_timeEventsStates.fill(false);
    m_timeEventsTime.fill(0.0f);
}

void Timer::RegisterTimeEvent(int id, float time) {
    if (id < 0 || id >= EVENTS_LENGHT)
        return;
    m_timeEventsStates[static_cast<size_t>(id)] = false;
    m_timeEventsTime[static_cast<size_t>(id)] = time;
}

void Timer::RegisterTimeEventWithProgress(int id, float progress) {
    // Stored as a time, so lengthening the duration later does not move the event.
    RegisterTimeEvent(id, std::clamp(progress, 0.0f, 1.0f) * m_duration);
}

bool Timer::TimeEventReached(int id) {
    if (id < 0 || id >= EVENTS_LENGHT)
        return false;
    const auto i = static_cast<size_t>(id);
    if (m_timeEventsStates[i] || m_timeEventsTime[i] > m_timeCounter)
        return false;
    m_timeEventsStates[i] = true;
    return true;
}

std::string Timer::ToString() const {
    // A zero duration gives inf or NaN here, which must not reach the integer conversion below.
    const float percent = m_timeCounter / m_duration * 100.0f;
    if (!std::isfinite(percent))
        return platform::Format("Time: {0} Total: {1} [{2}%]", m_timeCounter, m_duration, percent);
    // Halves go to the even neighbour.
    const auto rounded = static_cast<long long>(std::nearbyint(percent));
    return platform::Format("Time: {0} Total: {1} [{2}%]", m_timeCounter, m_duration, rounded);
}

}  // namespace game
