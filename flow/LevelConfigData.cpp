/*
 * Keeps the entities of a level and turns them into a compact binary form and back. A record is a
 * two-byte type followed by a body whose layout depends on the kind that type maps to, and a
 * shorter match form applies while m_matchCreationMode is set. In the full form, Deserialize
 * normally only checks the bytes and holds them pending; they become records when the entities are
 * needed, and Serialize writes them back unchanged if they never were. The two writers, the reader
 * and the skipper below must therefore agree on each body's field order.
 */
#include "flow/LevelConfigData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

#include "core/math/Truncation.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

// The state a stored gather source or door reads back with: its interaction
// has completed.
constexpr int kInteractionCompleted = 2;

// Health in hundredths, halves to even, limited to the field's range.
uint16_t HealthHundredths(float health) {
    // Infinity and NaN become 0; no cast to an integer is defined for them.
    if (!std::isfinite(health))
        return 0;
    // With the default rounding mode, a health of 0.125 gives 12.5 and is stored as 12, while
    // 0.375 gives 37.5 and is stored as 38.
    const double hundredths = std::nearbyint(static_cast<double>(health) * 100.0);
    if (hundredths <= 0.0)
        return 0;
    // The largest health that can be stored is 655.35; anything above stops there instead of
    // wrapping round to a small value.
    if (hundredths >= 65535.0)
        return 65535;
    return static_cast<uint16_t>(hundredths);
}

uint8_t StateByte(int state) {
    // Only the low eight bits are kept: 256 is stored as 0 and -1 as 255, so a state outside 0 to
    // 255 does not come back as it was.
    return static_cast<uint8_t>(state & 0xFF);
}

// Searches the name table by value and gives an empty view for a category that is not in it. Only
// the error text in WriteBody uses the result.
std::string_view CategoryName(ItemCategories category) {
    for (const auto& [name, value] : kItemCategoriesNames) {
        if (value == category)
            return name;
    }
    return {};
}

void WriteBody(platform::BinaryWriter& writer, const MatchEntityData& entity,
               ItemCategories category, bool matchForm) {
    // The caller has already written the type. The full form of each kind has to equal what
    // LevelEntityPacker::Pack produces, because a record too large for the packer is written here
    // and read back by the same code.
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            writer.Write(std::string_view(entity.localId));
            if (!matchForm) {
                // x and z take two bytes each and come back as whole numbers, while y keeps its
                // full float.
                writer.Write(TruncatedLow16(entity.x));
                writer.Write(entity.y);
                writer.Write(TruncatedLow16(entity.z));
                writer.Write(std::string_view(entity.base64));
                writer.Write(StateByte(entity.state));
            }
            return;
        case ItemCategories::GatherSource:
        case ItemCategories::Door:
            writer.Write(std::string_view(entity.localId));
            // The state is not stored; the reader sets kInteractionCompleted for these kinds
            // whatever the state was.
            return;
        case ItemCategories::Loot:
            // In the match form loot writes nothing after its type. Deserialize recognises such
            // records by their empty id and drops them.
            if (!matchForm) {
                writer.Write(std::string_view(entity.localId));
                writer.Write(std::string_view(entity.base64));
                writer.Write(StateByte(entity.state));
            }
            return;
        case ItemCategories::DestroyableScenario:
            writer.Write(std::string_view(entity.localId));
            writer.Write(HealthHundredths(entity.health));
            return;
        case ItemCategories::Attachable:
            writer.Write(std::string_view(entity.localId));
            writer.Write(StateByte(entity.state));
            writer.Write(std::string_view(entity.base64));
            return;
        // The widest layout, for types without a kind of their own, and the only one that stores
        // the heading th.
        default:
            platform::Debug::LogError(
                platform::Format("[ERROR] Unrecognized entity data, we will store it uncompressed: "
                                 "{0} Category: {1}",
                                 entity.ToString(), CategoryName(category)));
            writer.Write(std::string_view(entity.localId));
            writer.Write(StateByte(entity.state));
            writer.Write(TruncatedLow16(entity.x));
            writer.Write(entity.y);
            writer.Write(TruncatedLow16(entity.z));
            writer.Write(TruncatedLow16(entity.th));
            writer.Write(std::string_view(entity.base64));
            return;
    }
}

