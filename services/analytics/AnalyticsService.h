// The static facade every analytics event of the game passes through, to the
// one tracker it was initialised with.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/AAnalyticsTracker.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace game {

struct AnalyticsConfig {
    // Not owned: the tracker lives for the whole run (tests reset the facade
    // before theirs goes away).
    AAnalyticsTracker* EventTracker = nullptr;
    std::string FtueEventName;
    std::string FtueStepParameterName;
};

// The library's own tutorial-step event, reused for every step: its name and
// its step field's name are the configured ones.
class EV_FTUE : public IAnalyticsEvent {
public:
    std::string GetEventKey() const override;
    AnalyticsFields GetTrackingFields() const override { return _fields; }
    // Stores the step under the configured step name, replacing an earlier one.
    void SetStep(int32_t step);

private:
    AnalyticsFields _fields;
};

class AnalyticsService {
public:
    static constexpr const char* FTUE_PREF_KEY = "merka_analytics_last_ftue_tracked";

    // A tracker is configured and says it is initialised.
    static bool IsInitialized();
    // Initialize with {tracker, "ftue_landmark", "ftue_step_number"}.
    static void Initialize(AAnalyticsTracker* tracker);
    // A null tracker is refused with an error log. Initialising again with the
    // configured tracker changes nothing; another tracker replaces the whole
    // configuration and is initialised.
    static void Initialize(const AnalyticsConfig& config);
    static const AnalyticsConfig& Config();

    // Hands the event to the tracker. Before initialisation the event is lost
    // with an error log and false; the caller's operation goes on.
    static bool TrackEvent(const IAnalyticsEvent& eventToTrack);
    // Tracks a tutorial step with the configured event once per installation
    // and step order: a step at or below the last one tracked (stored under
    // FTUE_PREF_KEY) is skipped with a warning. False, with an error, when
    // the event or step name is blank. The game itself reports its tutorial
    // with the "ftue_landmark" event instead.
    static bool TrackFTUE(int step);
    // Hands a user property to the tracker; before initialisation it is lost
    // with an error log and false, like an event.
    static bool SetUserProperty(const std::string& name, const std::string& value);

    // Forgets the configuration, so a run's (or test's) tracker is never
    // reached after it; Engine::Reset runs it.
    static void ResetForTests();
};

}  // namespace game
