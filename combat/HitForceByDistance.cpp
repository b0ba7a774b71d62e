/*
 * Reads the rows of both distance tables from JSON and picks a force from the area table by
 * distance ratio.
 */
#include "combat/HitForceByDistance.h"

#include "platform/codec/JsonReader.h"

namespace game {

bool HitForceByAreaDistance::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_areaPercent", m_areaPercent);
    reader.RequiredEnum("m_hitForceType", m_hitForceType, EnumNames(HitForceTypes{}));
    return reader.Ok();
}

HitForceTypes HitForceByAreaDistance::Pick(std::span<const HitForceByAreaDistance> table,
                                           float distanceRatio, HitForceTypes defaultHitForce) {
    for (const HitForceByAreaDistance& row : table) {
        // With rows 0.4 KnockDown and 1 KnockBack, a ratio of 0.4 is not below 0.4 and gives
        // KnockBack, while 1 gives the default.
        if (distanceRatio < row.AreaPercent())
            return row.HitForceType();
    }
    return defaultHitForce;
}

bool HitForceByDistance::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_distanceMeters", m_distanceMeters);
    reader.RequiredEnum("m_forceType", m_forceType, EnumNames(HitForceTypes{}));
    return reader.Ok();
}

}  // namespace game
