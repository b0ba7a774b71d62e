/*
 * Draws a rarity table by weight, with the save record as the source of the current weights. A
 * pick restores the weights, fills the pickers on first use, masks the tables outside the bounds
 * and then draws. It does not write the record: while the record holds lists, changed weights last
 * only if Serialize runs before the next pick. The methods are const because the table picker is
 * mutable, so every user of the asset shares its state.
 */
#include "city_survivors/CitySurvivorsLootRarityPointTable.h"

#include <span>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"

namespace game {

REGISTER_ASSET(CitySurvivorsLootRarityPointTable);

namespace {
constexpr std::string_view kRarityTableNoSaveManager = "[ERROR] Save Game Manager can not be null.";
}  // namespace

bool LootTableRarities::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_rarityPointsTableSO", m_rarityPointsTableSO, true);
    ReadStoredWeightField(reader, "m_weight", m_weight);
    ReadStoredWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

const RarityPointsTableSO* CitySurvivorsLootRarityPointTable::GetRandomRarityTable(
    Rarity minRarity, Rarity maxRarity, float randomValue01) const {
    SaveGameManager* saves = SaveGameManager::Instance();
    if (saves == nullptr) {
        platform::Debug::LogError(kRarityTableNoSaveManager);
        return nullptr;
    }
    // Every pick starts from the save record, so a record that was loaded or
    // downloaded in the meantime takes effect here.
    Deserialize(saves->SerializableGameData());
    if (!m_randomGeneratorRarityTables.Initialized()) {
        // The picker keeps the addresses of these entries, so the vector must not grow or be
        // replaced once this has run.
        m_randomGeneratorRarityTables.Initialize(
            std::span<const LootTableRarities>(m_rarityPointsTablesSO));
        CheckChildrenInitialization();
    }
    // The flags are set anew at every pick: earlier bounds do not linger.
    for (const LootTableRarities& entry : m_rarityPointsTablesSO) {
        // An entry without a table counts as None and is therefore avoided whenever minRarity is
        // above None.
        const Rarity rarity = entry.m_rarityPointsTableSO != nullptr
                                  ? entry.m_rarityPointsTableSO->Rarity()
                                  : Rarity::None;
        m_randomGeneratorRarityTables.AvoidElement(&entry,
                                                   rarity > maxRarity || rarity < minRarity);
    }
    const LootTableRarities* picked = nullptr;
    if (!m_randomGeneratorRarityTables.WeightedRandomElement(randomValue01, picked))
        return nullptr;
    return picked->m_rarityPointsTableSO;
}

void CitySurvivorsLootRarityPointTable::Serialize() const {
    SaveGameManager* saves = SaveGameManager::Instance();
    if (saves == nullptr) {
        platform::Debug::LogError(kRarityTableNoSaveManager);
        return;
    }
    Serialize(saves->SerializableGameData());
}

void CitySurvivorsLootRarityPointTable::Serialize(SerializableGameData& data) const {
    // Lists are appended, so the old ones must go first, or Deserialize would go on reading them
    // from the front. Three entries with tables leave four lists.
    data.ClearRarityWeights();
    data.AddRarityWeights(m_randomGeneratorRarityTables.CopyWeights());
    for (const LootTableRarities& entry : m_rarityPointsTablesSO) {
        if (entry.m_rarityPointsTableSO != nullptr)
            entry.m_rarityPointsTableSO->Serialize(data);
    }
}

void CitySurvivorsLootRarityPointTable::Deserialize() const {
    SaveGameManager* saves = SaveGameManager::Instance();
    if (saves == nullptr) {
        platform::Debug::LogError(kRarityTableNoSaveManager);
        return;
    }
    Deserialize(saves->SerializableGameData());
}

// Lists are matched to tables by position alone, so reordering the entries would hand saved
// weights to other tables. An empty record changes nothing.
void CitySurvivorsLootRarityPointTable::Deserialize(const SerializableGameData& data) const {
    const std::vector<std::vector<float>>& stored = data.SurvivorRaritiesWeights();
    if (stored.empty())
        return;
    m_randomGeneratorRarityTables.DeserializeWeights(stored[0]);
    // With three tables and two stored lists, list 1 goes to table 0, and tables 1 and 2 keep
    // their weights.
    for (size_t i = 0; i < m_rarityPointsTablesSO.size() && i + 1 < stored.size(); ++i) {
        if (const RarityPointsTableSO* table = m_rarityPointsTablesSO[i].m_rarityPointsTableSO)
            table->Deserialize(stored[i + 1]);
    }
}

void CitySurvivorsLootRarityPointTable::CheckChildrenInitialization() const {
    for (const LootTableRarities& entry : m_rarityPointsTablesSO) {
        // Tables that are already filled are passed over, which keeps the weights they have
        // reached.
        if (entry.m_rarityPointsTableSO != nullptr && !entry.m_rarityPointsTableSO->Initialized())
            entry.m_rarityPointsTableSO->Initialize();
    }
}

void CitySurvivorsLootRarityPointTable::Test(Rarity min, Rarity max) const {
    // This is a real pick, so it also restores the weights from the save record.
    const RarityPointsTableSO* table = GetRandomRarityTable(min, max, platform::Random::value());
    platform::Debug::Log(table != nullptr ? table->name() : std::string("none"));
}

void CitySurvivorsLootRarityPointTable::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_rarityPointsTablesSO", m_rarityPointsTablesSO, true);
    // Ok is tested first so that a list that failed to read is not reported as empty too.
    if (reader.Ok() && m_rarityPointsTablesSO.empty())
        reader.Error("m_rarityPointsTablesSO", "needs at least one entry");
}

}  // namespace game
