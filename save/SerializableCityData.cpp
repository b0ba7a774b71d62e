/*
 * Converts a city to and from a compact byte record. A flag byte comes first and tells which
 * optional parts follow and how wide their counts are; then come the level, the items that are not
 * walls, the technologies, the wall runs and the removed numbers. Serialize splits and sorts the
 * buildings before it can choose the flags, and Deserialize takes the parts in the same order,
 * because nothing in the bytes marks where one begins. The split refills the working lists m_walls
 * and m_nonWalls on each save, even though Serialize is const.
 */
#include "save/SerializableCityData.h"

#include <algorithm>
#include <limits>

#include "city/Directions.h"
#include "save/SerializationExt.h"

namespace game {

namespace {

// City flag byte.
constexpr uint8_t kHasTechnologies = 0x80;
// Without this flag the removed part is missing altogether, not written with a count of 0.
constexpr uint8_t kHasRemoved = 0x40;
// The removed count is a UInt16 instead of a byte.
constexpr uint8_t kManyRemoved = 0x20;
// Each removed number is a UInt16 instead of a byte. This is independent of the width of the
// count.
constexpr uint8_t kWideRemovedNumbers = 0x10;
// The level byte is left out and the level reads as 0.
constexpr uint8_t kLevelZero = 0x08;
// Wall run lengths are UInt16 instead of bytes.
constexpr uint8_t kManyWalls = 0x04;

// Wall pairs: the top bits of grid x and grid y carry the rotation.
constexpr uint8_t kRotationBit = 0x80;
// Seven bits are left for a coordinate once the top bit carries rotation, hence the limit of 127.
constexpr uint8_t kCoordinateMask = 0x7F;
// The header byte has three bits for the level, between the broken bit and the four type bits.
constexpr int kMaxWallLevel = 7;

// This room is part of the format: a fixed list writes its capacity into its header, so 400
// appears in the bytes as 0x90 0x01. Another value changes the saved bytes. The same goes for the
// technology room of 50, seen as 0x32.
constexpr size_t kBuildingRoom = 400;
constexpr size_t kTechnologyRoom = 50;
constexpr size_t kRemovedRoom = 400;
constexpr size_t kWallRoom = 300;

// A technology entry as a record of a fixed record list.
class TechnologyEntry : public ISerialize {
public:
    TechnologyEntry() = default;
    explicit TechnologyEntry(const TechnologyLevelData& value) : m_value(value) {}
    void Serialize(platform::BinaryWriter& writer) const override {
        SerializableCityData::SerializeTechnology(writer, m_value);
    }
    // The versions are ignored, as an entry has the same three bytes in each of them.
    void Deserialize(platform::BinaryReader& reader, int, int) override {
        m_value = SerializableCityData::DeserializeTechnology(reader);
    }
    const TechnologyLevelData& Value() const { return m_value; }

private:
    TechnologyLevelData m_value;
};

// An entry whose first byte is 0 or 255 would read as an empty entry or a
// class code.
bool StandsAlone(const TechnologyLevelData& technology) {
    // The type is written as a UInt16 with its low byte first, so that byte is what a list reader
    // meets. Type 256 would start with 0 and type 511 with 255.
    const uint8_t firstByte = static_cast<uint8_t>(static_cast<int>(technology.m_technologyType));
    return firstByte != 0 && firstByte != 255;
}

// For a wall, the state field holds its Directions value as an int.
Directions RotationOf(const SerializableCityItemData& wall) {
    return static_cast<Directions>(wall.State());
}

// Compares just what the run header stores. Position and rotation may differ within a run, as each
// wall's own byte pair carries them.
bool SameRun(const SerializableCityItemData& a, const SerializableCityItemData& b) {
    return a.Level() == b.Level() && a.isDestroyed() == b.isDestroyed() && a.Type() == b.Type();
}

// A wall at (6, 4) turned Left becomes 06 84, and one at (3, 4) turned Up becomes 83 04.
// ReadRotation undoes this and must keep the same bit table.
void WriteWallPair(platform::BinaryWriter& writer, const SerializableCityItemData& wall) {
    uint8_t x = static_cast<uint8_t>(wall.GridX()) & kCoordinateMask;
    uint8_t y = static_cast<uint8_t>(wall.GridY()) & kCoordinateMask;
    switch (RotationOf(wall)) {
        case Directions::Up:
            x |= kRotationBit;
            break;
        case Directions::Down:
            x |= kRotationBit;
            y |= kRotationBit;
            break;
        case Directions::Left:
            y |= kRotationBit;
            break;
        // Right sets no bit. None and other values land here too, so they come back as Right.
        default:
            break;
    }
    writer.Write(x);
    writer.Write(y);
}

Directions ReadRotation(uint8_t x, uint8_t y) {
    const bool xBit = (x & kRotationBit) != 0;
    const bool yBit = (y & kRotationBit) != 0;
    // Both bits must be tested first, or Down would be taken for Up.
    if (xBit && yBit)
        return Directions::Down;
    if (xBit)
        return Directions::Up;
    if (yBit)
        return Directions::Left;
    return Directions::Right;
}

}  // namespace

SerializableCityData::SerializableCityData() : m_buildings(std::make_shared<CityItemList>()) {
    m_buildings->reserve(kBuildingRoom);
    m_techData.reserve(kTechnologyRoom);
    m_cityItemsRemove.reserve(kRemovedRoom);
    m_walls.reserve(kWallRoom);
    // Serialize writes this list, so its capacity is what the file shows. SplitWallsAndNonWalls
    // empties it with clear(), which keeps the room.
    m_nonWalls.reserve(kBuildingRoom);
}

// These types must lie within 16 values from WALL_INT_OFFSET, since the run header keeps four bits
// for the type. A new wall type outside 117 to 132 would read back as another one.
bool SerializableCityData::IsWall(ItemIds id) {
    return id == ItemIds::FenceWallLevel1 || id == ItemIds::FenceWallLevel2 ||
           id == ItemIds::FenceWallLevel3;
}

void SerializableCityData::SplitWallsAndNonWalls(const CityItemList& buildings, CityItemList& walls,
                                                 CityItemList& nonWalls) {
    // Both outputs are emptied before the input is read, so neither may be the same list as
    // `buildings`.
    walls.clear();
    nonWalls.clear();
    // WallSortMethod is the difference of one key per wall, so the walls are
    // sorted by their keys, computed once instead of in every comparison.
    struct Keyed {
        int64_t key;
        // Points into `buildings`, so sorting moves no shared pointers. It stays valid because
        // that list is not changed here.
        const std::shared_ptr<SerializableCityItemData>* record;
    };
    std::vector<Keyed> keyed;
    for (const auto& record : buildings) {
        if (record == nullptr)
            continue;
        // Wall types differ by at most 2, so 10 for a destroyed wall outweighs the type and 150
        // per level outweighs both. An intact wall of type 119 at level 2 has key 419, a destroyed
        // one of type 117 has 427. The 64-bit key keeps large levels from overflowing.
        if (IsWall(record->Type()))
            keyed.push_back({150 * int64_t{record->Level()} + static_cast<int>(record->Type()) +
                                 10 * int64_t{record->isDestroyed() ? 1 : 0},
                             &record});
        else
            nonWalls.push_back(record);
    }
    // Stable, so walls with equal keys keep their order from the city and a run lists them in that
    // order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    walls.reserve(keyed.size());
    for (const Keyed& wall : keyed)
        walls.push_back(*wall.record);
}

int SerializableCityData::WallSortMethod(const SerializableCityItemData& a,
                                         const SerializableCityItemData& b) {
    // The same weights as the key in SplitWallsAndNonWalls; change both together, or the two
    // orders drift apart.
    return 150 * (a.Level() - b.Level()) +
           (static_cast<int>(a.Type()) - static_cast<int>(b.Type())) +
           10 * ((a.isDestroyed() ? 1 : 0) - (b.isDestroyed() ? 1 : 0));
}

uint8_t SerializableCityData::WallHeaderByte(int level, ItemIds type, bool isBroken) {
    const int typeBits = (static_cast<int>(type) - WALL_INT_OFFSET) & 0x0F;
    // The level is limited before it is shifted, so a level of 9 is stored as 7 and cannot spill
    // into the broken bit.
    const int levelBits = std::clamp(level, 0, kMaxWallLevel) * 16;
    return static_cast<uint8_t>(levelBits + typeBits + (isBroken ? 128 : 0));
}

void SerializableCityData::ReadWallHeaderByte(uint8_t b, int& level, ItemIds& type,
                                              bool& isBroken) {
    isBroken = (b & 0x80) != 0;
    level = (b >> 4) & 0x07;
    type = static_cast<ItemIds>((b & 0x0F) + WALL_INT_OFFSET);
}

// Expects no null entries. Sorting is what makes runs long: an unsorted list can still be written,
// but alternating walls would each open a run of their own.
void SerializableCityData::SerializeWalls(platform::BinaryWriter& writer, const CityItemList& walls,
                                          bool wallIsBig) {
    // The run count comes first, so the runs are found before writing.
    const size_t maxRun = wallIsBig ? std::numeric_limits<uint16_t>::max() : 255;
    struct Run {
        size_t begin;
        size_t length;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < walls.size(); ++i) {
        // A run ends when the wall differs or the length field is full. With byte lengths, 300
        // equal walls become runs of 255 and 45.
        if (runs.empty() || runs.back().length == maxRun ||
            !SameRun(*walls[runs.back().begin], *walls[i]))
            runs.push_back({i, 0});
        ++runs.back().length;
    }
    // The run count is one byte, and the loop below stops at the same limit, so the count matches
    // the runs that follow. Levels 0 to 7, three types and two states allow 48 kinds of wall, far
    // fewer than 255.
    writer.Write(static_cast<uint8_t>(std::min<size_t>(runs.size(), 255)));
    for (size_t r = 0; r < runs.size() && r < 255; ++r) {
        const SerializableCityItemData& first = *walls[runs[r].begin];
        writer.Write(WallHeaderByte(first.Level(), first.Type(), first.isDestroyed()));
        if (wallIsBig)
            writer.Write(static_cast<uint16_t>(runs[r].length));
        else
            writer.Write(static_cast<uint8_t>(runs[r].length));
        for (size_t i = runs[r].begin; i < runs[r].begin + runs[r].length; ++i)
            WriteWallPair(writer, *walls[i]);
    }
}

void SerializableCityData::DeserializeWalls(platform::BinaryReader& reader, CityItemList& buildings,
                                            bool wallIsBig) {
    const int runs = reader.ReadByte();
    // The walls of all runs share blocks, each made for at most the walls
    // still to come (every run left holds at least one).
    SerializationExt::RecordBlock<SerializableCityItemData> block;
    for (int r = 0; r < runs && reader.Ok(); ++r) {
        int level = 0;
        ItemIds type = ItemIds::None;
        bool isBroken = false;
        ReadWallHeaderByte(reader.ReadByte(), level, type, isBroken);
        const int length = wallIsBig ? reader.ReadUInt16() : reader.ReadByte();
        // Each wall takes two bytes. Checking the whole run first means that a false length
        // creates no walls from it; walls of earlier runs stay in the list.
        if (!reader.Ok() || reader.Remaining() < static_cast<size_t>(length) * 2) {
            SerializationExt::FailRead(reader, "a wall run longer than the bytes left");
            return;
        }
        for (int i = 0; i < length; ++i) {
            const uint8_t x = reader.ReadByte();
            const uint8_t y = reader.ReadByte();
            // The number passed is the walls left in this run plus one for each later run. At the
            // start of a run of 2 with one more run to come, that is 3.
            std::shared_ptr<SerializableCityItemData> wall =
                block.Next(static_cast<size_t>(length - i) + static_cast<size_t>(runs - r - 1));
            wall->SetType(type);
            wall->SetLevel(level);
            wall->SetIsDestroyed(isBroken);
            wall->SetGridX(x & kCoordinateMask);
            wall->SetGridY(y & kCoordinateMask);
            wall->SetState(static_cast<int>(ReadRotation(x, y)));
            buildings.push_back(std::move(wall));
        }
    }
}

void SerializableCityData::SerializeCityItemsRemove(platform::BinaryWriter& writer,
                                                    bool removedIsBig, bool anyRemovedBig) const {
    const size_t count = std::min<size_t>(
        m_cityItemsRemove.size(), removedIsBig ? std::numeric_limits<uint16_t>::max() : 255);
    if (removedIsBig)
        writer.Write(static_cast<uint16_t>(count));
    else
        writer.Write(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // One large number widens them all: 1 and 999 both take two bytes.
        if (anyRemovedBig)
            writer.Write(static_cast<uint16_t>(m_cityItemsRemove[i]));
        else
            writer.Write(static_cast<uint8_t>(m_cityItemsRemove[i]));
    }
}

void SerializableCityData::DeserializeCityItemsRemoved(platform::BinaryReader& reader,
                                                       bool removedIsBig, bool anyRemovedBig) {
    const size_t count = removedIsBig ? reader.ReadUInt16() : reader.ReadByte();
    // Checked before the loop, so a count that cannot be met adds nothing.
    if (!reader.Ok() || reader.Remaining() < count * (anyRemovedBig ? 2 : 1)) {
        SerializationExt::FailRead(reader, "more removed objects than the bytes left");
        return;
    }
    for (size_t i = 0; i < count; ++i)
        m_cityItemsRemove.push_back(anyRemovedBig ? reader.ReadUInt16() : reader.ReadByte());
}

void SerializableCityData::SerializeTechnology(platform::BinaryWriter& writer,
                                               const game::TechnologyLevelData& technology) {
    writer.Write(static_cast<uint16_t>(technology.m_technologyType));
    writer.Write(static_cast<uint8_t>(std::clamp(technology.m_level, 0, 255)));
}

game::TechnologyLevelData SerializableCityData::DeserializeTechnology(
    platform::BinaryReader& reader) {
    game::TechnologyLevelData technology;
    technology.m_technologyType = static_cast<TechnologyTypes>(reader.ReadUInt16());
    technology.m_level = reader.ReadByte();
    return technology;
}

void SerializableCityData::Serialize(platform::BinaryWriter& writer) const {
    // Must come first: the kManyWalls flag and both item parts depend on the split lists.
    SplitWallsAndNonWalls(*m_buildings, m_walls, m_nonWalls);

    RecordList<TechnologyEntry> technologies;
    // The room of m_techData is carried over because WriteFixed puts the capacity into the list
    // header.
    technologies.reserve(std::max<size_t>(m_techData.capacity(), 1));
    for (const auto& technology : m_techData) {
        if (StandsAlone(technology))
            technologies.push_back(std::make_shared<TechnologyEntry>(technology));
    }
    // 255 already counts as wide, so numbers written as bytes lie within 0 to 254.
    const bool anyRemovedBig = std::any_of(m_cityItemsRemove.begin(), m_cityItemsRemove.end(),
                                           [](int number) { return number < 0 || number > 254; });
    // Limited before the flag is chosen, so a negative level becomes 0 and is marked by
    // kLevelZero.
    const int level = std::clamp(m_level, 0, 255);

    uint8_t flags = 0;
    // Tests the filtered list: a city whose entries were all left out writes no technology part.
    if (!technologies.empty())
        flags |= kHasTechnologies;
    if (!m_cityItemsRemove.empty())
        flags |= kHasRemoved;
    if (m_cityItemsRemove.size() > 255)
        flags |= kManyRemoved;
    if (anyRemovedBig)
        flags |= kWideRemovedNumbers;
    if (level == 0)
        flags |= kLevelZero;
    if (m_walls.size() > 255)
        flags |= kManyWalls;
    writer.Write(flags);

    if (level != 0)
        writer.Write(static_cast<uint8_t>(level));
    SerializationExt::WriteFixed(writer, &m_nonWalls);
    if ((flags & kHasTechnologies) != 0)
        SerializationExt::WriteFixed(writer, &technologies);
    // Written even without walls, as a single run count of 0.
    SerializeWalls(writer, m_walls, (flags & kManyWalls) != 0);
    if ((flags & kHasRemoved) != 0)
        SerializeCityItemsRemove(writer, (flags & kManyRemoved) != 0, anyRemovedBig);
}

void SerializableCityData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                       int applicationSaveGameVersion) {
    const uint8_t flags = reader.ReadByte();
    m_level = (flags & kLevelZero) != 0 ? 0 : reader.ReadByte();
    // Replaces the list object itself, so a reference taken from Buildings() before the read no
    // longer refers to this city's items.
    m_buildings = SerializationExt::ReadListFixed<SerializableCityItemData>(
        reader, saveGameVersion, applicationSaveGameVersion);
    if (m_buildings == nullptr)
        m_buildings = std::make_shared<CityItemList>();
    if ((flags & kHasTechnologies) != 0) {
        const RecordListPtr<TechnologyEntry> technologies =
            SerializationExt::ReadListFixed<TechnologyEntry>(reader, saveGameVersion,
                                                             applicationSaveGameVersion);
        m_techData.clear();
        if (technologies != nullptr) {
            // Keeps the room read from the save, so that saving again writes the same list header.
            m_techData.reserve(technologies->capacity());
            for (const auto& entry : *technologies) {
                if (entry != nullptr)
                    m_techData.push_back(entry->Value());
            }
        }
    }
    // After a failed read the position means nothing, so no further byte may be taken as a run
    // count.
    if (!reader.Ok())
        return;
    // Walls are appended behind the other items, so a save and load changes the order of
    // Buildings().
    DeserializeWalls(reader, *m_buildings, (flags & kManyWalls) != 0);
    if ((flags & kHasRemoved) != 0 && reader.Ok())
        DeserializeCityItemsRemoved(reader, (flags & kManyRemoved) != 0,
                                    (flags & kWideRemovedNumbers) != 0);
}

}  // namespace game
