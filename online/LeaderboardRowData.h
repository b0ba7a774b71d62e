// One display row of a leaderboard: the record's owner, name, rank and
// scores, and the custom data posted with the score, as leaderboard screens
// show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "online/ServerExt.h"
#include "platform/core/Format.h"

namespace game {

struct LeaderboardRowData {
    std::string id;
    // Empty for none.
    std::string name;
    int64_t rank = 0;
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    bool isSocial = false;
    std::string clanId;
    std::string clanName;
    std::string clanIcon;
    // A JSON object, or none.
    std::optional<nlohmann::json> customData;
    bool isYou = false;

    const std::string& Id() const { return id; }
    bool IsYou() const { return isYou; }

    // "#rank, name, score, sub-score, key: value, ..."
    std::string ToString() const {
        return platform::Format(
            "#{0}, {1}, {2}, {3}, {4}", rank, name, score1, score2,
            ServerExt::ToStringKeyValue(customData ? *customData : nlohmann::json()));
    }
};

}  // namespace game
