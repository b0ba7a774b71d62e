/*
 * Turns an item record into a compact byte form and back, and copies, clears and swaps such
 * records. One or two flag bytes lead each record and say which fields follow and how wide they
 * are; a field at its default value is left out and restored on reading. Serialize gathers the
 * fixed fields in a stack buffer and then writes the nested list and the name through the writer.
 * Deserialize mirrors that with a cursor over the reader's bytes, so the field order and the
 * defaults in the two methods must change together. Clone shares the nested list between records
 * instead of copying it.
 */
#include "save/SerializableItemData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "save/SerializationExt.h"

namespace game {

REGISTER_SERIALIZABLE(SerializableItemData);

namespace {

// First flag byte.
constexpr uint8_t kAlwaysSet = 0x80;
constexpr uint8_t kWideType = 0x20;
constexpr uint8_t kHasQuantity = 0x10;
constexpr uint8_t kHasDurability = 0x08;
constexpr uint8_t kHasAmmo = 0x04;
// Covers quantity, ammo and durability together: integers take four bytes instead of one, and
// durability is a raw float instead of a 16-bit step count.
constexpr uint8_t kWideBasic = 0x02;
// Tells the reader that a second flag byte follows; without it all the second byte's flags count
// as zero.
constexpr uint8_t kHasExtra = 0x01;
// Second flag byte.
constexpr uint8_t kHasLevel = 0x80;
constexpr uint8_t kHasTier = 0x40;
constexpr uint8_t kHasState = 0x20;
constexpr uint8_t kHasTimeStamp = 0x10;
constexpr uint8_t kHasGrid = 0x08;
constexpr uint8_t kHasItems = 0x04;
constexpr uint8_t kHasName = 0x02;
// Widens level, tier, state and both grid coordinates as a group. The time stamp is outside it and
// takes eight bytes whenever present.
constexpr uint8_t kWideExtra = 0x01;

constexpr float kDurabilitySteps = 65535.0f;

bool OutsideByte(int value) {
    return value < 0 || value > 255;
}

// The fixed part of a record's bytes, little-endian, gathered on the stack.
class ItemFieldPacker {
public:
    // N must not exceed 8, since a larger shift of a 64-bit value is undefined. There is no bounds
    // check, so a new field must also be counted in the size of m_bytes.
    template <int N>
    void Fixed(uint64_t value) {
        for (int i = 0; i < N; ++i)
            m_at[i] = static_cast<uint8_t>(value >> (8 * i));
        m_at += N;
    }
    // The narrow form keeps only the low byte, so callers must first have established that the
    // value lies in 0 to 255. A wide -1 becomes FF FF FF FF and comes back as -1 through Int32.
    void Number(int value, bool wide) {
        if (wide)
            Fixed<4>(static_cast<uint32_t>(value));
        else
            Fixed<1>(static_cast<uint8_t>(value));
    }
    void AppendTo(platform::BinaryWriter& writer) const {
        writer.Write(std::span<const uint8_t>(m_bytes, static_cast<size_t>(m_at - m_bytes)));
    }

private:
    // Flags 2, type 2, quantity, ammo, level, tier, state 4 each, durability
    // 4, time stamp 8, grid 8.
    uint8_t m_bytes[48];
    // Points into this object's own array, so a copied packer would still point into the
    // original's buffer.
    uint8_t* m_at = m_bytes;
};

// Reads a record's fixed fields straight from the bytes, the place kept in
// a local cursor instead of the reader (whose fields every store of the
// record could alias), and hands the place back before the nested list. A
// read past the end fails the cursor, which then stands at the end: every
// later read fails on its bounds check and gives 0, as the reader's do.
class ItemFieldCursor {
public:
    explicit ItemFieldCursor(const platform::BinaryReader& reader)
        : m_start(reader.Data().data()),
          m_at(m_start + reader.Position()),
          m_end(m_start + reader.Length()),
          m_ok(reader.Ok()) {
        // A reader that has already failed gives a cursor with nothing left, so its position is
        // not used for reading.
        if (!m_ok)
            m_at = m_end;
    }

    uint8_t Byte() { return static_cast<uint8_t>(Fixed<1>()); }
    uint16_t UInt16() { return static_cast<uint16_t>(Fixed<2>()); }
    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Fixed<4>())); }
    float Single() { return std::bit_cast<float>(static_cast<uint32_t>(Fixed<4>())); }
    int64_t Int64() { return static_cast<int64_t>(Fixed<8>()); }
    int Number(bool wide) { return wide ? Int32() : Byte(); }

    // The reader continues where the cursor stands, or is failed.
    void HandBack(platform::BinaryReader& reader) const {
        if (m_ok)
            reader.Seek(static_cast<size_t>(m_at - m_start));
        else
            reader.Fail();
    }