// Gathers the full-form bytes of many records in a buffer on the stack and
// appends them to the writer a stretch at a time: one bounds check per
// record instead of one per field.
class LevelEntityPacker {
public:
    explicit LevelEntityPacker(platform::BinaryWriter& writer) : m_writer(writer) {}
    // The last stretch still sits in the buffer when packing ends, so leaving the scope hands it
    // over too.
    ~LevelEntityPacker() { Flush(); }
    // A copy would write the same buffered bytes a second time, and its m_at would point into the
    // other packer's buffer.
    LevelEntityPacker(const LevelEntityPacker&) = delete;
    LevelEntityPacker& operator=(const LevelEntityPacker&) = delete;

    // Appends the record's type and body; false, with nothing appended,
    // for a kind the packer does not write (the caller writes it).
    bool Pack(const MatchEntityData& entity, ItemCategories category) {
        // Type, the fixed fields of the longest body and two text counts.
        constexpr size_t kFixedRoom = 2 + 11 + 2 * 5;
        // An upper bound on the record's size. With an id of 20 bytes and a base64 text of 100 it
        // is 23 + 20 + 100 = 143, although each short text count takes fewer than the five bytes
        // allowed for it.
        const size_t most = kFixedRoom + entity.localId.size() + entity.base64.size();
        // Such a record would not fit even an empty buffer. With 4096 bytes and 23 set aside, that
        // happens once the two texts together exceed 4073 bytes; the caller then writes the record
        // itself.
        if (most > sizeof(m_bytes))
            return false;
        // The room is made before the first field, because Type, Text and Fixed write without
        // checking any bounds.
        if (most > static_cast<size_t>(std::end(m_bytes) - m_at))
            Flush();
        switch (category) {
            case ItemCategories::CommonZombies:
            case ItemCategories::UncommonZombies:
            case ItemCategories::AggressiveAnimals:
            case ItemCategories::PassiveAnimals:
                Type(entity);
                Text(entity.localId);
                Fixed<2>(static_cast<uint16_t>(TruncatedLow16(entity.x)));
                Fixed<4>(std::bit_cast<uint32_t>(entity.y));
                Fixed<2>(static_cast<uint16_t>(TruncatedLow16(entity.z)));
                Text(entity.base64);
                Fixed<1>(StateByte(entity.state));
                return true;
            case ItemCategories::GatherSource:
            case ItemCategories::Door:
                Type(entity);
                Text(entity.localId);
                return true;
            case ItemCategories::Loot:
                Type(entity);
                Text(entity.localId);
                Text(entity.base64);
                Fixed<1>(StateByte(entity.state));
                return true;
            case ItemCategories::DestroyableScenario:
                Type(entity);
                Text(entity.localId);
                Fixed<2>(HealthHundredths(entity.health));
                return true;
            case ItemCategories::Attachable:
                Type(entity);
                Text(entity.localId);
                Fixed<1>(StateByte(entity.state));
                Text(entity.base64);
                return true;
            // The type has not been appended yet at this point, so the caller can start the record
            // from its first byte.
            default:
                return false;
        }
    }

