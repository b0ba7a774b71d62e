/*
 * Turns records, item lists, numbers and dates into compact bytes and reads them back. Every write
 * method fixes a byte order that its reading counterpart repeats, so the two must be changed
 * together. Item lists go through the record and list-header helpers here and the ReadRecord
 * template in the header, where a leading 0 stands for null and 255 announces a longer form.
 * Malformed input goes through FailRead, which marks the reader as failed; loops then stop on
 * reader.Ok(), and a partly filled list may still be returned.
 */
#include "save/SerializationExt.h"

#include <cctype>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

namespace game {

namespace {

// The largest 16-bit value, so that both ends of a range have a code of their own.
constexpr float kSteps = 65535.0f;
// The slot count a slot list may ask for; each slot becomes a record, so an
// absurd count from damaged bytes would otherwise exhaust memory.
constexpr int32_t kMaxSlotListSize = 65535;

// WriteEquipment stores its mask as a single byte, so this cannot grow without widening the mask
// in ReadEquipment too.
constexpr int kEquipmentMaskBits = 8;
constexpr int kCounterByteMax = 255;

// None is listed so that WriteGlobalInventory leaves empty entries out of its list of other items;
// no counter takes them either, so they are dropped.
bool IsCurrency(ItemIds type) {
    switch (type) {
        case ItemIds::None:
        case ItemIds::HardCoin:
        case ItemIds::LearningPoint:
        case ItemIds::SkillPoint:
        case ItemIds::TravelPoint:
        case ItemIds::TravelPointVehicle:
            return true;
        default:
            return false;
    }
}

// A slot entry worth its bytes. An empty slot is read back as a default
// record (type None, quantity 1), so a record of type None counts as empty
// whatever its quantity: otherwise every empty slot the game wrote as
// nothing would be written in full once the record was read again.
bool SlotHoldsItem(const std::shared_ptr<SerializableItemData>& item) {
    return item != nullptr && item->Quantity() > 0 && item->Type() != ItemIds::None;
}

// Clamped before narrowing: a bare cast would turn 256 into 0, while here 300 is stored as 255 and
// a negative count as 0.
uint8_t CounterByte(int64_t count) {
    return static_cast<uint8_t>(std::clamp<int64_t>(count, 0, kCounterByteMax));
}

// Caps the distance so that the sum cannot pass MaxTicks, whatever the stored number was. Only the
// upper end is limited; both callers pass ticks that are not negative.
platform::DateTime AfterRefDate(int64_t ticks) {
    const int64_t room = platform::DateTime::MaxTicks - SerializationExt::REF_DATE.Ticks();
    return platform::DateTime(SerializationExt::REF_DATE.Ticks() + std::min(ticks, room),
                              platform::DateTimeKind::Utc);
}

}  // namespace

platform::TypeRegistry<ISerialize>& SerializableRegistry::Types() {
    // Built on first use, so registrars in any translation unit find it.
    static platform::TypeRegistry<ISerialize> registry;
    return registry;
}

// Stored dates are only distances from this moment, so changing it would shift every date in
// existing saves.
const platform::DateTime SerializationExt::REF_DATE(2020, 1, 1, 0, 0, 0, 0,
                                                    platform::DateTimeKind::Utc);

// ---- Checkpoints and checksum ----

void SerializationExt::Checkpoint(platform::BinaryWriter& writer, std::string_view) {
    // The name is not stored. The byte is the same at every checkpoint, so a mismatch shows that
    // reading is out of step, but a match does not prove which section was reached.
    writer.Write(CHECKPOINT_BYTE);
}

// The byte is read before Ok() is asked, so the test covers this very read.
bool SerializationExt::Checkpoint(platform::BinaryReader& reader, std::string_view checkpointName) {
    if (reader.ReadByte() == CHECKPOINT_BYTE && reader.Ok())
        return true;
    if (checkpointName.empty())
        platform::Debug::LogError(
            platform::Format("[ERROR] Deserialize failed at byte: {0}", reader.Position()));
    else
        platform::Debug::LogError(
            platform::Format("[ERROR] Deserialize failed at checkpoint: {0}", checkpointName));
    // The reader is not failed here, unlike in FailRead, so the caller has to act on the result;
    // later reads would carry on one byte further.
    return false;
}

// Sums the bytes that exist, then accounts for positions outside them in one step. For bytes 1, 2,
// 3 with offset 1 and length 5, the range is 1 to 5, bytes 2 and 3 give 5, two positions are
// missing, and the result is 3.
int32_t SerializationExt::CheckSum(std::span<const uint8_t> stream, size_t position, int offset,
                                   int64_t length) {
    const int64_t end = length >= 1 ? length : static_cast<int64_t>(position);
    // Past this point the end lies above the offset, so the clamps below keep first at or under
    // last and the byte count cannot be negative.
    if (end <= offset)
        return 0;
    const int64_t size = static_cast<int64_t>(stream.size());
    const int64_t first = std::clamp<int64_t>(offset, 0, size);
    const int64_t last = std::clamp<int64_t>(end, 0, size);
    const uint8_t* const bytes = stream.data() + first;
    const size_t count = static_cast<size_t>(last - first);
    // Unsigned, because the sum is meant to wrap and signed overflow would be undefined.
    uint32_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the sum of absolute differences from zero
    // adds eight bytes into each 64-bit half, which cannot overflow here.
    const __m128i zero = _mm_setzero_si128();
    __m128i halves = zero;
    // Only whole groups of sixteen are loaded, so no load runs past the range; the loop after this
    // block adds the rest.
    for (; i + 16 <= count; i += 16) {
        // The unaligned load is needed because the offset may start the range at any address.
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        halves = _mm_add_epi64(halves, _mm_sad_epu8(chunk, zero));
    }
    // Joins the two halves and keeps the low 32 bits, which equals wrapping after every byte, so
    // builds with and without SSE2 give the same checksum.
    sum = static_cast<uint32_t>(_mm_cvtsi128_si64(halves) +
                                _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
#endif
    // Adds the last 0 to 15 bytes after the vector loop, or all of them where SSE2 is not
    // available.
    for (; i < count; ++i)
        sum += bytes[i];
    // Every position outside the bytes adds -1; counted, not walked, so a
    // huge length cannot stall the caller.
    const uint64_t missing =
        static_cast<uint64_t>(end - offset) - static_cast<uint64_t>(last - first);
    sum -= static_cast<uint32_t>(missing);
    return static_cast<int32_t>(sum);
}

// ---- Record references and lists ----

void SerializationExt::WriteRecord(platform::BinaryWriter& writer, const ISerialize* item,
                                   std::type_index uncodedClass) {
    // Picks one of three forms that ReadRecord tells apart by the first byte: 0 for null, 255 for
    // a coded class, anything else for an un-coded record.
    if (item == nullptr) {
        writer.Write(uint8_t{0});
        return;
    }
    // Compares the object's actual class, not the pointer's. A class derived from the un-coded one
    // must take the coded path, or the reader would create the base class and misread the bytes.
    if (std::type_index(typeid(*item)) != uncodedClass) {
        // A class registered as TaskData gives 255, 1 and its bytes. One outside the table gives
        // 255, a second 255 from WriteByteCodeName, its name as text and then its bytes.
        writer.Write(uint8_t{255});
        WriteByteCode<DataClassNames>(writer, SerializableRegistry::NameOf(*item));
    }
    // Without a marker the record's own first byte is what ReadRecord tests before seeking back,
    // so an un-coded record must not begin with 0 or 255.
    item->Serialize(writer);
}

void SerializationExt::WriteByteCodeName(platform::BinaryWriter& writer, std::string_view typeName,
                                         std::string_view tableName) {
    writer.Write(uint8_t{255});
    writer.Write(typeName);
    // Only a warning, since ReadByteCode understands the text form; the cost is size, not data.
    platform::Debug::LogWarning(platform::Format(
        "[ByteCode] Failed to encode {0}. Add this type to {1} to improve compression.", typeName,
        tableName));
}

// Capacity must be at least 1, because a first byte of 0 reads as a null list. Capacity 10 with 3
// entries takes two bytes, 10 and 3; capacity 300 with 3 entries takes nine: 255, then 300 and 3
// as Int32.
void SerializationExt::WriteListHeader(platform::BinaryWriter& writer, size_t capacity,
                                       size_t count) {
    if (capacity <= 254 && count <= 254) {
        writer.Write(static_cast<uint8_t>(capacity));
        writer.Write(static_cast<uint8_t>(count));
        return;
    }
    writer.Write(uint8_t{255});
    // Limited before the cast, which could otherwise give a negative number that ReadListHeader
    // refuses.
    writer.Write(static_cast<int32_t>(std::min<size_t>(capacity, INT32_MAX)));
    writer.Write(static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)));
}

