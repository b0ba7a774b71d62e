// The JSON form of a networked entity's record, as the match sends it and the
// private-match request carries the level's entities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "realtime/MatchEntityData.h"

namespace game {

// "id", "localId", "state", "type" (the ItemIds name, its number as text
// when it has none), "health", "x", "y", "z", "th", "base64", "overrideData",
// in this order.
nlohmann::ordered_json MatchEntityDataToJson(const MatchEntityData& entity);
// The JSON array of the records.
nlohmann::ordered_json MatchEntitiesToJson(const std::vector<MatchEntityData>& entities);
// Reads the object key by key onto the defaults (with "user", which only the
// match writes); missing keys keep them and unknown keys are ignored. False for a non-object or a
// value of the wrong kind, with `entity` then undefined.
bool MatchEntityDataFromJson(const nlohmann::json& json, MatchEntityData& entity);

// Writers of the match's JSON texts straight into a kept buffer, for the
// messages that go out several times a second. Numbers use the shortest form
// that reads back to the same value; a float that is not finite is written
// as null.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, int value);
void AppendJsonNumber(std::string& out, float value);
// The same object as MatchEntityDataToJson, as text.
void AppendMatchEntityDataJson(std::string& out, const MatchEntityData& entity);

}  // namespace game
