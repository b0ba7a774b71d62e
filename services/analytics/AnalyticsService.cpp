#include "services/analytics/AnalyticsService.h"

#include <algorithm>
#include <cctype>

#include "platform/core/RunState.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_RUN_STATE_RESET(AnalyticsService::ResetForTests);
namespace {

AnalyticsConfig& State() {
    static AnalyticsConfig config;
    return config;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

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
}

}  // namespace game
