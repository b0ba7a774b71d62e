// The game's analytics tracker: every event goes to the analytics client as
// one call, its own fields preceded by ten common parameters that describe
// the player at that moment, and is logged as "ANALYTICS: ...".
#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsClient.h"
#include "services/analytics/AAnalyticsTracker.h"

namespace game {

class FirebaseAnalytics : public AAnalyticsTracker {
public:
    static constexpr const char* PARAM_PLAYER_LEVEL = "player_level";
    static constexpr const char* PARAM_DEV_MODE = "dev_mode";
    static constexpr const char* PARAM_BALANCE_CURRENCY = "balance_currency";
    static constexpr const char* PARAM_NOTIF_STATUS = "notif_status";
    static constexpr const char* PARAM_SECONDS_PLAYED = "seconds_played";
    static constexpr const char* PARAM_USER_EQUIPMENT = "user_equipment";
    static constexpr const char* PARAM_USER_STATS = "user_stats";
    static constexpr const char* PARAM_USER_TOOLS = "user_tools";
    static constexpr const char* PARAM_USER_FOOD = "user_food";
    static constexpr const char* PARAM_PREVIOUS_VERSION = "previous_version";
    static constexpr const char* DEFAULT_USER_EQUIPMENT = "-1_-1_-1_-1_-1";
    static constexpr const char* DEFAULT_USER_STATS = "100_100_100_0_0_0_0_0_0_0_0";
    static constexpr const char* DEFAULT_USER_TOOLS = "-1_-1";
    static constexpr const char* DEFAULT_USER_FOOD = "-1";

    // The one tracker of the app.
    static FirebaseAnalytics& Instance();

    void Initialize() override { m_isInitialized = true; }
    bool IsInitialized() const override { return m_isInitialized; }
    // Logs the event with its parameters and sends it to the analytics client.
    void TrackEvent(const IAnalyticsEvent& eventToTrack) override;
    // Straight to the analytics client.
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // The common parameters, then the event's fields in their order; each
    // also appended to `stringParams` as "name = value". Computing the
    // common parameters stores the player's last known stats, tools and
    // food in the preferences and flushes them.
    std::vector<platform::AnalyticsParameter> BuildParameters(
        const AnalyticsFields& eventParams, std::vector<std::string>& stringParams) const;

private:
    static void InsertCommonParameters(std::vector<platform::AnalyticsParameter>& parameters,
                                       std::vector<std::string>& stringParams);
    static void InsertEventParameters(const AnalyticsFields& eventParams,
                                      std::vector<platform::AnalyticsParameter>& parameters,
                                      std::vector<std::string>& stringParams);

    bool m_isInitialized = false;
};

}  // namespace game
