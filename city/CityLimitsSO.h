// How many walls, fence doors and anchorables of a kind a city may hold: the
// construction menu refuses a piece once its count reaches the limit.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/assets/ScriptableObject.h"

namespace game {

// The anchorables that have a limit of their own.
enum class AnchorableType : int32_t {
    None = 0,
    Chest = 1,
};

inline constexpr std::pair<std::string_view, AnchorableType> kAnchorableTypeNames[] = {
    {"None", AnchorableType::None},
    {"Chest", AnchorableType::Chest},
};

class CityLimitsSO : public platform::ScriptableObject {
public:
    // Limits not given in the file; a city without a limits asset uses them
    // too.
    static constexpr int DEFAULT_WALLS_LIMIT = 300;
    static constexpr int DEFAULT_SMALL_DOOR_LIMIT = 10;
    static constexpr int DEFAULT_BIG_DOOR_LIMIT = 4;
    static constexpr int DEFAULT_CHEST_LIMIT = 20;

    // "m_wallsLimit", "m_smallDoorLimit", "m_bigDoorLimit", "m_chestLimit":
    // optional counts, none below 0.
    void Deserialize(platform::JsonReader& reader) override;

    int WallsLimit() const { return m_wallsLimit; }
    int SmallDoorLimit() const { return m_smallDoorLimit; }
    int BigDoorLimit() const { return m_bigDoorLimit; }
    // The chest limit for Chest; 0 (nothing of it may be built) for a type
    // without a limit of its own.
    int GetAnchorableLimit(AnchorableType type) const;

    void SetLimits(int walls, int smallDoors, int bigDoors, int chests) {
        m_wallsLimit = walls;
        m_smallDoorLimit = smallDoors;
        m_bigDoorLimit = bigDoors;
        m_chestLimit = chests;
    }

private:
    int m_wallsLimit = DEFAULT_WALLS_LIMIT;
    int m_smallDoorLimit = DEFAULT_SMALL_DOOR_LIMIT;
    int m_bigDoorLimit = DEFAULT_BIG_DOOR_LIMIT;
    int m_chestLimit = DEFAULT_CHEST_LIMIT;
};

}  // namespace game
