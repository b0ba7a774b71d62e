/*
 * Generates recruits for the city from a seed and a set of tables, presents them in a window and
 * adds a hired one to the city's list. Generation settles rarity, point count, attributes,
 * profession, weapon, item, name and language in that order, and the order matters because the
 * random draws share one seeded stream. A recruit being presented is owned here until it is hired
 * or replaced, while the window works on a plain pointer to it. The tables must be in place before
 * anything is generated. Questions about beds, activation and time multipliers are answered from
 * the same configuration.
 */
#include "city_survivors/CitySurvivorFactoryManager.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string>

#include "city/CityData.h"
#include "city_survivors/BedsConfigDataSO.h"
#include "city_survivors/CitySurvivorProfessionTableSO.h"
#include "city_survivors/CitySurvivorStatsTableSO.h"
#include "city_survivors/CitySurvivorsLootRarityPointTable.h"
#include "city_survivors/CitySurvivorsNamesSO.h"
#include "city_survivors/CitySurvivorsReductionTimeCurveSO.h"
#include "city_survivors/RarityPointsTableSO.h"
#include "flow/GameController.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "items/loot/LootTableSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableSurvivorData.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorFactoryManager);

namespace {

// Makes an owning string, so that the messages below can join it with + or pass it to Format.
std::string FactoryAttributeName(CitySurvivorAttributeTypes type) {
    return std::string(EnumValueName(type));
}

// Replaces the list if the key is present; without the key, the field keeps what it held. An entry
// that can't be loaded is reported and left out, so the result holds no nulls from the file but
// may be shorter than the file's list, with different positions.
template <class T>
void ReadFactoryAssetList(platform::JsonReader& reader, std::string_view key,
                          std::vector<const T*>& out) {
    std::vector<std::string> keys;
    if (!reader.Optional(key, keys))
        return;
    out.clear();
    for (size_t i = 0; i < keys.size(); ++i) {
        const T* asset = platform::AssetDatabase::Load<T>(keys[i], &reader.Errors());
        if (asset == nullptr) {
            // The message names the position in the file, such as
            // "m_citySurvivorWeaponTablesSO[2]". Reading goes on afterwards, so one pass reports
            // all the bad entries.
            reader.Error(std::string(key) + "[" + std::to_string(i) + "]",
                         "'" + keys[i] + "' couldn't be loaded");
            continue;
        }
        out.push_back(asset);
    }
}

}  // namespace

// Null before a factory has woken and after the registered one is destroyed, so callers have to
// check the result.
CitySurvivorFactoryManager* CitySurvivorFactoryManager::Instance() {
    return s_instance.Get();
}

// The first factory to wake wins. A later one returns before it reaches the name lists, so it
// can't swap the lists that saved name positions refer to.
void CitySurvivorFactoryManager::Awake() {
    // A later factory stays unregistered, without a message.
    if (s_instance)
        return;
    s_instance = this;
    // The save stores generated names as positions in these lists.
    if (m_citySurvivorsNamesSO != nullptr)
        SerializableSurvivorData::SetNameTables(m_citySurvivorsNamesSO->ToNameTables());
}

