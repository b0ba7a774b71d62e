// One recruitable city survivor: identity, name, rarity, attribute points,
// profession, own equipment, look and counters. The walkie-talkie's
// generator makes one; once hired, the same object is an entry of the
// city's survivor list, which the save keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city_survivors/AttributePoints.h"
#include "city_survivors/CitySurvivorEnums.h"
#include "city_survivors/CitySurvivorStatsData.h"
#include "city_survivors/SkinConfigData.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

class GameItemSO;
class Inventory;
class InventoryItemSO;
class SerializableSurvivorData;
enum class InventorySlotType : int;

// What the survivor windows' equipment preview shows of a survivor: the
// attack and armour of its dressed model. The analytics events read them.
class ICitySurvivorStatsPreview {
public:
    virtual ~ICitySurvivorStatsPreview() = default;
    virtual int Attack() const = 0;
    virtual int Armor() const = 0;
};

class CitySurvivorData {
public:
    static constexpr int EQUIPMENT_SLOTS = 5;
    // The room the attribute list is made with: one entry per attribute.
    static constexpr int ATTRIBUTES_CAPACITY = 4;

    // Defaults only: empty id and name, no attributes, an empty five-slot
    // equipment inventory, no portrait (-1).
    CitySurvivorData();
    explicit CitySurvivorData(std::string uniqueID);
    // A generated survivor. ShortSeed is drawn from the current random
    // stream (inside generation the seeded one), in 0..65534.
    CitySurvivorData(int32_t seed, std::string uniqueID, game::Rarity rarity);
    // The survivor a save record holds. The seed is not saved and stays 0;
    // the record's equipment is applied into a fresh five-slot inventory.
    // `index` is the record's place in the save's list, unused.
    CitySurvivorData(const SerializableSurvivorData& data, int index);
    ~CitySurvivorData();
    // A copy owns its own attribute list, equipment and counters; the unique
    // id is copied too (Clone gives a new one).
    CitySurvivorData(const CitySurvivorData& other);
    CitySurvivorData& operator=(const CitySurvivorData& other);
    CitySurvivorData(CitySurvivorData&&) noexcept;
    CitySurvivorData& operator=(CitySurvivorData&&) noexcept;

    // The same values under another unique id; the source is left as it was.
    std::unique_ptr<CitySurvivorData> Clone(std::string uniqueID) const;
    // The same values under a freshly drawn unique id.
    std::unique_ptr<CitySurvivorData> Clone() const;

    // A random 128-bit identifier in its 36-character text form; never
    // derived from a seed.
    static std::string NewUniqueID();

    const std::string& UniqueID() const { return m_uniqueID; }
    int32_t Seed() const { return m_seed; }
    const std::string& Name() const { return m_name; }
    game::Rarity Rarity() const { return m_rarity; }
    const std::vector<AttributePoints>& AttributePointsList() const {
        return m_attributePointsList;
    }
    CitySurvivorProfessionTypes ProfessionType() const { return m_professionType; }
    // Never null.
    game::Inventory* Inventory() const { return m_inventory.get(); }
    ItemIds CitySurvivorItemID() const { return m_citySurvivorItemID; }
    game::SkinConfigData SkinConfigData() const { return m_skinConfigData; }
    game::CitySurvivorStatsData& CitySurvivorStatsData() { return m_citySurvivorStatsData; }
    const game::CitySurvivorStatsData& CitySurvivorStatsData() const {
        return m_citySurvivorStatsData;
    }
    // The preview that last registered for this survivor while it is alive,
    // else a preview whose attack and armour read 0.
    const ICitySurvivorStatsPreview& CitySurvivorStats() const;
    // The preview registers itself here; an object that is no preview, or
    // null, leaves the default one. Not owned.
    void SetCitySurvivorStats(platform::Object* preview) { m_citySurvivorStats = preview; }
    int32_t ThumbnailIndex() const { return m_thumbnailIndex; }
    void SetThumbnailIndex(int32_t index) { m_thumbnailIndex = index; }
    bool IsFemale() const { return m_isFemale; }
    void SetIsFemale(bool isFemale) { m_isFemale = isFemale; }
    int32_t ShortSeed() const { return m_shortSeed; }
    void SetShortSeed(int32_t seed) { m_shortSeed = seed; }
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    void SetProfession(CitySurvivorProfessionTypes professionType) {
        m_professionType = professionType;
    }
    void SetName(std::string newName) { m_name = std::move(newName); }
    // A hired survivor is switched through CityData::SelectCitySurvivor,
    // which checks the beds; this only stores the flag.
    void SetCitySurvivorActive(bool active) { m_active = active; }

    // Adds to the attribute's entry, or appends one with `pointsToAdd` when
    // the survivor has none; `totalPoints` is the entry's new points.
    void AddPointsToAttribute(CitySurvivorAttributeTypes citySurvivorAttributeType,
                              int32_t pointsToAdd, int32_t& totalPoints);
    // 0 for an attribute the survivor lacks.
    int32_t GetAttributesPoints(CitySurvivorAttributeTypes type) const;

    // One of the item into the first free slot of that type; logs when none
    // is free.
    void SetEquipableItem(const InventoryItemSO* inventoryItemSO,
                          InventorySlotType inventorySlotType);
    // Takes a survivor item (a CitySurvivorSO of category CitySurvivor with a
    // look asset): stores its id and draws a random look from the asset.
    // Anything else is logged and changes nothing.
    void SetCitySurvivorID(const GameItemSO* inventoryItemSO);

    // A radio's fixed survivor as authored, every field optional: "m_seed",
    // "m_name", "m_isFemale", "m_rarity", "m_attributePointsList",
    // "m_professionType", "m_citySurvivorItemID" (an item id name),
    // "m_shortSeed", "m_skinConfigData" (the six indices by field name),
    // "m_citySurvivorStatsData" (the counters and "m_survivorLanguageType")
    // and "m_equipment" (item keys, each in a slot of its own slot type).
    bool Deserialize(platform::JsonReader& reader);

private:
    int32_t m_seed = 0;
    std::string m_uniqueID;
    bool m_active = false;
    std::string m_name;
    game::Rarity m_rarity = game::Rarity::None;
    std::vector<AttributePoints> m_attributePointsList;
    CitySurvivorProfessionTypes m_professionType = CitySurvivorProfessionTypes::None;
    std::unique_ptr<game::Inventory> m_inventory;
    ItemIds m_citySurvivorItemID = ItemIds::None;
    game::SkinConfigData m_skinConfigData;
    game::CitySurvivorStatsData m_citySurvivorStatsData;
    platform::Ref<platform::Object> m_citySurvivorStats;
    int32_t m_thumbnailIndex = -1;
    bool m_isFemale = false;
    int32_t m_shortSeed = 0;
};

}  // namespace game