    void Flush() {
        if (m_at != m_bytes)
            m_writer.Write(std::span<const uint8_t>(m_bytes, static_cast<size_t>(m_at - m_bytes)));
        m_at = m_bytes;
    }

private:
    void Type(const MatchEntityData& entity) { Fixed<2>(static_cast<uint16_t>(entity.type)); }
    template <int N>
    void Fixed(uint32_t value) {
        // The low byte goes first on every machine: 0x1234 is stored as 0x34, 0x12.
        for (int i = 0; i < N; ++i)
            m_at[i] = static_cast<uint8_t>(value >> (8 * i));
        m_at += N;
    }
    void Text(const std::string& text) {
        auto length = static_cast<uint32_t>(text.size());
        // The byte count goes out in groups of seven bits, lowest first, with the top bit set
        // while more follow. A length of 300 becomes 0xAC, 0x02.
        while (length >= 0x80) {
            *m_at++ = static_cast<uint8_t>(length | 0x80);
            length >>= 7;
        }
        *m_at++ = static_cast<uint8_t>(length);
        if (!text.empty())
            std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }

    platform::BinaryWriter& m_writer;
    // Left uninitialised on purpose of speed being irrelevant to correctness: only the bytes
    // before m_at are ever read.
    uint8_t m_bytes[4096];
    uint8_t* m_at = m_bytes;
};

// The body kind without the error line, for reading back what was written.
constexpr ItemCategories CategoryOf(ItemIds type) {
    const int value = static_cast<int>(type);
    // This mapping is part of the stored format. Moving a type to another kind changes the layout
    // its records are read with, so bytes written earlier would be taken apart wrongly.
    switch (type) {
        case ItemIds::ZombieMale0:
        case ItemIds::ZombieMale1:
        case ItemIds::ZombieFemale0:
        case ItemIds::ZombieFemale1:
            return ItemCategories::CommonZombies;
        case ItemIds::ZombieUncommonMilitary:
        case ItemIds::ZombieUncommonRiot:
            return ItemCategories::UncommonZombies;
        case ItemIds::Wolf:
        case ItemIds::Crocodile:
            return ItemCategories::AggressiveAnimals;
        case ItemIds::Rabbit:
            return ItemCategories::PassiveAnimals;
        case ItemIds::ContextualActionLootChestTier1:
        case ItemIds::ContextualActionLootChestTier2:
        case ItemIds::ContextualActionLootChestTier3:
        case ItemIds::LootPoint:
            return ItemCategories::Loot;
        case ItemIds::ExplosiveBarrel:
            return ItemCategories::DestroyableScenario;
        case ItemIds::BearTrap:
        case ItemIds::AntipersonnelMine:
        case ItemIds::C4:
        case ItemIds::ClaymoreMine:
        // The other two placeable traps the game ships; no save holds them
        // in the uncompressed form, since they could not be placed before.
        case ItemIds::SpikeTrap:
        case ItemIds::ImprovisedMine:
            return ItemCategories::Attachable;
        case ItemIds::ShortcutGate:
            return ItemCategories::Door;
        default:
            break;
    }
    // Both ranges include their ends and go by the enum's numbers, so an id given a value inside
    // one of them becomes a gather source without being named here.
    if ((value >= static_cast<int>(ItemIds::ContextualActionGatherBerryNode) &&
         value <= static_cast<int>(ItemIds::ContextualActionPickupWoodTier1)) ||
        (value >= static_cast<int>(ItemIds::ContextualActionGatherNaturalFibersNode) &&
         value <= static_cast<int>(ItemIds::ContextualActionPickupKingsFoil)))
        return ItemCategories::GatherSource;
    return ItemCategories::None;
}

// The body kinds of the type values a level record can carry, worked out
// once when the program is built; types beyond the table have no kind.
constexpr size_t kLevelCategoryTableSize = 1024;
// Kinds are held in one byte each, so a category has to have a value from 0 to 255 to come back as
// itself.
constexpr std::array<uint8_t, kLevelCategoryTableSize> kLevelCategoryTable = [] {
    std::array<uint8_t, kLevelCategoryTableSize> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(CategoryOf(static_cast<ItemIds>(i)));
    return table;
}();