// Null and failure both give false, and a caller can tell them apart by reader.Ok().
bool SerializationExt::ReadListHeader(platform::BinaryReader& reader, int32_t& capacity,
                                      int32_t& count) {
    const uint8_t first = reader.ReadByte();
    if (!reader.Ok() || first == 0)
        return false;
    if (first == 255) {
        capacity = reader.ReadInt32();
        count = reader.ReadInt32();
    } else {
        capacity = first;
        count = reader.ReadByte();
    }
    // Failed reads give zeros, which would otherwise pass for a valid list without entries.
    if (!reader.Ok())
        return false;
    // Must come before the casts to size_t, here and in the callers, where a negative number would
    // become a huge one.
    if (capacity < 0 || count < 0) {
        FailRead(reader,
                 platform::Format("a list of {0} entries with room for {1}", count, capacity));
        return false;
    }
    // Checked before any caller reserves memory: 1000 entries announced with 40 bytes left are
    // refused here.
    if (static_cast<size_t>(count) > reader.Remaining()) {
        FailRead(reader, platform::Format("a list of {0} entries in {1} remaining bytes", count,
                                          reader.Remaining()));
        return false;
    }
    return true;
}

// Does not leave the calling method: the caller must return, or let its loop end on reader.Ok().
void SerializationExt::FailRead(platform::BinaryReader& reader, std::string_view reason) {
    platform::Debug::LogError(platform::Format("[ERROR] Deserialize failed at byte: {0}: {1}",
                                               reader.Position(), reason));
    reader.Fail();
}

