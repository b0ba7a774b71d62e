// An area of a level in which random spawn points are placed: the spawn-point
// builder picks the level's areas in proportion to their roll counts.
#pragma once

#include <string>
#include <utility>

#include "platform/codec/JsonReader.h"

namespace game {

class SpawnPointsArea {
public:
    SpawnPointsArea() = default;
    SpawnPointsArea(std::string areaName, int rollCount)
        : m_areaName(std::move(areaName)), m_rollCount(rollCount) {}

    // The level's scene object that holds the area's spawn points.
    const std::string& AreaName() const { return m_areaName; }
    int RollCount() const { return m_rollCount; }

    // "m_areaName" (required, not empty), "m_rollCount" (optional, 0 or
    // more). True when both were valid.
    bool Deserialize(platform::JsonReader& reader) {
        bool ok = reader.Required("m_areaName", m_areaName);
        if (ok && m_areaName.empty()) {
            reader.Error("m_areaName", "must not be empty");
            ok = false;
        }
        if (reader.Optional("m_rollCount", m_rollCount) && m_rollCount < 0) {
            reader.Error("m_rollCount", "must not be negative");
            ok = false;
        }
        return ok && reader.Ok();
    }

private:
    std::string m_areaName;
    int m_rollCount = 1;
};

}  // namespace game
