// The level senders: they read where the main player is (the running level's
// mission, the city), which the inline senders of the header need not know.
#include "services/analytics/MerkaAnalyticsUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "core/util/KQZ_Extensions.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/core/RunState.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsEvents.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_RUN_STATE_RESET([] { MerkaAnalyticsUtils::StoreSurvivorForAnalytics({}); });

namespace {

constexpr const char* LEVEL_START_NAME_KEY = "level_start_name";
constexpr const char* LEVEL_START_TIME_KEY = "level_start_time";
constexpr const char* BASE_FROM_START_KEY = "base_from_start";
constexpr const char* CITY_SCENE = "City";
constexpr const char* CITY_CODE = "base";

enum class LevelPlace { None, City, Mission };

// Where the main player is: the city, a mission level (with its level code)
// or neither (the world map, the tutorial's own scenes).
LevelPlace CurrentPlace(std::string& code) {
    code.clear();
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
        if (const MissionConfig* mission = level->MissionConfig()) {
            if (mission->m_missionType == MissionTypes::City || mission->m_sceneName == CITY_SCENE)
                return LevelPlace::City;
            code = MerkaAnalyticsUtils::ParseSceneNameFromString(mission->m_sceneName);
            return LevelPlace::Mission;
        }
    }
    const platform::Scene active = platform::SceneManager::GetActiveScene();
    return active.name() == CITY_SCENE ? LevelPlace::City : LevelPlace::None;
}

bool TutorialCompleted() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr && player->IsFtueCompleted();
}

}  // namespace

std::string MerkaAnalyticsUtils::ParseSceneNameFromString(std::string_view sceneName) {
    static constexpr std::pair<std::string_view, std::string_view> CODES[] = {
        {"Level 1-1 Forest", "forest"},
        {"Level 1-1_2 Forest 2", "forest2"},
        {"Level 1-2 Cable Car Down", "cablecar"},
        {"Level 1-4 Helicopter Down", "helicopter"},
        {"City", "base"},
        {"FTUE Level", "ftue"},
    };
    for (const auto& [name, code] : CODES) {
        if (name == sceneName)
            return std::string(code);
    }
    return {};
}

std::string MerkaAnalyticsUtils::ParseSceneNameFromInt(int index) {
    static constexpr std::string_view CODES[] = {"base", "forest", "forest2", "cablecar",
                                                 "helicopter"};
    if (index < 0 || index >= static_cast<int>(std::size(CODES)))
        return {};
    return std::string(CODES[index]);
}

std::string MerkaAnalyticsUtils::GetLastPlayedScene() {
    return platform::PlayerPrefs::GetString(LEVEL_START_NAME_KEY, "-1");
}

void MerkaAnalyticsUtils::SendLevelUnlockAnalytics(int connectionId) {
    NamedAnalyticsEvent::Track("level_unlock",
                               {{"level_name", ParseSceneNameFromInt(connectionId)}});
}

void MerkaAnalyticsUtils::SendStartLevelAnalytics() {
    if (!TutorialCompleted())
        return;
    const std::string from = GetLastPlayedScene();
    std::string code;
    switch (CurrentPlace(code)) {
        case LevelPlace::City:
            if (platform::PlayerPrefs::GetInt(BASE_FROM_START_KEY, 0) == 1) {
                LevelStart::Track(CITY_CODE, "-1", -1);
                platform::PlayerPrefs::SetInt(BASE_FROM_START_KEY, 0);
            } else {
                LevelStart::Track(CITY_CODE, from, -1);
            }
            platform::PlayerPrefs::SetString(LEVEL_START_NAME_KEY, CITY_CODE);
            break;
        case LevelPlace::Mission:
            LevelStart::Track(code, from, -1);
            platform::PlayerPrefs::SetString(LEVEL_START_NAME_KEY, code);
            break;
        case LevelPlace::None:
            break;
    }
    analytics_detail::StoreNow(LEVEL_START_TIME_KEY);
}

void MerkaAnalyticsUtils::SendEndLevelAnalytics() {
    if (!TutorialCompleted())
        return;
    std::string code;
    const LevelPlace place = CurrentPlace(code);
    if (place == LevelPlace::None)
        return;
    // The start time stays: only a new start replaces it.
    platform::DateTime start;
    const bool known = platform::DateTime::TryParse(
        platform::PlayerPrefs::GetString(LEVEL_START_TIME_KEY, ""), start);
    const double seconds =
        known ? std::max(0.0, std::floor((platform::Clock::UtcNow() - start).TotalSeconds())) : 0.0;
    NamedAnalyticsEvent::Track(
        "level_end", {{"level_name", place == LevelPlace::City ? std::string(CITY_CODE) : code},
                      {"seconds", WholeSeconds(seconds)}});
}

namespace {

// The survivor summaries' attribute order.
constexpr CitySurvivorAttributeTypes kManageSurvivorAttributes[] = {
    CitySurvivorAttributeTypes::Crafting, CitySurvivorAttributeTypes::Military,
    CitySurvivorAttributeTypes::Intelligence, CitySurvivorAttributeTypes::Survival};

template <class F>
std::string JoinManageSurvivorPoints(F&& pointsOf) {
    std::string joined;
    for (CitySurvivorAttributeTypes type : kManageSurvivorAttributes) {
        if (!joined.empty())
            joined += '_';
        joined += std::to_string(pointsOf(type));
    }
    return joined;
}

}  // namespace

void MerkaAnalyticsUtils::SendManageSurvivorAnalytics(const CitySurvivorData& citySurvivorData,
                                                      bool enabled) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    auto cityTotal = [player](CitySurvivorAttributeTypes type) {
        return player != nullptr ? player->CityData().GetAllActivePoints(type).NormalPoints : 0;
    };
    const std::string now = JoinManageSurvivorPoints(cityTotal);
    const std::string before = JoinManageSurvivorPoints([&](CitySurvivorAttributeTypes type) {
        const int own = citySurvivorData.GetAttributesPoints(type);
        if (own < 1)
            return 0;
        return std::max(0, enabled ? cityTotal(type) - own : cityTotal(type) + own);
    });
    NamedAnalyticsEvent::Track(
        "manage_survivor",
        {{"survivor_id", citySurvivorData.UniqueID()},
         {"survivor_rarity", KQZ_Extensions::NameOf(citySurvivorData.Rarity())},
         {"survivor_points", JoinManageSurvivorPoints([&](CitySurvivorAttributeTypes type) {
              return citySurvivorData.GetAttributesPoints(type);
          })},
         {"prev_player_surv_points", before},
         {"new_player_surv_points", now},
         {"enabled", int32_t{enabled ? 1 : 0}}});
}

}  // namespace game
