// A shared pack of spawnable items, each with a base weight and a reduction
// per roll: spawn lists name a pack instead of repeating its items, and each
// naming list draws from it with weights of its own (SpawnItemPack).
#pragma once

#include <optional>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class SpawnItemSO;

class SpawnItemPackSO : public platform::ScriptableObject {
public:
    // One spawnable item of the pack with its weights.
    class SpawnItemWeightedData : public WeightedRandomData {
    public:
        SpawnItemWeightedData() = default;
        SpawnItemWeightedData(const SpawnItemSO* item, float weight = 1.0f,
                              float reductionPerRoll = 0.0f)
            : WeightedRandomData(weight, reductionPerRoll), m_gameItemSO(item) {}

        // Not owned (a definition asset); null only for a record made in code.
        const SpawnItemSO* GameItemSO() const { return m_gameItemSO; }

        // "m_gameItemSO" (required, a spawnable item's key), "m_weight" and
        // "m_reductionPerRoll" (optional, finite, 0 or more). True when the
        // record read cleanly.
        bool Deserialize(platform::JsonReader& reader);

    private:
        const SpawnItemSO* m_gameItemSO = nullptr;
    };

    SpawnItemPackSO() = default;
    explicit SpawnItemPackSO(std::vector<SpawnItemWeightedData> items)
        : m_spawnItemsWeightedData(std::move(items)) {}

    // Null when the definition has no element array at all (as opposed to an
    // empty one). The records keep their addresses for the asset's lifetime:
    // pickers hold them by address.
    const std::vector<SpawnItemWeightedData>* AllSpawnItemsWeightedData() const {
        return m_spawnItemsWeightedData ? &*m_spawnItemsWeightedData : nullptr;
    }

    // "m_spawnItemsWeightedData" (optional, an array of the records above).
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::optional<std::vector<SpawnItemWeightedData>> m_spawnItemsWeightedData;
};

}  // namespace game