// ---- Item lists ----

void SerializationExt::WriteInventory(platform::BinaryWriter& writer, const ItemList* items) {
    if (items == nullptr) {
        writer.Write(uint8_t{0});
        return;
    }
    // Must use the same test as the loop below, or the header would announce a different number of
    // entries than follows.
    const auto filled =
        static_cast<size_t>(std::count_if(items->begin(), items->end(), SlotHoldsItem));
    // The capacity carries the slot count: a bag of 10 slots with 3 filled writes 10, 3 and three
    // records. An empty list is raised to 1 so that it does not read as null, and comes back as
    // one default slot.
    WriteListHeader(writer, std::max<size_t>(items->size(), 1), filled);
    for (const auto& item : *items) {
        if (SlotHoldsItem(item))
            Write(writer, item.get());
    }
}

void SerializationExt::FillEmptySlots(ItemList& slots, RecordBlock<SerializableItemData>& block) {
    // Counted first so that Next learns how many records are still to come: for three null slots
    // it is asked for 3, then 2, then 1, and a new block is sized to match.
    size_t empty = static_cast<size_t>(std::count_if(
        slots.begin(), slots.end(), [](const auto& slot) { return slot == nullptr; }));
    for (auto& slot : slots) {
        if (slot == nullptr)
            slot = block.Next(empty--);
    }
}

