// The rows of the tables that choose a hit force by how far the target is:
// by share of a blast's radius for explosions, by metres for shots. Tables
// are content: rows are listed from the centre outwards and the first row
// the distance falls short of wins.
#pragma once

#include <span>

#include "combat/HitForceTypes.h"

namespace platform {
class JsonReader;
}

namespace game {

class HitForceByAreaDistance {
public:
    HitForceByAreaDistance() = default;
    HitForceByAreaDistance(float areaPercent, HitForceTypes hitForceType)
        : m_areaPercent(areaPercent), m_hitForceType(hitForceType) {}

    // The distance as a fraction of the blast radius below which the row applies.
    float AreaPercent() const { return m_areaPercent; }
    HitForceTypes HitForceType() const { return m_hitForceType; }

    // "m_areaPercent" and "m_hitForceType" (a force name), both required.
    bool Deserialize(platform::JsonReader& reader);

    // The first row whose share lies strictly above distanceRatio; the
    // default for an empty table or when no row applies.
    static HitForceTypes Pick(std::span<const HitForceByAreaDistance> table, float distanceRatio,
                              HitForceTypes defaultHitForce);

private:
    float m_areaPercent = 0.0f;
    HitForceTypes m_hitForceType = HitForceTypes::None;
};

class HitForceByDistance {
public:
    HitForceByDistance() = default;
    HitForceByDistance(float distanceMeters, HitForceTypes forceType)
        : m_distanceMeters(distanceMeters), m_forceType(forceType) {}

    float DistanceMeters() const { return m_distanceMeters; }
    HitForceTypes ForceType() const { return m_forceType; }

    // "m_distanceMeters" and "m_forceType" (a force name), both required.
    bool Deserialize(platform::JsonReader& reader);

private:
    float m_distanceMeters = 0.0f;
    HitForceTypes m_forceType = HitForceTypes::None;
};

}  // namespace game
