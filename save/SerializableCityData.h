// The save form of the player's city: its level, every placed item, the
// technology levels and the removed scenery objects. Walls, the most
// numerous items, are written as sorted runs of identical walls at two bytes
// per wall instead of as item records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "items/crafting/TechnologyLevelData.h"
#include "items/definitions/ItemIds.h"
#include "save/ISerialize.h"
#include "save/SerializableCityItemData.h"

namespace game {

class SerializableCityData : public ISerialize {
public:
    // The ItemIds value of the first wall type.
    static constexpr int WALL_INT_OFFSET = 117;

    // Level 0, no items, technologies or removals.
    SerializableCityData();

    // The level takes one byte (limited to 0..255). Technology entries of
    // type None (or any type whose low byte is 0 or 255) are left out: their
    // first byte would read as an empty entry or a class code.
    // Walls are limited to grid coordinates 0..127 and levels 0..7; more
    // than 65535 removed objects keep the first 65535.
    void Serialize(platform::BinaryWriter& writer) const override;
    // The walls come back after the other items, in sorted order; removed
    // numbers are appended. A missing item list reads as an empty one.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // Never null; entries may be.
    CityItemList& Buildings() { return *m_buildings; }
    const CityItemList& Buildings() const { return *m_buildings; }
    std::vector<game::TechnologyLevelData>& TechnologyLevelData() { return m_techData; }
    const std::vector<game::TechnologyLevelData>& TechnologyLevelData() const { return m_techData; }
    std::vector<int>& CityItemsRemove() { return m_cityItemsRemove; }
    const std::vector<int>& CityItemsRemove() const { return m_cityItemsRemove; }

    static bool IsWall(ItemIds id);
    // Empties both lists, sorts each record into one of them in order (null
    // entries are dropped), then sorts the walls with WallSortMethod.
    static void SplitWallsAndNonWalls(const CityItemList& buildings, CityItemList& walls,
                                      CityItemList& nonWalls);
    // By level, then intact before destroyed, then by type.
    static int WallSortMethod(const SerializableCityItemData& a, const SerializableCityItemData& b);
    // level × 16 + ((type − 117) mod 16), plus 128 when broken.
    static uint8_t WallHeaderByte(int level, ItemIds type, bool isBroken);
    static void ReadWallHeaderByte(uint8_t b, int& level, ItemIds& type, bool& isBroken);

    // The run encoding of a sorted wall list; run lengths are UInt16 when
    // `wallIsBig`, else bytes. A run longer than its length field holds is
    // split.
    static void SerializeWalls(platform::BinaryWriter& writer, const CityItemList& walls,
                               bool wallIsBig);
    // Appends the walls read to `buildings`; stops at a failed reader.
    static void DeserializeWalls(platform::BinaryReader& reader, CityItemList& buildings,
                                 bool wallIsBig);
    void SerializeCityItemsRemove(platform::BinaryWriter& writer, bool removedIsBig,
                                  bool anyRemovedBig) const;
    void DeserializeCityItemsRemoved(platform::BinaryReader& reader, bool removedIsBig,
                                     bool anyRemovedBig);

    // The bytes of one technology entry: UInt16 type, then the level as a
    // byte (limited to 0..255).
    static void SerializeTechnology(platform::BinaryWriter& writer,
                                    const game::TechnologyLevelData& technology);
    static game::TechnologyLevelData DeserializeTechnology(platform::BinaryReader& reader);

private:
    int m_level = 0;
    CityItemListPtr m_buildings;
    std::vector<game::TechnologyLevelData> m_techData;
    std::vector<int> m_cityItemsRemove;
    // The writer's working lists, kept to reuse their room between saves.
    mutable CityItemList m_walls;
    mutable CityItemList m_nonWalls;
};

}  // namespace game