// Types below 0 or from 1024 upwards give None instead of indexing past the table, and records of
// such types use the default layout.
ItemCategories LevelCategoryOf(int type) {
    return type >= 0 && static_cast<size_t>(type) < kLevelCategoryTableSize
               ? static_cast<ItemCategories>(kLevelCategoryTable[static_cast<size_t>(type)])
               : ItemCategories::None;
}

// Reads the entity records straight from the bytes, keeping the place in a
// local cursor rather than in the reader (which every text written could
// alias). A read past the end fails the cursor, which then stands at the
// end, so every later read fails on its bounds check alone and gives zero
// values, as the reader's do.
class LevelEntityCursor {
public:
    // Starts where the reader stands but does not move it. Whoever uses the cursor has to Seek the
    // reader afterwards, and the bytes have to outlive the cursor.
    explicit LevelEntityCursor(const platform::BinaryReader& reader)
        : m_at(reader.Data().data() + reader.Position()),
          m_end(reader.Data().data() + reader.Data().size()) {}
    explicit LevelEntityCursor(std::span<const uint8_t> bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    bool Ok() const { return m_ok; }
    const uint8_t* At() const { return m_at; }

    void Skip(size_t count) {
        // Compares the count with the bytes left, so no pointer beyond the end is formed.
        if (static_cast<size_t>(m_end - m_at) < count)
            Failed();
        else
            m_at += count;
    }

    uint8_t Byte() { return static_cast<uint8_t>(Fixed<1>()); }
    uint16_t UInt16() { return static_cast<uint16_t>(Fixed<2>()); }
    int16_t Int16() { return static_cast<int16_t>(Fixed<2>()); }
    float Single() { return std::bit_cast<float>(Fixed<4>()); }
    // A text behind its byte count in 7-bit groups, as a view of the bytes.
    std::string_view Text() {
        uint32_t length = 0;
        // Counts below 128 fit one byte and skip the loop. At the end of the bytes LongLength is
        // entered as well, and it fails the cursor.
        if (m_at != m_end && *m_at < 0x80) {
            length = *m_at++;
        } else if (!LongLength(length)) {
            return {};
        }
        // The count comes from the data, so it is held against the bytes left before a view is
        // made from it.
        if (length > static_cast<size_t>(m_end - m_at)) {
            Failed();
            return {};
        }
        // The view points into the source bytes and is valid only as long as they are;
        // ReadLevelEntity copies it into the record's strings at once.
        const std::string_view text(reinterpret_cast<const char*>(m_at), length);
        m_at += length;
        return text;
    }

private:
    template <int N>
    uint32_t Fixed() {
        if (m_end - m_at < N) {
            Failed();
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < N; ++i)
            v |= static_cast<uint32_t>(m_at[i]) << (8 * i);
        m_at += N;
        return v;
    }
    // A count of more than one group: at most five, and within the Int32 range.
    bool LongLength(uint32_t& length) {
        // The shifts are 0, 7, 14, 21 and 28. The bytes 0xAC, 0x02 give 44 + (2 << 7) = 300. A
        // fifth group that still announces another ends the loop and fails the cursor.
        for (int shift = 0; shift < 35; shift += 7) {
            if (m_at == m_end)
                break;
            const uint8_t b = *m_at++;
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                if (length <= static_cast<uint32_t>(INT32_MAX))
                    return true;
                break;
            }
        }
        Failed();
        return false;
    }
    void Failed() {
        m_ok = false;
        m_at = m_end;
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
    bool m_ok = true;
};

// One record's fields in the order the body of its kind stores them; the
// ones the body leaves out keep the defaults of a new record.
void ReadLevelEntity(LevelEntityCursor& in, MatchEntityData& entity, ItemCategories category,
                     bool matchForm) {
    // The order of the reads has to follow WriteBody in both forms, as nothing in the bytes marks
    // where a field begins.
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            entity.localId = in.Text();
            if (!matchForm) {
                entity.x = in.Int16();
                entity.y = in.Single();
                entity.z = in.Int16();
                entity.base64 = in.Text();
                entity.state = in.Byte();
            }
            // Only a dead creature is stored.
            entity.health = 0.0f;
            return;
        case ItemCategories::GatherSource:
        case ItemCategories::Door:
            entity.localId = in.Text();
            // The body holds no state for these kinds, so the completed state is put in here.
            entity.state = kInteractionCompleted;
            return;
        case ItemCategories::Loot:
            // Nothing is read for loot in the match form, which leaves the id empty.
            if (!matchForm) {
                entity.localId = in.Text();
                entity.base64 = in.Text();
                entity.state = in.Byte();
            }
            return;
        case ItemCategories::DestroyableScenario:
            entity.localId = in.Text();
            // Undoes the hundredths: a stored 1250 gives 12.5.
            entity.health = static_cast<float>(in.UInt16()) / 100.0f;
            return;
        case ItemCategories::Attachable:
            entity.localId = in.Text();
            entity.state = in.Byte();
            entity.base64 = in.Text();
            return;
        default:
            entity.localId = in.Text();
            entity.state = in.Byte();
            entity.x = in.Int16();
            entity.y = in.Single();
            entity.z = in.Int16();
            entity.th = in.Int16();
            entity.base64 = in.Text();
            return;
    }
}

