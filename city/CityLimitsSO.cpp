/*
 * Reads the counts a city may hold and gives the limit for a kind of anchorable.
 */
#include "city/CityLimitsSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CityLimitsSO);

namespace {

void ReadLimit(platform::JsonReader& reader, const char* field, int& limit) {
    // 0 is allowed and forbids the piece altogether: the city manager asks for a count below the
    // limit, and no count is below 0.
    if (reader.Optional(field, limit) && limit < 0)
        reader.Error(field, "must be 0 or more");
}

}  // namespace

void CityLimitsSO::Deserialize(platform::JsonReader& reader) {
    ReadLimit(reader, "m_wallsLimit", m_wallsLimit);
    ReadLimit(reader, "m_smallDoorLimit", m_smallDoorLimit);
    ReadLimit(reader, "m_bigDoorLimit", m_bigDoorLimit);
    ReadLimit(reader, "m_chestLimit", m_chestLimit);
}

int CityLimitsSO::GetAnchorableLimit(AnchorableType type) const {
    return type == AnchorableType::Chest ? m_chestLimit : 0;
}

}  // namespace game
