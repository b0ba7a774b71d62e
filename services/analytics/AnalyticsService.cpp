#include "services/analytics/AnalyticsService.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

REGISTER_RUN_STATE_RESET(AnalyticsService::ResetForTests);
namespace {

AnalyticsConfig& State() {
    static AnalyticsConfig config;
    return config;
}

EV_FTUE& FtueEvent() {
    static EV_FTUE event;
    return event;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

std::string EV_FTUE::GetEventKey() const {
    return State().FtueEventName;
}

void EV_FTUE::SetStep(int32_t step) {
    const std::string& name = State().FtueStepParameterName;
    for (auto& [field, value] : _fields) {
        if (field == name) {
            value = step;
            return;
        }
    }
    _fields.emplace_back(name, step);
}

bool AnalyticsService::IsInitialized() {
    const AnalyticsConfig& config = State();
    return config.EventTracker != nullptr && config.EventTracker->IsInitialized();
}

void AnalyticsService::Initialize(AAnalyticsTracker* tracker) {
    Initialize(AnalyticsConfig{tracker, "ftue_landmark", "ftue_step_number"});
}

void AnalyticsService::Initialize(const AnalyticsConfig& config) {
    if (config.EventTracker == nullptr) {
        platform::Debug::LogError("[Analytics] The Analytics tracker cannot be null.");
        return;
    }
    if (IsBlank(config.FtueEventName) || IsBlank(config.FtueStepParameterName)) {
        platform::Debug::LogWarning(
            "[Analytics] FTUE event name and step parameter name not properly configured. FTUE "
            "steps won't be tracked.");
    }
    if (State().EventTracker == config.EventTracker)
        return;
    State() = config;
    config.EventTracker->Initialize();
}

const AnalyticsConfig& AnalyticsService::Config() {
    return State();
}

bool AnalyticsService::TrackEvent(const IAnalyticsEvent& eventToTrack) {
    if (!IsInitialized()) {
        platform::Debug::LogError("[Analytics] Service not initialized. Cannot track events.");
        return false;
    }
    State().EventTracker->TrackEvent(eventToTrack);
    return true;
}

bool AnalyticsService::TrackFTUE(int step) {
    const AnalyticsConfig& config = State();
    if (IsBlank(config.FtueEventName) || IsBlank(config.FtueStepParameterName)) {
        platform::Debug::LogError(
            "[Analytics] Cannot track FTUE steps: Event name and step parameter name not "
            "properly configured.");
        return false;
    }
    const int last = platform::PlayerPrefs::GetInt(FTUE_PREF_KEY, 0);
    if (last >= step) {
        platform::Debug::LogWarning(platform::Format(
            "[Analytics] Trying to track FTUE Step {0}, but last step tracked is {1}. Skipping.",
            step, last));
        return false;
    }
    FtueEvent().SetStep(step);
    if (!TrackEvent(FtueEvent()))
        return false;
    platform::PlayerPrefs::SetInt(FTUE_PREF_KEY, step);
    platform::PlayerPrefs::Save();
    return true;
}

bool AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (!IsInitialized()) {
        platform::Debug::LogError(
            "[Analytics] Service not initialized. Cannot set user property: " + name);
        return false;
    }
    State().EventTracker->SetUserProperty(name, value);
    return true;
}

void AnalyticsService::ResetForTests() {
    State() = AnalyticsConfig{};
    FtueEvent() = EV_FTUE{};
}

}  // namespace game