// Steps over one record's body in the full form, as ReadLevelEntity reads it.
void SkipLevelEntity(LevelEntityCursor& in, ItemCategories category) {
    // Covers the full form only. If a layout changes in ReadLevelEntity but not here, Deserialize
    // loses its place between records and checks or keeps the wrong bytes.
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            // Text is called for its bounds check and its step forward; the view itself is not
            // needed.
            in.Text();
            in.Skip(2 + 4 + 2);  // x, y, z
            in.Text();
            in.Skip(1);  // state
            return;
        case ItemCategories::GatherSource:
        case ItemCategories::Door:
            in.Text();
            return;
        case ItemCategories::Loot:
            in.Text();
            in.Text();
            in.Skip(1);  // state
            return;
        case ItemCategories::DestroyableScenario:
            in.Text();
            in.Skip(2);  // health
            return;
        case ItemCategories::Attachable:
            in.Text();
            in.Skip(1);  // state
            in.Text();
            return;
        default:
            in.Text();
            in.Skip(1 + 2 + 4 + 2 + 2);  // state, x, y, z, heading
            in.Text();
            return;
    }
}

// Appends the records, each read in its place in the list from a new
// record's defaults; one that does not read whole is left out.
void ReadLevelEntities(LevelEntityCursor& in, uint16_t count, bool matchForm,
                       std::vector<MatchEntityData>& entities) {
    const MatchEntityData fresh;
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        // The record is built in place in the list. The reference holds until the next
        // emplace_back, which comes only in the next round.
        MatchEntityData& entity = entities.emplace_back(fresh);
        const uint16_t type = in.UInt16();
        entity.type = static_cast<ItemIds>(type);
        ReadLevelEntity(in, entity, LevelCategoryOf(type), matchForm);
        // Only the record that ran past the end is removed; the ones read before it stay, and the
        // loop ends because the cursor has failed.
        if (!in.Ok())
            entities.pop_back();
    }
}

}  // namespace

void LevelConfigData::CreateOrUpdateEntity(const MatchEntityData& entity) {
    // Pending bytes have to become records before the list is touched: DecodePendingEntities
    // clears m_entities, so a record added ahead of it would be lost.
    DecodeEntities();
    // The local id is the key for every lookup, so a record without one could not be told apart
    // from others.
    if (entity.localId.empty()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't save entity: {0} because the local id is null or empty",
                             entity.ToString()));
        return;
    }
    if (entity.type == ItemIds::None) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't save entity: {0} because the id is <b>NONE</b>. Set a correct id so we "
            "can identify the entity properly.",
            entity.ToString()));
        return;
    }
    // A record with the same id is replaced as a whole and keeps its place in the list; nothing is
    // merged from the old one.
    for (MatchEntityData& stored : m_entities) {
        if (stored.localId == entity.localId) {
            stored = entity;
            return;
        }
    }
    m_entities.push_back(entity);
}

