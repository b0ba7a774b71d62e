// The save form of one recruited or offered city survivor: sex, activity,
// name (two table indexes when it is made of table names), type and rarity,
// profession, portrait slot, seed, attributes, statistics, look, the five
// equipment slots and a unique id, each in the fewest bytes that hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "city_survivors/AttributePoints.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorEnums.h"
#include "city_survivors/SkinConfigData.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace game {

class CitySurvivorStatsData;

// The first-name and last-name tables that names stored by index point into.
struct SurvivorNameTables {
    std::vector<std::string> m_maleNames;
    std::vector<std::string> m_femaleNames;
    std::vector<std::string> m_lastNames;
};

using AttributeList = std::vector<AttributePoints>;

class SerializableSurvivorData : public ISerialize {
public:
    static constexpr int MAX_NAME_LENGTH = 40;
    // CitySurvivorMale1, the first survivor type.
    static constexpr int TYPE_OFFSET = 110;
    static constexpr int EQUIPMENT_SLOTS = 5;
    // The index that stands for "no name part".
    static constexpr uint8_t NO_NAME_INDEX = 255;
    // The portrait byte of a survivor without a portrait slot (-1); a slot
    // the byte cannot hold is stored as none too.
    static constexpr uint8_t NO_THUMBNAIL_BYTE = 255;

    // Every field empty.
    SerializableSurvivorData() = default;
    // The live survivor's fields; attributes and statistics are copied, so
    // the record never changes with the live survivor. The equipment becomes
    // a new list of one item record per slot; none without an inventory.
    explicit SerializableSurvivorData(const CitySurvivorData& survivor);

    // A flag byte that would be 0 (a male, inactive survivor with a text
    // name and small statistics and look) is written as 0x40, so a record
    // never begins with the empty-entry marker of a record list; reading
    // ignores bits 7 and 6. Saving leaves the record's lists as they are.
    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // The tables names by index resolve against. They are registered when the
    // names are loaded at start-up, not by a scene, so a save reads the same
    // names in any scene. Null clears them: names are then stored as text and
    // names stored by index read as empty.
    static void SetNameTables(std::shared_ptr<const SurvivorNameTables> tables);
    static const SurvivorNameTables* NameTables();

    // Whether the name is one or two words found, ignoring case, among the
    // first 255 entries of the sex's first-name table and of the last-name
    // table. Both indexes start as NO_NAME_INDEX.
    static bool ConvertNameToBytes(std::string_view name, bool isFemale, uint8_t& first,
                                   uint8_t& last);
    static void WriteByteName(platform::BinaryWriter& writer, uint8_t first, uint8_t last);
    // By index: two bytes, the first name, then a space and the last name when
    // there is one, as the tables write them; empty without tables. Otherwise
    // a string.
    static std::string ReadByteName(platform::BinaryReader& reader, bool isByteName, bool isFemale);
    // A mask of the types with points, then the points from the highest type
    // to the lowest, one byte each (limited to 255; entries of one type are
    // added). Only types 0 to 7 fit the mask.
    static void WriteAttributes(platform::BinaryWriter& writer, const AttributeList* attributes);
    // Null for a mask of 0.
    static std::shared_ptr<AttributeList> ReadAttributes(platform::BinaryReader& reader);
    static bool HasKillStats(const CitySurvivorStatsData& stats);
    static bool IsBigStats(const CitySurvivorStatsData& stats);
    static void WriteStats(platform::BinaryWriter& writer, const CitySurvivorStatsData& stats);
    static std::shared_ptr<CitySurvivorStatsData> ReadStats(platform::BinaryReader& reader,
                                                            bool hasKillStats, bool isBig);
    // Any of the six indexes outside 0..15.
    static bool IsBig(const SkinConfigData& skin);
    static void WriteSkin(platform::BinaryWriter& writer, const SkinConfigData& skin);
    static SkinConfigData ReadSkin(platform::BinaryReader& reader, bool isBig);

    bool IsFemale() const { return m_isFemale; }
    void SetIsFemale(bool isFemale) { m_isFemale = isFemale; }
    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool isActive) { m_isActive = isActive; }
    // Empty for none.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& UniqueID() const { return m_uniqueId; }
    void SetUniqueID(std::string uniqueId) { m_uniqueId = std::move(uniqueId); }
    CitySurvivorProfessionTypes Profession() const { return m_profession; }
    void SetProfession(CitySurvivorProfessionTypes profession) { m_profession = profession; }
    ItemIds Type() const { return m_type; }
    void SetType(ItemIds type) { m_type = type; }
    game::Rarity Rarity() const { return m_rarity; }
    void SetRarity(game::Rarity rarity) { m_rarity = rarity; }
    // -1 for none.
    int ThumbnailIndex() const { return m_thumbnailIndex; }
    void SetThumbnailIndex(int index) { m_thumbnailIndex = index; }
    int ShortSeed() const { return m_shortSeed; }
    void SetShortSeed(int seed) { m_shortSeed = seed; }
    // Null for none.
    const std::shared_ptr<AttributeList>& Attributes() const { return m_attributes; }
    void SetAttributes(std::shared_ptr<AttributeList> attributes) {
        m_attributes = std::move(attributes);
    }
    // Null or exactly EQUIPMENT_SLOTS slots.
    const ItemListPtr& Inventory() const { return m_inventory; }
    void SetInventory(ItemListPtr inventory) { m_inventory = std::move(inventory); }
    // Null is written as all counters 0.
    const std::shared_ptr<CitySurvivorStatsData>& Stats() const { return m_stats; }
    void SetStats(std::shared_ptr<CitySurvivorStatsData> stats) { m_stats = std::move(stats); }
    const SkinConfigData& Skin() const { return m_skin; }
    void SetSkin(const SkinConfigData& skin) { m_skin = skin; }

private:
    bool m_isFemale = false;
    bool m_isActive = false;
    std::string m_name;
    std::string m_uniqueId;
    CitySurvivorProfessionTypes m_profession = CitySurvivorProfessionTypes::None;
    ItemIds m_type = ItemIds::None;
    game::Rarity m_rarity = game::Rarity::None;
    int m_thumbnailIndex = -1;
    int m_shortSeed = 0;
    std::shared_ptr<AttributeList> m_attributes;
    ItemListPtr m_inventory;
    std::shared_ptr<CitySurvivorStatsData> m_stats;
    SkinConfigData m_skin;
};

}  // namespace game