ItemListPtr SerializationExt::ReadInventory(platform::BinaryReader& reader, int saveGameVersion,
                                            int applicationSaveGameVersion) {
    int32_t capacity = 0, count = 0;
    if (!ReadListHeader(reader, capacity, count))
        return nullptr;
    // Entries are stored by index below, so a count above the capacity would write past the end of
    // the list.
    if (capacity > kMaxSlotListSize || count > capacity) {
        FailRead(reader,
                 platform::Format("a slot list of {0} entries in {1} slots", count, capacity));
        return nullptr;
    }
    // Empty slots take no bytes, so only the whole block bounds them: no
    // inventory the game makes has more slots than its save has bytes, and
    // a damaged count must not become tens of thousands of records (and, in
    // the save viewer, megabytes of text).
    if (static_cast<size_t>(capacity) > reader.Length()) {
        FailRead(reader, platform::Format("a slot list of {0} slots in a block of {1} bytes",
                                          capacity, reader.Length()));
        return nullptr;
    }
    auto list = std::make_shared<ItemList>(static_cast<size_t>(capacity));
    // The entries and the default records of the empty slots come from the
    // same blocks: one allocation for a whole bag in the common case.
    RecordBlock<SerializableItemData> block;
    // The block is asked for the slots left, not the entries left, so it also has room for the
    // defaults: with 40 slots and 10 entries, the first request is for 40.
    for (int32_t i = 0; i < count && reader.Ok(); ++i)
        (*list)[static_cast<size_t>(i)] = ReadRecord<SerializableItemData, SerializableItemData>(
            reader, saveGameVersion, applicationSaveGameVersion, &block,
            static_cast<size_t>(capacity - i));
    // A slot is never null: a null entry, an entry not read and every slot
    // past the entries hold a default record.
    FillEmptySlots(*list, block);
    // After a failure in the entries this is still a full list, padded with default records, so
    // only reader.Ok() shows that it is incomplete.
    return list;
}

// Writes the slot count, a mask and the marked records. Five slots with items in slots 0 and 3
// give 5, then mask 9 (1 + 8), then two records. Unlike in WriteInventory, an empty list is
// written as 0 and reads back as null.
void SerializationExt::WriteEquipment(platform::BinaryWriter& writer, const ItemList* items) {
    if (items == nullptr || items->empty()) {
        writer.Write(uint8_t{0});
        return;
    }
    const size_t size = items->size();
    if (size > kEquipmentMaskBits)
        platform::Debug::LogError(
            "[ERROR] We need to use a larger bit mask. Increase from byte to ushort");
    // The full slot count is kept even above 8, so a list of 10 slots comes back with 10, the last
    // two as default records.
    writer.Write(static_cast<uint8_t>(std::min<size_t>(size, 255)));
    uint8_t mask = 0;
    const size_t marked = std::min<size_t>(size, kEquipmentMaskBits);
    for (size_t i = 0; i < marked; ++i) {
        if (SlotHoldsItem((*items)[i]))
            mask = static_cast<uint8_t>(mask | (1u << i));
    }
    writer.Write(mask);
    // Goes by the mask rather than testing the items again, so the records always match the bits
    // the reader follows.
    for (size_t i = 0; i < marked; ++i) {
        if ((mask & (1u << i)) != 0)
            Write(writer, (*items)[i].get());
    }
}

ItemListPtr SerializationExt::ReadEquipment(platform::BinaryReader& reader, int saveGameVersion,
                                            int applicationSaveGameVersion) {
    const uint8_t size = reader.ReadByte();
    if (!reader.Ok() || size == 0)
        return nullptr;
    const uint8_t mask = reader.ReadByte();
    // A failed read gives a mask of 0, which would look like equipment with every slot empty.
    if (!reader.Ok())
        return nullptr;
    auto list = std::make_shared<ItemList>(size);
    RecordBlock<SerializableItemData> block;
    // Mask bits at or beyond the slot count are ignored, which keeps the index inside the list.
    // Unmarked slots stay null until FillEmptySlots.
    for (int i = 0; i < std::min<int>(size, kEquipmentMaskBits) && reader.Ok(); ++i) {
        if ((mask & (1u << i)) != 0)
            (*list)[static_cast<size_t>(i)] =
                ReadRecord<SerializableItemData, SerializableItemData>(
                    reader, saveGameVersion, applicationSaveGameVersion, &block,
                    static_cast<size_t>(size - i));
    }
    FillEmptySlots(*list, block);
    return list;
}

