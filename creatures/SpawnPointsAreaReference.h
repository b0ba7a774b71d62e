// A level configuration's entry for one of its spawn areas.
#pragma once

#include <string>
#include <utility>

#include "platform/codec/JsonReader.h"

namespace game {

// A level configuration's entry for one of its areas: the area is the
// `SpawnPointsArea` of that name among the level's objects.
class SpawnPointsAreaReference {
public:
    SpawnPointsAreaReference() = default;
    explicit SpawnPointsAreaReference(std::string areaName) : m_areaName(std::move(areaName)) {}

    const std::string& AreaName() const { return m_areaName; }

    // "m_areaName" (required, not empty). True when it was valid.
    bool Deserialize(platform::JsonReader& reader) {
        bool ok = reader.Required("m_areaName", m_areaName);
        if (ok && m_areaName.empty()) {
            reader.Error("m_areaName", "must not be empty");
            ok = false;
        }
        return ok && reader.Ok();
    }

private:
    std::string m_areaName;
};

}  // namespace game