void CitySurvivorFactoryManager::OnDestroy() {
    // Without this comparison, destroying a factory that was never registered would unregister the
    // one in use.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// Stores the tables without checking them; the pointed-to assets are not owned. The bed
// configuration, the curves and the cap per attribute are left alone, and the name lists are
// handed to the save code in Awake, not here.
void CitySurvivorFactoryManager::SetTables(
    const CitySurvivorsLootRarityPointTable* rarities, const CitySurvivorsNamesSO* names,
    std::vector<const CitySurvivorProfessionTableSO*> professions,
    std::vector<const CitySurvivorEquipmentTableSO*> weapons, const LootTableSO* survivorItems,
    const CitySurvivorStatsTableSO* stats) {
    m_citySurvivorsLootRarityPointTable = rarities;
    m_citySurvivorsNamesSO = names;
    m_citySurvivorProfessionTablesSO = std::move(professions);
    m_citySurvivorWeaponTablesSO = std::move(weapons);
    m_citySurvivorsLootTable = survivorItems;
    m_citySurvivorStatsTableSO = stats;
}

bool CitySurvivorFactoryManager::OpenNewCitySurvivorPlayer(
    const CitySurvivorGenerationData& citySurvivorGenerationData) {
    // Every 32-bit value but the largest.
    const int32_t seed = platform::Random::Range(INT_MIN, INT_MAX);
    // Generation can fail, so the result is held locally first. On failure the recruit presented
    // earlier stays in place.
    std::unique_ptr<CitySurvivorData> survivor =
        GenerateCitySurvivorData(citySurvivorGenerationData, seed);
    if (survivor == nullptr)
        return false;
    // Destroys an earlier recruit that wasn't hired, so pointers to it end here. A hired one has
    // already been moved out and isn't affected.
    m_presentedCitySurvivor = std::move(survivor);
    Window* window = nullptr;
    // The window receives a plain pointer, so the recruit must already be stored in the member. If
    // the window doesn't open, the recruit stays held here until it is replaced or hired.
    if (!WindowDirectory::OpenCitySurvivorPresentationWindow(
            WindowOpenModes::Single, SurvivorPlayer::MainLocalPlayer(),
            m_presentedCitySurvivor.get(), true, window)) {
        platform::Debug::LogError(
            "[ERROR] The city survivor presentation window couldn't be opened.");
        return false;
    }
    return true;
}

// Returns null when there is no rarity table, when none fits the requested range, or when no point
// count can be picked. A missing profession, weapon or item is logged, but the survivor is still
// returned.
std::unique_ptr<CitySurvivorData> CitySurvivorFactoryManager::GenerateCitySurvivorData(
    const CitySurvivorGenerationData& citySurvivorGenerationData, int32_t randomSeed) {
    // Fixed survivors bypass the tables and the seed. The clone gets an identifier of its own, so
    // the predefined record stays unchanged and can be handed out again.
    if (citySurvivorGenerationData.HasFixedCitySurvivors()) {
        return citySurvivorGenerationData.GetRandomFixedCitySurvivorData()->Clone(
            CitySurvivorData::NewUniqueID());
    }
    if (m_citySurvivorsLootRarityPointTable == nullptr) {
        platform::Debug::LogError("[ERROR] City survivors rarity table can not be null.");
        return nullptr;
    }
    // The identifier never comes from the seeded stream: drawn first, it
    // differs for every survivor of the same seed.
    const std::string uniqueID = CitySurvivorData::NewUniqueID();
    // The draws below come from this seed, so adding, removing or reordering one changes the
    // survivor that a given seed produces.
    const platform::Random::ScopedSeed seeded(randomSeed);

    const RarityPointsTableSO* table = m_citySurvivorsLootRarityPointTable->GetRandomRarityTable(
        citySurvivorGenerationData.m_minRarity, citySurvivorGenerationData.m_maxRarity,
        platform::Random::value());
    if (table == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] No city survivor rarity table can be picked between {0} and {1}.",
            std::string(EnumValueName(citySurvivorGenerationData.m_minRarity)),
            std::string(EnumValueName(citySurvivorGenerationData.m_maxRarity))));
        return nullptr;
    }
    // Takes the rarity of the table that was picked, not a bound of the request; the weapon is
    // chosen by it further down.
    auto survivor = std::make_unique<CitySurvivorData>(randomSeed, uniqueID, table->Rarity());
    // An empty result is a failure, but a count of 0 is not: generation then goes on without
    // placing any points.
    const std::optional<int32_t> points = table->GetRandomPoints(platform::Random::value());
    if (!points) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] No point count can be picked from the rarity table {0}.", table->name()));
        return nullptr;
    }
    m_citySurvivorsLootRarityPointTable->Serialize();

    // Has to come before the profession and the weapon, which both read the list it fills.
    DistributePoints(*survivor, *points, citySurvivorGenerationData.m_distributionPointPreset);
    const std::vector<AttributePoints>& attributes = survivor->AttributePointsList();
    survivor->SetProfession(GetProfessionType(attributes));
    // Points into the survivor's own list. Ties are broken at random here but not for the
    // profession: with Survival 5 listed before Crafting 5, the profession treats Survival as
    // first while the weapon may come from the Crafting table.
    const AttributePoints* first = GetFirstAttribute(attributes);
    if (first == nullptr)
        platform::Debug::LogError("[ERROR] First attribute not found.");
    if (const EquipableItemSO* weapon =
            GetEquipableItemByRarity(ItemCategories::Weapon, survivor->Rarity(), first,
                                     m_citySurvivorWeaponTablesSO, ClothesTypesEnum::None))
        survivor->SetEquipableItem(weapon, InventorySlotType::MainWeapon);

    GiveSurvivorItemAndName(*survivor);
    survivor->CitySurvivorStatsData().SetSurvivorLanguageType(
        CitySurvivorStatsTableSO::GetRandomLanguage(platform::Random::value()));
    return survivor;
}

