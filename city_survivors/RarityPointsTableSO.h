// One rarity of recruitable survivors with the weighted point counts a
// survivor of that rarity may receive; the rarity table set picks among
// these tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class SerializableGameData;

// A number of attribute points with its weight.
class PointAndWeight : public WeightedRandomData {
public:
    PointAndWeight() = default;
    PointAndWeight(int32_t point, float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll), m_point(point) {}

    // "m_point" (required, 0 or more), "m_weight" and "m_reductionPerRoll"
    // (optional, 0 to 1: the save keeps current weights in one byte each).
    bool Deserialize(platform::JsonReader& reader);

    int32_t m_point = 0;
};

class RarityPointsTableSO : public platform::ScriptableObject {
public:
    RarityPointsTableSO() = default;
    RarityPointsTableSO(game::Rarity rarity, std::vector<PointAndWeight> pointsAndWeights)
        : m_rarity(rarity), m_pointsAndWeights(std::move(pointsAndWeights)) {}

    game::Rarity Rarity() const { return m_rarity; }
    const std::vector<PointAndWeight>& PointsAndWeights() const { return m_pointsAndWeights; }
    // The point picker holds its elements.
    bool Initialized() const { return m_randomGeneratorRarityPoints.Initialized(); }

    // Fills the point picker when it is empty, keeping restored weights of the
    // same count.
    void Initialize() const;
    // The picked point count; none when no entry can be picked.
    std::optional<int32_t> GetRandomPoints(float randomValue01) const;

    // Adds the point picker's current weights to the save record's lists.
    void Serialize(SerializableGameData& data) const;
    // Restores the point picker's current weights; an empty list does nothing.
    void Deserialize(std::span<const float> weights) const;

    // "m_rarity" (required) and "m_pointsAndWeights" (required, at least one
    // entry: the stored weight lists are matched to the tables by position,
    // and a table without entries would shift every later one).
    void Deserialize(platform::JsonReader& reader) override;

private:
    game::Rarity m_rarity = game::Rarity::None;
    std::vector<PointAndWeight> m_pointsAndWeights;
    // Holds the entries by address; run-time state of a shared definition.
    mutable WeightedRandomGenerator<const PointAndWeight> m_randomGeneratorRarityPoints;
};

// Reads an optional weight of a table whose current weights the save keeps:
// a finite number from 0 to 1.
bool ReadStoredWeightField(platform::JsonReader& reader, std::string_view key, float& out);

}  // namespace game