private:
    template <int N>
    uint64_t Fixed() {
        // Compares the bytes left rather than forming m_at + N, which could point past the buffer.
        // With three bytes left, a four-byte read consumes them all and returns 0.
        if (m_end - m_at < N) {
            m_ok = false;
            m_at = m_end;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < N; ++i)
            v |= static_cast<uint64_t>(m_at[i]) << (8 * i);
        m_at += N;
        return v;
    }

    const uint8_t* m_start;
    const uint8_t* m_at;
    const uint8_t* m_end;
    bool m_ok;
};

}  // namespace

SerializableItemData::SerializableItemData(const SerializableItemData& other) : ISerialize(other) {
    *this = other;
}

SerializableItemData& SerializableItemData::operator=(const SerializableItemData& other) {
    if (this == &other)
        return *this;
    // Clone leaves m_stateIndex alone, so a full copy has to add it separately.
    Clone(other);
    m_stateIndex = other.m_stateIndex;
    return *this;
}

// Quantity becomes 0, not the 1 that Deserialize assumes when the field is missing, so a cleared
// record still writes its quantity. The nested list keeps its length: each non-null entry is
// cleared in place, and records sharing the list see that too.
void SerializableItemData::Clear() {
    m_type = ItemIds::None;
    m_quantity = 0;
    m_durability = 1.0f;
    m_ammo = 0;
    m_level = 0;
    m_tier = 0;
    m_stateIndex = 0;
    m_timeStamp = 0;
    m_gridX = 0;
    m_gridY = 0;
    m_customName.clear();
    if (m_items != nullptr) {
        for (const auto& item : *m_items) {
            if (item != nullptr)
                item->Clear();
        }
    }
}

void SerializableItemData::Serialize(platform::BinaryWriter& writer) const {
    const int type = static_cast<int>(m_type);
    const float d = m_durability;
    // One value out of range widens the whole group: with quantity 300 and ammo 5, both take four
    // bytes. Durability outside 0 to 1 also forces this, because the step form cannot hold it.
    const bool wideBasic = OutsideByte(m_quantity) || d < 0.0f || d > 1.0f || OutsideByte(m_ammo);
    const bool wideExtra = OutsideByte(m_level) || OutsideByte(m_tier) ||
                           OutsideByte(m_stateIndex) || OutsideByte(m_gridX) ||
                           OutsideByte(m_gridY);
    // A durability within about 0.00001 of full is omitted and reads back as exactly 1.
    const bool hasDurability = std::fabs(d - 1.0f) > 0.00001f;
    // An empty list is treated like a missing one, so it comes back as null with
    // m_itemsListOnDemand set.
    const bool hasItems = m_items != nullptr && !m_items->empty();
    const bool hasName = !m_customName.empty();
    // The coordinates share one flag, so 0 and 3 are both written even though the first is zero.
    const bool hasGrid = m_gridX != 0 || m_gridY != 0;

    uint8_t second = 0;
    if (m_level != 0)
        second |= kHasLevel;
    if (m_tier != 0)
        second |= kHasTier;
    if (m_stateIndex != 0)
        second |= kHasState;
    if (m_timeStamp != 0)
        second |= kHasTimeStamp;
    if (hasGrid)
        second |= kHasGrid;
    if (hasItems)
        second |= kHasItems;
    if (hasName)
        second |= kHasName;
    if (wideExtra)
        second |= kWideExtra;

    // A record of type 5 with quantity 1 and everything else at its default is just two bytes, 80
    // 05.
    uint8_t first = kAlwaysSet;
    if (type > 255)
        first |= kWideType;
    if (m_quantity != 1)
        first |= kHasQuantity;
    if (hasDurability)
        first |= kHasDurability;
    if (m_ammo != 0)
        first |= kHasAmmo;
    if (wideBasic)
        first |= kWideBasic;
    if (second != 0)
        first |= kHasExtra;

    // The flag bytes and the fixed fields (44 bytes at most) are gathered
    // first and appended at once.
    ItemFieldPacker out;
    out.Fixed<1>(first);
    if (second != 0)
        out.Fixed<1>(second);
    if (type > 255)
        out.Fixed<2>(static_cast<uint16_t>(type));
    else
        out.Fixed<1>(static_cast<uint8_t>(type));
    if (m_quantity != 1)
        out.Number(m_quantity, wideBasic);
    if (hasDurability) {
        if (wideBasic) {
            out.Fixed<4>(std::bit_cast<uint32_t>(d));
        } else {
            // Narrow means 0 <= d <= 1 (a NaN is never stored), so the cast is defined.
            out.Fixed<2>(static_cast<uint16_t>(std::floor(d * kDurabilitySteps)));
        }
    }
    if (m_ammo != 0)
        out.Number(m_ammo, wideBasic);
    if (m_level != 0)
        out.Number(m_level, wideExtra);
    if (m_tier != 0)
        out.Number(m_tier, wideExtra);
    if (m_stateIndex != 0)
        out.Number(m_stateIndex, wideExtra);
    if (m_timeStamp != 0)
        out.Fixed<8>(static_cast<uint64_t>(m_timeStamp));
    if (hasGrid) {
        out.Number(m_gridX, wideExtra);
        out.Number(m_gridY, wideExtra);
    }
    // The fixed fields must reach the writer before the list and the name, which are written to it
    // directly.
    out.AppendTo(writer);
    if (hasItems)
        SerializationExt::WriteInventory(writer, m_items.get());
    if (hasName)
        writer.Write(m_customName);
}