// The record is copied out, and entity stays untouched when the id is not found. Although const,
// the call may decode pending bytes and so change mutable members, which matters if several
// threads read one object.
bool LevelConfigData::GetEntity(std::string_view localId, MatchEntityData& entity) const {
    DecodeEntities();
    for (const MatchEntityData& stored : m_entities) {
        if (stored.localId == localId) {
            entity = stored;
            return true;
        }
    }
    return false;
}

// Removes the first record with the id and keeps the order of the rest; an id that is not there
// changes nothing.
void LevelConfigData::RemoveEntity(std::string_view localId) {
    DecodeEntities();
    for (auto it = m_entities.begin(); it != m_entities.end(); ++it) {
        if (it->localId == localId) {
            m_entities.erase(it);
            return;
        }
    }
}

// Goes by the local id alone, so a stored record with the same id counts even if its other fields
// differ.
bool LevelConfigData::EntityDataExist(const MatchEntityData& entity) const {
    MatchEntityData found;
    return GetEntity(entity.localId, found);
}

ItemCategories LevelConfigData::TypeToCategory(ItemIds type) {
    // The table lookup itself stays silent; this method adds the error line for a type without a
    // kind.
    const ItemCategories category = LevelCategoryOf(static_cast<int>(type));
    if (category == ItemCategories::None)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Unrecognized entity of type: {0} add it to the list so we can compress data",
            ToString(type)));
    return category;
}

void LevelConfigData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<int32_t>(m_randomSeed));
    // Entities that were not touched since reading go out as the very bytes that came in, without
    // being decoded. The match form has other layouts, so there the bytes have to be decoded
    // first.
    if (m_entitiesPending && !m_matchCreationMode) {
        writer.Write(m_pendingEntityCount);
        writer.Write(std::span<const uint8_t>(m_pendingEntityBytes));
        return;
    }
    DecodeEntities();
    size_t count = m_entities.size();
    // The count is stored in two bytes. Records beyond the limit are left off the end of the list,
    // and the error line tells how many there were.
    if (count > kMaxSavedEntities) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Too many entities in level {0} of {1}: {2}; only the first {3} are saved",
            m_levelIndex, m_missionId, count, kMaxSavedEntities));
        count = kMaxSavedEntities;
    }
    writer.Write(static_cast<uint16_t>(count));
    LevelEntityPacker packer(writer);
    for (size_t i = 0; i < count; ++i) {
        const MatchEntityData& entity = m_entities[i];
        ItemCategories category = LevelCategoryOf(static_cast<int>(entity.type));
        // The packer knows only the full form. A record it refuses, for its kind or its size,
        // falls through to the direct writing below.
        if (!m_matchCreationMode && packer.Pack(entity, category))
            continue;
        // Records still in the buffer come earlier in the list, so they have to reach the writer
        // before this one is written directly.
        packer.Flush();
        writer.Write(static_cast<uint16_t>(entity.type));
        if (category == ItemCategories::None)
            category = TypeToCategory(entity.type);  // which reports the type
        WriteBody(writer, entity, category, m_matchCreationMode);
    }
    // Whatever is still buffered has to be in the writer before anything follows the records.
    packer.Flush();
    // The day flag exists only in the match form, and Deserialize expects it right after the last
    // record.
    if (m_matchCreationMode)
        writer.Write(static_cast<uint8_t>(m_isDay ? 1 : 0));
}

