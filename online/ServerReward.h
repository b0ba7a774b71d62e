// One reward the game server granted the player: the key of its storage
// object in the "rewards" collection and its content as the server sent it.
// Nothing in the game grants it yet; a consumer would apply the value and
// then consume the reward by its key.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct ServerReward {
    // Empty when the server sent none.
    std::string m_key;
    // A JSON object; none when the server sent no value or one that is not
    // an object.
    std::optional<nlohmann::json> m_value;
};

}  // namespace game