void SerializationExt::WriteGlobalInventory(platform::BinaryWriter& writer, const ItemList* items) {
    if (IsEmpty(items)) {
        writer.Write(uint8_t{0});
        return;
    }
    // Wider than a quantity, so that adding up several large stacks does not overflow.
    int64_t learning = 0, skill = 0, travel = 0, vehicle = 0, hardCoins = 0;
    // Reserved exactly: the capacity is written as the list's size hint.
    ItemList others;
    others.reserve(
        static_cast<size_t>(std::count_if(items->begin(), items->end(), [](const auto& item) {
            return item != nullptr && !IsCurrency(item->Type());
        })));
    // Stacks of one currency merge into a total, so two stacks of 20 skill points are stored as a
    // single 40.
    for (const auto& item : *items) {
        if (item == nullptr)
            continue;
        switch (item->Type()) {
            case ItemIds::LearningPoint:
                learning += item->Quantity();
                break;
            case ItemIds::SkillPoint:
                skill += item->Quantity();
                break;
            case ItemIds::TravelPoint:
                travel += item->Quantity();
                break;
            case ItemIds::TravelPointVehicle:
                vehicle += item->Quantity();
                break;
            case ItemIds::HardCoin:
                hardCoins += item->Quantity();
                break;
            default:
                break;
        }
        // Other entries are kept as shared pointers to the same records and later written whole,
        // including those with a quantity of 0 or less.
        if (!IsCurrency(item->Type()))
            others.push_back(item);
    }
    // More coins than an Int32 holds are kept at its maximum, not wrapped.
    hardCoins = std::min<int64_t>(hardCoins, std::numeric_limits<int32_t>::max());
    // Above 65535 the coins no longer fit the 16-bit form and take an Int32.
    const bool wideCoins = hardCoins > 65535;
    // Each bit says whether a field follows. For 3 skill points and 70000 coins the flags are 0x40
    // + 0x08 + 0x04 = 0x4C, followed by the byte 3 and 70000 as an Int32. A total of 0 or less
    // sets no bit.
    uint8_t flags = 0;
    if (learning > 0)
        flags |= 0x80;
    if (skill > 0)
        flags |= 0x40;
    if (travel > 0)
        flags |= 0x20;
    if (vehicle > 0)
        flags |= 0x10;
    if (hardCoins > 0)
        flags |= 0x08;
    if (wideCoins)
        flags |= 0x04;
    if (!others.empty())
        flags |= 0x02;
    // The flags can still be 0 here, for instance when only None entries have a quantity; such a
    // list reads back as null, like an empty one.
    writer.Write(flags);
    // The counters carry no tags, so this order must stay the one in the table of
    // ReadGlobalInventory.
    if (learning > 0)
        writer.Write(CounterByte(learning));
    if (skill > 0)
        writer.Write(CounterByte(skill));
    if (travel > 0)
        writer.Write(CounterByte(travel));
    if (vehicle > 0)
        writer.Write(CounterByte(vehicle));
    if (hardCoins > 0) {
        if (wideCoins)
            writer.Write(static_cast<int32_t>(hardCoins));
        else
            writer.Write(static_cast<uint16_t>(hardCoins));
    }
    if (!others.empty())
        Write(writer, &others);
}

ItemListPtr SerializationExt::ReadGlobalInventory(platform::BinaryReader& reader,
                                                  int saveGameVersion,
                                                  int applicationSaveGameVersion) {
    const uint8_t flags = reader.ReadByte();
    if (!reader.Ok() || flags == 0)
        return nullptr;
    auto list = std::make_shared<ItemList>();
    // Five is the most currency records there can be, four counters and the coins. Either number
    // is only a starting size, not a limit.
    list->reserve((flags & 0x02) != 0 ? 30 : 5);
    const std::pair<uint8_t, ItemIds> counters[] = {
        {0x80, ItemIds::LearningPoint},
        {0x40, ItemIds::SkillPoint},
        {0x20, ItemIds::TravelPoint},
        {0x10, ItemIds::TravelPointVehicle},
    };
    for (const auto& [bit, type] : counters) {
        if ((flags & bit) != 0)
            list->push_back(std::make_shared<SerializableItemData>(type, reader.ReadByte(), 1.0f));
    }
    if ((flags & 0x08) != 0) {
        // The 0x04 bit only chooses the width, so it matters just when 0x08 is set as well.
        const int quantity = (flags & 0x04) != 0 ? reader.ReadInt32() : reader.ReadUInt16();
        list->push_back(std::make_shared<SerializableItemData>(ItemIds::HardCoin, quantity, 1.0f));
    }
    if ((flags & 0x02) != 0) {
        // The other items may come back null or cut short after a failure; the currencies already
        // read are kept either way.
        if (ItemListPtr others = ReadItemList(reader, saveGameVersion, applicationSaveGameVersion))
            list->insert(list->end(), others->begin(), others->end());
    }
    return list;
}