// Places the points one by one by weighted draws, up to a cap per attribute. With four attributes
// and a cap of 10, 45 points fill all four and the last 5 are lost.
void CitySurvivorFactoryManager::DistributePoints(CitySurvivorData& survivor, int points,
                                                  const DistributionPointPreset& preset) {
    if (!m_weightedRandomGenerator.Initialized()) {
        m_distributionPoints = preset.m_distributionPoints;
        m_weightedRandomGenerator.Initialize(
            std::span<const DistributionPoint>(m_distributionPoints), false);
    }
    // Spread on a list of its own, then handed to the record highest first.
    std::vector<AttributePoints> spread;
    spread.reserve(CitySurvivorData::ATTRIBUTES_CAPACITY);
    for (int i = 0; i < points; ++i) {
        // Drawn before the pick, so a lost point uses up a value as well and the number of values
        // drawn in this loop depends on the point count alone.
        const float value = platform::Random::value();
        const DistributionPoint* picked = nullptr;
        // With every attribute set aside the point is lost.
        if (!m_weightedRandomGenerator.WeightedRandomElement(value, picked))
            continue;
        const CitySurvivorAttributeTypes type = picked->CitySurvivorAttributeType();
        auto entry = std::find_if(spread.begin(), spread.end(), [type](const AttributePoints& a) {
            return a.CitySurvivorAttributeType() == type;
        });
        // An attribute gets its entry with its first point. The iterator returned by insert is
        // used because inserting may move the elements.
        if (entry == spread.end())
            entry = spread.insert(spread.end(), AttributePoints(type, 0));
        entry->AddPoints(1);
        // With a cap of 10, the tenth point sets the attribute aside and later points go to the
        // remaining ones.
        if (entry->Points() >= m_maxPointsPerAttribute)
            m_weightedRandomGenerator.AvoidElement(picked, true);
    }
    // The generator outlives this call. Without the reset, attributes filled up for this survivor
    // would stay closed for the next one.
    m_weightedRandomGenerator.ResetAvoidElements();
    // Stable, so attributes with equal points keep the order in which they were first picked and a
    // seed gives the same order on any standard library.
    std::stable_sort(spread.begin(), spread.end(),
                     [](const AttributePoints& x, const AttributePoints& y) {
                         return ReorderAttributes(x, y) < 0;
                     });
    for (const AttributePoints& entry : spread) {
        // Needed as an output argument by the call below; its value isn't used here.
        int32_t total = 0;
        survivor.AddPointsToAttribute(entry.CitySurvivorAttributeType(), entry.Points(), total);
    }
}

void CitySurvivorFactoryManager::GiveSurvivorItemAndName(CitySurvivorData& survivor) const {
    std::optional<Reward> reward;
    if (m_citySurvivorsLootTable != nullptr)
        reward = m_citySurvivorsLootTable->GetReward(0, nullptr, true, true);
    // Without a reward, the item, sex and name are left unset, and the caller still goes on to
    // choose a language.
    if (!reward) {
        platform::Debug::LogError("[ERROR] CitySurvivorSO reward is null.");
        return;
    }
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(reward->Type()) : nullptr;
    survivor.SetCitySurvivorID(item);
    // A case-sensitive search in the item's text; a missing item counts as not female. It must run
    // before the name is picked, because the name depends on it.
    survivor.SetIsFemale(item != nullptr && item->ToString().find("Female") != std::string::npos);
    // Drawn outside the check below, so the stream advances equally with or without a names table
    // and the language drawn next isn't shifted.
    const float value = platform::Random::value();
    if (m_citySurvivorsNamesSO != nullptr)
        survivor.SetName(m_citySurvivorsNamesSO->GetRandomName(survivor.IsFemale(), value));
}

// Returns the record as stored in the city, or null if there is no controller or player. Both
// checks come before anything is moved, so a failed call leaves the presented recruit here. A
// survivor other than the presented one is copied.
CitySurvivorData* CitySurvivorFactoryManager::SaveCitySurvivorData(
    const CitySurvivorData& citySurvivorData) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        platform::Debug::LogError("[ERROR] Game Controller can not be null.");
        return nullptr;
    }
    SurvivorPlayer* player = controller->GetMainLocalPlayer();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] There is no main local player to hire for.");
        return nullptr;
    }
    // The presented recruit itself joins the city, so the window that shows
    // it goes on showing the city's record.
    std::unique_ptr<CitySurvivorData> record =
        m_presentedCitySurvivor.get() == &citySurvivorData
            ? std::move(m_presentedCitySurvivor)
            : std::make_unique<CitySurvivorData>(citySurvivorData);
    // Taken before push_back empties `record`. It stays valid as the list grows, because the list
    // holds pointers and not the records themselves.
    CitySurvivorData* stored = record.get();
    player->CityData().m_citySurvivorsData.push_back(std::move(record));
    return stored;
}