void LevelConfigData::Deserialize(platform::BinaryReader& reader, int, int) {
    m_randomSeed = reader.ReadInt32();
    const uint16_t count = reader.ReadUInt16();
    // Entities and pending bytes of an earlier reading are dropped in either form, so an object
    // can be read into again.
    m_entities.clear();
    m_pendingEntityBytes.clear();
    m_pendingEntityCount = 0;
    m_entitiesPending = false;
    if (reader.Ok() && !m_matchCreationMode) {
        // Checks the records' bytes without making them. Bytes that do not
        // read, and records of a type without a body kind (which writing
        // reports), are read the full way below.
        LevelEntityCursor in(reader);
        // The start of the first record, type included; the bytes from here to the cursor's end
        // become the pending copy.
        const uint8_t* const first = in.At();
        bool allKinds = true;
        for (uint16_t i = 0; i < count && in.Ok(); ++i) {
            const ItemCategories category = LevelCategoryOf(in.UInt16());
            // A single type without a kind sends the whole list down the full way. Kept pending,
            // its bytes would be written back without the error line.
            allKinds = allKinds && category != ItemCategories::None;
            SkipLevelEntity(in, category);
        }
        if (in.Ok() && allKinds) {
            m_pendingEntityBytes.assign(first, in.At());
            m_pendingEntityCount = count;
            // An empty list has nothing to decode, so it is not marked pending.
            m_entitiesPending = count > 0;
            // The cursor moved on its own, so the reader is set behind the records for whatever is
            // read next.
            reader.Seek(static_cast<size_t>(in.At() - reader.Data().data()));
            return;
        }
    }
    // Reached in the match form and when the check above turned the bytes down. The reader has not
    // moved since the count, so this cursor starts again at the first record.
    if (reader.Ok()) {
        LevelEntityCursor in(reader);
        // Each entity takes at least its two type bytes.
        m_entities.reserve(std::min<size_t>(count, reader.Remaining() / 2));
        ReadLevelEntities(in, count, m_matchCreationMode, m_entities);
        // On a failure the records that were read whole stay in the list, and the failed reader
        // tells the caller that the data was cut short or damaged.
        if (in.Ok())
            reader.Seek(static_cast<size_t>(in.At() - reader.Data().data()));
        else
            reader.Fail();
    }
    if (m_matchCreationMode) {
        m_isDay = reader.ReadByte() != 0;
        // Loot carries no body in this form: its records come back empty.
        std::erase_if(m_entities, [](const MatchEntityData& e) { return e.localId.empty(); });
    }
}

void LevelConfigData::DecodePendingEntities() const {
    m_entitiesPending = false;
    // Reads from the object's own copy of the bytes, so the reader they came from need not exist
    // any more.
    LevelEntityCursor in{std::span<const uint8_t>(m_pendingEntityBytes)};
    m_entities.clear();
    m_entities.reserve(m_pendingEntityCount);
    // The match form is not kept pending, so the bytes here are in the full form, and Deserialize
    // has already walked through them once without a failure.
    ReadLevelEntities(in, m_pendingEntityCount, false, m_entities);
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    // The texts have been copied into the records by now.
    std::vector<uint8_t>().swap(m_pendingEntityBytes);
    m_pendingEntityCount = 0;
}

// The mode is set only for the length of the call. Left on, it would make the next ordinary
// Serialize write the short form, which an ordinary Deserialize cannot read.
void LevelConfigData::SerializeForMatchCreation(platform::BinaryWriter& writer) {
    m_matchCreationMode = true;
    Serialize(writer);
    m_matchCreationMode = false;
}

// The entities are in the list as soon as this returns, as the match form is decoded at once. Only
// data from SerializeForMatchCreation fits, since its layouts and the day flag differ from the
// full form.
void LevelConfigData::DeserializeForMatchCreation(platform::BinaryReader& reader) {
    m_matchCreationMode = true;
    Deserialize(reader, 0, 0);
    m_matchCreationMode = false;
}

}  // namespace game