void SerializableItemData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                       int applicationSaveGameVersion) {
    ItemFieldCursor in(reader);
    const uint8_t first = in.Byte();
    const uint8_t second = (first & kHasExtra) != 0 ? in.Byte() : 0;
    const bool wideBasic = (first & kWideBasic) != 0;
    const bool wideExtra = (second & kWideExtra) != 0;

    m_type = static_cast<ItemIds>((first & kWideType) != 0 ? in.UInt16() : in.Byte());
    // An absent quantity means 1, while a flagged one whose bytes are cut off reads as 0.
    m_quantity = (first & kHasQuantity) != 0 ? in.Number(wideBasic) : 1;
    m_durability = 1.0f;
    if ((first & kHasDurability) != 0)
        m_durability = wideBasic ? in.Single() : static_cast<float>(in.UInt16()) / kDurabilitySteps;
    m_ammo = (first & kHasAmmo) != 0 ? in.Number(wideBasic) : 0;
    m_level = (second & kHasLevel) != 0 ? in.Number(wideExtra) : 0;
    m_tier = (second & kHasTier) != 0 ? in.Number(wideExtra) : 0;
    m_stateIndex = (second & kHasState) != 0 ? in.Number(wideExtra) : 0;
    m_timeStamp = (second & kHasTimeStamp) != 0 ? in.Int64() : 0;
    m_gridX = 0;
    m_gridY = 0;
    if ((second & kHasGrid) != 0) {
        m_gridX = in.Number(wideExtra);
        m_gridY = in.Number(wideExtra);
    }
    // The cursor has not moved the reader, so without this the list and name would be read from
    // the record's first flag byte.
    in.HandBack(reader);
    if ((second & kHasItems) != 0) {
        m_items =
            SerializationExt::ReadInventory(reader, saveGameVersion, applicationSaveGameVersion);
        m_itemsListOnDemand = false;
    } else {
        m_items = nullptr;
        m_itemsListOnDemand = true;
    }
    if ((second & kHasName) != 0)
        m_customName = reader.ReadString();
}

// Copies everything except m_stateIndex, which the target keeps. Afterwards both records hold the
// same list, so a change made to it through one shows in the other.
void SerializableItemData::Clone(const SerializableItemData& other) {
    m_type = other.m_type;
    m_durability = other.m_durability;
    m_quantity = other.m_quantity;
    m_ammo = other.m_ammo;
    m_level = other.m_level;
    m_tier = other.m_tier;
    m_timeStamp = other.m_timeStamp;
    m_gridX = other.m_gridX;
    m_gridY = other.m_gridY;
    m_customName = other.m_customName;
    // Shared: a list still to be made is made now, for both.
    m_items = other.Items();
    m_itemsListOnDemand = false;
}

// Const because it only fills in the list lazily, which is what lets Clone obtain one from a const
// source.
void SerializableItemData::MakeItemsList() const {
    m_items = std::make_shared<ItemList>();
    m_itemsListOnDemand = false;
}

// The temporary keeps a's values and its list alive while a is overwritten. The lists change hands
// by pointer, with no item copied.
void SerializableItemData::Swap(SerializableItemData& a, SerializableItemData& b) {
    SerializableItemData temporary;
    temporary.Clone(a);
    a.Clone(b);
    b.Clone(temporary);
}

}  // namespace game