// Relies on the list being ordered highest first, since it reads the first two entries without
// comparing them.
CitySurvivorProfessionTypes CitySurvivorFactoryManager::GetProfessionType(
    const std::vector<AttributePoints>& attributePointsList) const {
    if (attributePointsList.empty()) {
        platform::Debug::LogError("[ERROR] First attribute can not be null.");
        return CitySurvivorProfessionTypes::None;
    }
    const AttributePoints& first = attributePointsList[0];
    // A lone attribute stands in for the second one too: Military 9 alone is looked up as Military
    // 9, Military 9.
    const AttributePoints& second =
        attributePointsList.size() >= 2 ? attributePointsList[1] : attributePointsList[0];
    CitySurvivorProfessionTypes profession = CitySurvivorProfessionTypes::None;
    // The first table that accepts the pair ends the search, even if its answer is None, so the
    // order of the tables decides between overlapping ones.
    for (const CitySurvivorProfessionTableSO* table : m_citySurvivorProfessionTablesSO) {
        if (table == nullptr || !table->CheckTable(first, &second))
            continue;
        profession = table->GetProfession(first, &second);
        break;
    }
    if (profession == CitySurvivorProfessionTypes::None) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Profession not found for {0}:{1}, {2}:{3}",
            FactoryAttributeName(first.CitySurvivorAttributeType()), first.Points(),
            FactoryAttributeName(second.CitySurvivorAttributeType()), second.Points()));
    }
    return profession;
}

// Doesn't need a sorted list. Returns a pointer into the caller's list, valid while that list is
// unchanged, or null if it is empty.
const AttributePoints* CitySurvivorFactoryManager::GetFirstAttribute(
    const std::vector<AttributePoints>& attributePointsList) {
    if (attributePointsList.empty())
        return nullptr;
    const AttributePoints* choice = &attributePointsList[0];
    for (size_t i = 1; i < attributePointsList.size(); ++i) {
        const AttributePoints& entry = attributePointsList[i];
        // The upper bound of Range is excluded, so a tie is settled by 0 or 1. For points 5, 5, 3
        // there is one draw, for the second entry; without ties there is none, so ties shift the
        // later draws of the seed.
        if (entry.Points() > choice->Points())
            choice = &entry;
        else if (entry.Points() == choice->Points() && platform::Random::Range(0, 2) == 1)
            choice = &entry;
    }
    return choice;
}

const EquipableItemSO* CitySurvivorFactoryManager::GetEquipableItemByRarity(
    ItemCategories itemCategory, Rarity rarity, const AttributePoints* firstAttribute,
    const std::vector<const CitySurvivorEquipmentTableSO*>& equipmentTablesSO,
    ClothesTypesEnum clothesTypesEnum) const {
    if (firstAttribute == nullptr)
        return nullptr;
    const CitySurvivorAttributeTypes type = firstAttribute->CitySurvivorAttributeType();
    // The first table for the attribute is used; null entries, which SetTables could let in, are
    // skipped.
    const auto it =
        std::find_if(equipmentTablesSO.begin(), equipmentTablesSO.end(),
                     [type](const CitySurvivorEquipmentTableSO* table) {
                         return table != nullptr && table->CitySurvivorAttributeTypes() == type;
                     });
    if (it == equipmentTablesSO.end()) {
        platform::Debug::LogError("[ERROR] City survivor weapon table not found for attribute " +
                                  FactoryAttributeName(type) + ".");
        return nullptr;
    }
    const std::optional<Reward> reward =
        (*it)->GetCitySurvivorReward(itemCategory, rarity, clothesTypesEnum);
    if (!reward) {
        platform::Debug::LogError("[ERROR] Reward not found.");
        return nullptr;
    }
    const ItemDatabase* database = ItemDatabase::Instance();
    // Asks for an EquipableItemSO, so a missing database and an item that isn't found both end in
    // the null check below.
    const auto* item =
        database != nullptr ? database->GetItem<EquipableItemSO>(reward->Type()) : nullptr;
    if (item == nullptr)
        platform::Debug::LogError("[ERROR] EquipableItemSO " + ToString(reward->Type()) +
                                  " not found into ItemDatabase.");
    return item;
}

