/*
 * Loads a table of weighted point counts, picks from it by a value the caller supplies, and passes
 * the picker's current weights to and from the save. The picker is mutable state inside a const
 * definition, so all users of one table share its weights.
 */
#include "city_survivors/RarityPointsTableSO.h"

#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "save/SerializableGameData.h"

namespace game {

REGISTER_ASSET(RarityPointsTableSO);

bool ReadStoredWeightField(platform::JsonReader& reader, std::string_view key, float& out) {
    float value = out;
    if (!reader.Optional(key, value))
        return false;
    // The finite test is needed for NaN, which passes both range comparisons. Working on a local
    // copy leaves out unchanged when the value is refused.
    if (!std::isfinite(value) || value < 0.0f || value > 1.0f) {
        reader.Error(key, "must be a number from 0 to 1: the save keeps it in one byte");
        return false;
    }
    out = value;
    return true;
}

bool PointAndWeight::Deserialize(platform::JsonReader& reader) {
    if (reader.Required("m_point", m_point) && m_point < 0)
        reader.Error("m_point", "must not be negative");
    ReadStoredWeightField(reader, "m_weight", m_weight);
    ReadStoredWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

void RarityPointsTableSO::Initialize() const {
    // Filling happens once, so later picks go on with the current weights. The picker holds
    // addresses into m_pointsAndWeights, so that vector must not change afterwards.
    if (m_randomGeneratorRarityPoints.Initialized())
        return;
    m_randomGeneratorRarityPoints.Initialize(std::span<const PointAndWeight>(m_pointsAndWeights));
}

std::optional<int32_t> RarityPointsTableSO::GetRandomPoints(float randomValue01) const {
    Initialize();
    const PointAndWeight* picked = nullptr;
    if (!m_randomGeneratorRarityPoints.WeightedRandomElement(randomValue01, picked))
        return std::nullopt;
    return picked->m_point;
}

void RarityPointsTableSO::Serialize(SerializableGameData& data) const {
    data.AddRarityWeights(m_randomGeneratorRarityPoints.CopyWeights());
}

void RarityPointsTableSO::Deserialize(std::span<const float> weights) const {
    m_randomGeneratorRarityPoints.DeserializeWeights(weights);
}

void RarityPointsTableSO::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_rarity", m_rarity, true);
    reader.Records("m_pointsAndWeights", m_pointsAndWeights, true);
    // The Ok() test avoids a second error for a list that already failed to read.
    if (reader.Ok() && m_pointsAndWeights.empty())
        reader.Error("m_pointsAndWeights", "needs at least one entry");
}

}  // namespace game