// The type is not looked at, so a None entry with quantity 1 makes a list non-empty here, although
// SlotHoldsItem counts that slot as empty.
bool SerializationExt::IsEmpty(const ItemList* items) {
    if (items == nullptr)
        return true;
    return std::none_of(items->begin(), items->end(),
                        [](const auto& item) { return item != nullptr && item->Quantity() > 0; });
}

// ---- Compact numbers and dates ----

void SerializationExt::WriteLowPrecisionFloat(platform::BinaryWriter& writer, float value,
                                              float minValue, float maxValue) {
    // Stays 0 for the cases refused below, so two bytes are written whatever the input.
    uint16_t encoded = 0;
    const float range = maxValue - minValue;
    // Converting a NaN or an out-of-range float to an integer is undefined, so
    // such values never reach the cast.
    if (range != 0.0f && std::isfinite(range) && !std::isnan(value)) {
        // std::clamp needs its lower bound first, hence the min and max for ranges given high to
        // low. An infinite value ends up at the nearer end.
        const float clamped =
            std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
        // For a reversed range both signs cancel: 5 in 10 to 0 gives -5 / -10 = 0.5, stored as
        // 32767. The second clamp catches rounding that would push the fraction outside 0 to 1.
        const float fraction = std::clamp((clamped - minValue) / range, 0.0f, 1.0f);
        encoded = static_cast<uint16_t>(fraction * kSteps);
    }
    writer.Write(encoded);
}

float SerializationExt::ReadLowPrecisionFloat(platform::BinaryReader& reader, float minValue,
                                              float maxValue) {
    const uint16_t encoded = reader.ReadUInt16();
    // The limits are not stored, so they must be the ones used for writing. As the fraction was
    // cut, the result may lie up to about one step off the original.
    return (maxValue - minValue) * (static_cast<float>(encoded) / kSteps) + minValue;
}

void SerializationExt::WriteLowPrecisionAngle(platform::BinaryWriter& writer, float degrees) {
    uint16_t encoded = 0;
    if (std::isfinite(degrees)) {
        // The remainder equals repeated steps of 360, without looping for ever
        // on angles so large that a step no longer changes them.
        float angle = degrees;
        // Strictly greater, so 360 itself is left alone.
        if (angle > 360.0f) {
            angle = std::fmod(angle, 360.0f);
            // A whole multiple such as 720 becomes 360 rather than 0, as stepping down while above
            // 360 would leave it.
            if (angle == 0.0f)
                angle = 360.0f;
        } else if (angle < 0.0f) {
            // std::fmod keeps the sign, so -450 gives -90 and then 270, while -360 gives zero and
            // needs no turn added.
            angle = std::fmod(angle, 360.0f);
            if (angle < 0.0f)
                angle += 360.0f;
        }
        encoded = static_cast<uint16_t>(std::clamp(angle / 360.0f * kSteps, 0.0f, kSteps));
    }
    writer.Write(encoded);
}

float SerializationExt::ReadLowPrecisionAngle(platform::BinaryReader& reader) {
    return static_cast<float>(reader.ReadUInt16()) / kSteps * 360.0f;
}

