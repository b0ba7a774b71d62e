/*
 * Creates, copies and loads the record of one city survivor. The constructors for new and saved
 * records first run the default one, so they start with an empty equipment inventory to fill.
 * Saved data comes in through a constructor, while Deserialize reads authored JSON into an
 * existing record and collects errors as it goes. Copies own separate equipment but keep the
 * unique ID, which Clone then replaces. Attribute points live in a list searched by type, not in
 * fixed fields.
 */
#include "city_survivors/CitySurvivorData.h"

#include <algorithm>

#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Random.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SerializableSurvivorData.h"

namespace game {

namespace {

// The preview a record shows before any survivor window registered one.
class NoCitySurvivorStatsPreview final : public ICitySurvivorStatsPreview {
public:
    int Attack() const override { return 0; }
    int Armor() const override { return 0; }
};

// The same slots with copies of the same stacks.
std::unique_ptr<Inventory> CopyCitySurvivorEquipment(const Inventory& source) {
    auto copy = Inventory::EmptyEquipmentCitySurvivorInventory();
    // Slots are matched by index and the loop stops at the shorter inventory, so an item in slot 3
    // of the source lands in slot 3 of the copy. Empty source slots are skipped, since the new
    // inventory starts empty.
    for (int i = 0; i < source.SlotCount() && i < copy->SlotCount(); ++i) {
        const InventorySlot* slot = source.GetSlot(i);
        if (slot != nullptr && !slot->IsEmpty())
            copy->GetSlot(i)->CreateSlotAndCopyInfoFrom(*slot, true);
    }
    return copy;
}

}  // namespace

CitySurvivorData::CitySurvivorData()
    : m_inventory(Inventory::EmptyEquipmentCitySurvivorInventory()) {
    m_attributePointsList.reserve(ATTRIBUTES_CAPACITY);
}

CitySurvivorData::CitySurvivorData(std::string uniqueID) : CitySurvivorData() {
    m_uniqueID = std::move(uniqueID);
}

CitySurvivorData::CitySurvivorData(int32_t seed, std::string uniqueID, game::Rarity rarity)
    : CitySurvivorData() {
    m_seed = seed;
    m_uniqueID = std::move(uniqueID);
    m_rarity = rarity;
    // Drawn at random and not derived from the seed argument, so two records made with the same
    // seed can still differ here.
    m_shortSeed = platform::Random::Range(0, 65535);
}

// The index is ignored. The saved data supplies no m_seed and no stats preview here, so both keep
// their defaults.
CitySurvivorData::CitySurvivorData(const SerializableSurvivorData& data, int /*index*/)
    : CitySurvivorData() {
    m_uniqueID = data.UniqueID();
    m_isFemale = data.IsFemale();
    m_active = data.IsActive();
    m_name = data.Name();
    m_professionType = data.Profession();
    m_rarity = data.Rarity();
    m_citySurvivorItemID = data.Type();
    m_thumbnailIndex = data.ThumbnailIndex();
    m_shortSeed = data.ShortSeed();
    // Attributes and stats may be absent from the saved data; the record then keeps an empty list
    // and default stats.
    if (data.Attributes() != nullptr)
        m_attributePointsList = *data.Attributes();
    if (data.Stats() != nullptr)
        m_citySurvivorStatsData = *data.Stats();
    m_skinConfigData = data.Skin();
    // Fills the inventory made by the default constructor in place, so that constructor has to run
    // first.
    GameStateToGameDataConverter::InventoryFromData(data.Inventory().get(), m_inventory.get());
}

CitySurvivorData::~CitySurvivorData() = default;
// A move takes the inventory along, so the moved-from record has none. SetEquipableItem and
// Deserialize use it unchecked and must not be called on such a record; copying one gives the copy
// empty equipment.
CitySurvivorData::CitySurvivorData(CitySurvivorData&&) noexcept = default;
CitySurvivorData& CitySurvivorData::operator=(CitySurvivorData&&) noexcept = default;

// The fields are listed by hand because the inventory needs a deep copy; a new field left out here
// would silently fall back to its default in each copy. The stats preview is copied as a
// reference, so both records show the same preview object.
CitySurvivorData::CitySurvivorData(const CitySurvivorData& other)
    : m_seed(other.m_seed),
      m_uniqueID(other.m_uniqueID),
      m_active(other.m_active),
      m_name(other.m_name),
      m_rarity(other.m_rarity),
      m_attributePointsList(other.m_attributePointsList),
      m_professionType(other.m_professionType),
      m_inventory(other.m_inventory != nullptr ? CopyCitySurvivorEquipment(*other.m_inventory)
                                               : Inventory::EmptyEquipmentCitySurvivorInventory()),
      m_citySurvivorItemID(other.m_citySurvivorItemID),
      m_skinConfigData(other.m_skinConfigData),
      m_citySurvivorStatsData(other.m_citySurvivorStatsData),
      m_citySurvivorStats(other.m_citySurvivorStats),
      m_thumbnailIndex(other.m_thumbnailIndex),
      m_isFemale(other.m_isFemale),
      m_shortSeed(other.m_shortSeed) {}

CitySurvivorData& CitySurvivorData::operator=(const CitySurvivorData& other) {
    if (this != &other)
        *this = CitySurvivorData(other);
    return *this;
}

std::unique_ptr<CitySurvivorData> CitySurvivorData::Clone(std::string uniqueID) const {
    auto copy = std::make_unique<CitySurvivorData>(*this);
    // The copy still carries the original's ID at this point, and two records must not share one.
    copy->m_uniqueID = std::move(uniqueID);
    return copy;
}

std::unique_ptr<CitySurvivorData> CitySurvivorData::Clone() const {
    return Clone(NewUniqueID());
}

std::string CitySurvivorData::NewUniqueID() {
    return platform::Guid::NewGuid().ToString();
}

const ICitySurvivorStatsPreview& CitySurvivorData::CitySurvivorStats() const {
    static const NoCitySurvivorStatsPreview kNoPreview;
    // The cast gives null both for an empty reference and for an object that isn't a preview, and
    // both cases fall back to zeros. The fallback is static, so the returned reference stays valid
    // after the call.
    const auto* preview = dynamic_cast<const ICitySurvivorStatsPreview*>(m_citySurvivorStats.Get());
    return preview != nullptr ? *preview : kNoPreview;
}

// Creates the entry on first use and adds to it afterwards: 3 points on an absent attribute give a
// total of 3, and 2 more give 5. The total is read back from the entry, so it is what the entry
// really holds.
void CitySurvivorData::AddPointsToAttribute(CitySurvivorAttributeTypes citySurvivorAttributeType,
                                            int32_t pointsToAdd, int32_t& totalPoints) {
    const auto found =
        std::find_if(m_attributePointsList.begin(), m_attributePointsList.end(),
                     [&](const AttributePoints& entry) {
                         return entry.CitySurvivorAttributeType() == citySurvivorAttributeType;
                     });
    if (found == m_attributePointsList.end()) {
        m_attributePointsList.emplace_back(citySurvivorAttributeType, pointsToAdd);
        totalPoints = pointsToAdd;
        return;
    }
    found->AddPoints(pointsToAdd);
    totalPoints = found->Points();
}

// If a loaded list names the same type twice, the first entry counts, the same one
// AddPointsToAttribute changes. An absent type has 0 points.
int32_t CitySurvivorData::GetAttributesPoints(CitySurvivorAttributeTypes type) const {
    for (const AttributePoints& entry : m_attributePointsList) {
        if (entry.CitySurvivorAttributeType() == type)
            return entry.Points();
    }
    return 0;
}

void CitySurvivorData::SetEquipableItem(const InventoryItemSO* inventoryItemSO,
                                        InventorySlotType inventorySlotType) {
    if (inventoryItemSO == nullptr) {
        platform::Debug::LogError("[ERROR] None can not be added into city survivor inventory.");
        return;
    }
    // A failure, such as no free slot of this type, is only logged; the caller gets no result to
    // check.
    if (!m_inventory->AddItemInFirstFreeSlot(inventorySlotType, inventoryItemSO))
        platform::Debug::LogError(std::string("[ERROR] ") +
                                  std::string(ItemIdsName(inventoryItemSO->Id())) +
                                  " can not be added into city survivor inventory.");
}

// All checks come before the two writes at the end, so a refused item leaves both the look and the
// item ID as they were. The look is picked at random, so calling this again with the same item can
// change the survivor's appearance.
void CitySurvivorData::SetCitySurvivorID(const GameItemSO* inventoryItemSO) {
    // A null item also casts to null, so it ends in the same branch and is logged as "None".
    const auto* survivorSO = dynamic_cast<const CitySurvivorSO*>(inventoryItemSO);
    if (survivorSO == nullptr) {
        const std::string_view name =
            inventoryItemSO != nullptr ? ItemIdsName(inventoryItemSO->Id()) : "None";
        platform::Debug::LogError("[ERROR] The item " + std::string(name) +
                                  " needs to be CitySurvivorSO.");
        return;
    }
    if (survivorSO->Category() != ItemCategories::CitySurvivor) {
        platform::Debug::LogError("[ERROR] Item category needs to be CitySurvivor.");
        return;
    }
    const NPCSurvivorSkinConfigsSO* looks = survivorSO->NpcSurvivorSkinConfigsSO();
    if (looks == nullptr) {
        platform::Debug::LogError("[ERROR] The var NpcSurvivorSkinConfigsSO can not be null.");
        return;
    }
    m_skinConfigData = looks->GetRandomSkinConfigData();
    m_citySurvivorItemID = survivorSO->Id();
}

// Values are written straight into the record and reading goes on after an error, so one pass can
// report several mistakes. A false result can therefore leave the record partly filled.
bool CitySurvivorData::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_seed", m_seed);
    reader.Optional("m_name", m_name);
    reader.Optional("m_isFemale", m_isFemale);
    ReadEnumField(reader, "m_rarity", m_rarity, false);
    reader.Records("m_attributePointsList", m_attributePointsList, false);
    ReadEnumField(reader, "m_professionType", m_professionType, false);
    ReadItemIdField(reader, "m_citySurvivorItemID", m_citySurvivorItemID, false);
    // Both ends are allowed: 65534 passes and 65535 is reported. The check is skipped when the
    // field is absent.
    if (reader.Optional("m_shortSeed", m_shortSeed) && (m_shortSeed < 0 || m_shortSeed > 65534))
        reader.Error("m_shortSeed", "must lie in 0..65534");
    reader.Object(
        "m_skinConfigData",
        [this](platform::JsonReader& look) {
            // An index missing from the look stays 0. The order of the keys must match the order
            // of the SkinConfigData arguments below, since the values are passed by position.
            int32_t index[6] = {};
            const char* keys[6] = {"m_indexVisualPreset", "m_indexClothing",   "m_indexSkin",
                                   "m_indexHairBear",     "m_indexBlendShape", "m_scaleIndex"};
            for (int i = 0; i < 6; ++i) {
                if (look.Optional(keys[i], index[i]) && index[i] < 0)
                    look.Error(keys[i], "must not be negative");
            }
            m_skinConfigData =
                game::SkinConfigData(index[0], index[1], index[2], index[3], index[4], index[5]);
        },
        false);
    reader.Object(
        "m_citySurvivorStatsData",
        [this](platform::JsonReader& stats) {
            // Each stat is set only when its key was read, so a missing key leaves the present
            // value alone.
            int32_t value = 0;
            if (stats.Optional("m_daysInShelter", value))
                m_citySurvivorStatsData.SetDaysInShelter(value);
            value = 0;
            if (stats.Optional("m_killedZombies", value))
                m_citySurvivorStatsData.SetKilledZombies(value);
            value = 0;
            if (stats.Optional("m_killedHumans", value))
                m_citySurvivorStatsData.SetKilledHumans(value);
            SurvivorLanguageTypes language = SurvivorLanguageTypes::None;
            if (ReadEnumField(stats, "m_survivorLanguageType", language, false))
                m_citySurvivorStatsData.SetSurvivorLanguageType(language);
        },
        false);
    // Each equipment item goes into the first free slot of its own slot type.
    std::vector<std::string> equipment;
    reader.Optional("m_equipment", equipment);
    for (const std::string& key : equipment) {
        // An item that can't be loaded is reported and skipped, and the remaining keys are still
        // tried.
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key, &reader.Errors());
        if (item == nullptr) {
            reader.Error("m_equipment", "'" + key + "' couldn't be loaded");
            continue;
        }
        // Items are placed in list order: if only one slot of a type is free, the first item of
        // that type takes it and the second is reported.
        if (!m_inventory->AddItemInFirstFreeSlot(item->SlotType(), item))
            reader.Error("m_equipment", "'" + key + "' finds no free equipment slot");
    }
    return reader.Ok();
}

}  // namespace game
