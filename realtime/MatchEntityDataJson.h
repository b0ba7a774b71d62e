// The JSON form of a networked entity's record, as the match sends it and the
// private-match request carries the level's entities.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "realtime/MatchEntityData.h"

namespace game {

// "id", "localId", "state", "type" (the ItemIds name, its number as text
// when it has none), "health", "x", "y", "z", "th", "base64", "overrideData",
// in this order.
nlohmann::ordered_json MatchEntityDataToJson(const MatchEntityData& entity,
                                             bool overrideData = false);
// The JSON array of the records.
nlohmann::ordered_json MatchEntitiesToJson(const std::vector<MatchEntityData>& entities);
// Reads the object key by key onto the defaults; missing keys keep them and
// unknown keys are ignored. False for a non-object or a value of the wrong
// kind, with `entity` then undefined.
bool MatchEntityDataFromJson(const nlohmann::json& json, MatchEntityData& entity);

}  // namespace game