void SerializationExt::WriteLowPrecisionUtc(platform::BinaryWriter& writer,
                                            const platform::DateTime& utcTime) {
    constexpr int64_t kUnit = 5 * platform::TimeSpan::TicksPerSecond;
    // The division cuts, so 12 seconds after REF_DATE is stored as 2 and read as 10 seconds.
    // Anything less than 5 seconds after it becomes 0 and therefore reads as now.
    const int64_t units = (utcTime.Ticks() - REF_DATE.Ticks()) / kUnit;
    writer.Write(
        static_cast<uint32_t>(std::clamp<int64_t>(units, 0, std::numeric_limits<uint32_t>::max())));
}

void SerializationExt::WriteLowPrecisionUtc(platform::BinaryWriter& writer) {
    WriteLowPrecisionUtc(writer, platform::Clock::UtcNow());
}

platform::DateTime SerializationExt::ReadLowPrecisionUtc(platform::BinaryReader& reader) {
    const uint32_t units = reader.ReadUInt32();
    // A failed read also gives 0 and so returns the current time; only reader.Ok() tells the two
    // apart.
    if (units == 0)
        return platform::Clock::UtcNow();
    // Widened before multiplying, because five times a large 32-bit count would wrap.
    return AfterRefDate(static_cast<int64_t>(units) * 5 * platform::TimeSpan::TicksPerSecond);
}

void SerializationExt::WriteUtc(platform::BinaryWriter& writer, const platform::DateTime& utcTime) {
    const int64_t ticks = utcTime.Ticks() - REF_DATE.Ticks();
    // Negative distances are raised to 0 before the cast to unsigned, which would turn them into
    // dates far in the future.
    writer.Write(static_cast<uint64_t>(std::max<int64_t>(ticks, 0) /
                                       platform::TimeSpan::TicksPerMillisecond));
}

platform::DateTime SerializationExt::ReadUtc(platform::BinaryReader& reader) {
    const uint64_t milliseconds = reader.ReadUInt64();
    if (milliseconds == 0)
        return platform::Clock::UtcNow();
    constexpr uint64_t kMaxMilliseconds = static_cast<uint64_t>(platform::DateTime::MaxTicks) /
                                          platform::TimeSpan::TicksPerMillisecond;
    // The count is capped before it is multiplied, as a huge one from damaged bytes would
    // overflow; AfterRefDate then caps the sum with REF_DATE.
    return AfterRefDate(static_cast<int64_t>(std::min(milliseconds, kMaxMilliseconds)) *
                        platform::TimeSpan::TicksPerMillisecond);
}

// Uses the clock fields as they stand and ignores the date: 13:30:36 gives 13 + 0.5 + 0.01 =
// 13.51.
float SerializationExt::HourFloat(const platform::DateTime& dateTime) {
    return static_cast<float>(dateTime.Hour()) + static_cast<float>(dateTime.Minute()) / 60.0f +
           static_cast<float>(dateTime.Second()) / 3600.0f +
           static_cast<float>(dateTime.Millisecond()) / 3600000.0f;
}

// ---- Other helpers ----

bool SerializationExt::IsBase64(std::string_view s) {
    if (s.size() < 3)
        return false;
    // The cast matters because std::isspace is undefined for negative char values; std::isalnum
    // below needs it for the same reason.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    if (s.size() % 4 != 0)
        return false;
    // Splits the text at the first '='. From there on only '=' is accepted, so "ab=c" is refused
    // although its length fits.
    size_t letters = s.find('=');
    if (letters == std::string_view::npos)
        letters = s.size();
    if (s.size() - letters > 3)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool ok =
            i < letters ? (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/')
                        : c == '=';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<std::vector<std::string>> SerializationExt::ConcatStringArray(
    const std::vector<std::string>* first, const std::vector<std::string>* second) {
    if (first == nullptr && second == nullptr)
        return std::nullopt;
    std::vector<std::string> result;
    // GetLengthSafe gives 0 for a null array, so one allocation covers both parts. The order is
    // first, then second, and duplicates are kept.
    result.reserve(static_cast<size_t>(GetLengthSafe(first) + GetLengthSafe(second)));
    if (first != nullptr)
        result.insert(result.end(), first->begin(), first->end());
    if (second != nullptr)
        result.insert(result.end(), second->begin(), second->end());
    return result;
}

}  // namespace game