// Negative puts x first: 7 against 3 gives -1, 3 against 7 gives 1 and equal points give 0. The
// sort above tests for a negative result, which yields the highest first.
int CitySurvivorFactoryManager::ReorderAttributes(const AttributePoints& x,
                                                  const AttributePoints& y) {
    if (x.Points() > y.Points())
        return -1;
    return x.Points() < y.Points() ? 1 : 0;
}

void CitySurvivorFactoryManager::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_citySurvivorsLootRarityPointTable",
                        m_citySurvivorsLootRarityPointTable, false);
    ReadDefinitionField(reader, "m_citySurvivorsNamesSO", m_citySurvivorsNamesSO, false);
    // The range is checked only if the key is present; otherwise the default stays. The cap is
    // tested after a point has been added, so an attribute that is picked gets at least one.
    if (reader.Optional("m_maxPointsPerAttribute", m_maxPointsPerAttribute) &&
        m_maxPointsPerAttribute < 1)
        reader.Error("m_maxPointsPerAttribute", "must be at least 1");
    ReadFactoryAssetList(reader, "m_citySurvivorProfessionTablesSO",
                         m_citySurvivorProfessionTablesSO);
    ReadFactoryAssetList(reader, "m_citySurvivorWeaponTablesSO", m_citySurvivorWeaponTablesSO);
    ReadFactoryAssetList(reader, "m_citySurvivorSuitTablesSO", m_citySurvivorSuitTablesSO);
    ReadFactoryAssetList(reader, "m_citySurvivorHeadTablesSO", m_citySurvivorHeadTablesSO);
    ReadFactoryAssetList(reader, "m_citySurvivorLegsTablesSO", m_citySurvivorLegsTablesSO);
    ReadFactoryAssetList(reader, "m_citySurvivorFeetTablesSO", m_citySurvivorFeetTablesSO);
    ReadDefinitionField(reader, "m_citySurvivorsLootTable", m_citySurvivorsLootTable, false);
    ReadDefinitionField(reader, "m_citySurvivorStatsTableSO", m_citySurvivorStatsTableSO, false);
    ReadDefinitionField(reader, "m_bedsConfigDataSO", m_bedsConfigDataSO, false);
    ReadFactoryAssetList(reader, "m_citySurvivorsReductionTimeCurves",
                         m_citySurvivorsReductionTimeCurves);
}

// Without a bed configuration the answer is 0, the same as for a city that allows no survivors.
int CitySurvivorFactoryManager::GetMaxCitySurvivorsAllowedInCity() const {
    return m_bedsConfigDataSO != nullptr ? m_bedsConfigDataSO->MaxCitySurvivorsInCity() : 0;
}

int CitySurvivorFactoryManager::GetBedsPerBunkhouse(int technologyLevel) const {
    return m_bedsConfigDataSO != nullptr ? m_bedsConfigDataSO->GetBedsPerBunkHouse(technologyLevel)
                                         : 0;
}

// Returns the first curve for the attribute, so a second one for the same attribute has no effect.
// Null means that there is none.
const CitySurvivorsReductionTimeCurveSO*
CitySurvivorFactoryManager::GetCitySurvivorMultiplierTimeCurveSO(
    CitySurvivorAttributeTypes citySurvivorAttributeType) const {
    for (const CitySurvivorsReductionTimeCurveSO* curve : m_citySurvivorsReductionTimeCurves) {
        if (curve != nullptr && curve->CitySurvivorAttributeType() == citySurvivorAttributeType)
            return curve;
    }
    return nullptr;
}

// Falls back to 1.0, which leaves a multiplied time unchanged, when the attribute has no curve.
float CitySurvivorFactoryManager::GetCitySurvivorMultiplierTimeCurve(
    CitySurvivorAttributeTypes citySurvivorAttributeType, const CityData& cityData) const {
    const CitySurvivorsReductionTimeCurveSO* curve =
        GetCitySurvivorMultiplierTimeCurveSO(citySurvivorAttributeType);
    return curve != nullptr ? curve->GetReductionTimeMultiplier(cityData) : 1.0f;
}

// The city decides and its answer is passed on. This method adds the bed configuration, which may
// be null, so callers don't need to know it.
bool CitySurvivorFactoryManager::SelectCitySurvivor(CityData& cityData, CitySurvivorData& survivor,
                                                    bool active) const {
    return cityData.SelectCitySurvivor(survivor, active, m_bedsConfigDataSO);
}

}  // namespace game
