// The byte-level rules every save record and realtime block is written with:
// section checkpoints, the byte-sum checksum, record references and record
// lists with one-byte class codes, the three item-list encodings, item-list
// arithmetic, and compact floats, angles and dates. Little-endian throughout.
//
// Reading never throws. Truncated or malformed bytes (an unknown class code,
// a count the remaining bytes cannot hold, records nested absurdly deep) fail
// the reader, with an error logged for the malformed cases; every later read
// then gives zero values, so a caller checks reader.Ok() once per section.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/time/DateTime.h"
#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace game {

class SerializableCityItemData;

// One-byte codes of the record classes stored under a class name.
enum class DataClassNames : uint8_t {
    SerializableBuildingData = 0,
    TaskData = 1,
};

// The members of a code table by name; specialised for each table.
template <class E>
struct ByteCodeTable;

template <>
struct ByteCodeTable<DataClassNames> {
    static constexpr std::string_view kName = "DataClassNames";
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 2> kMembers = {{
        {"SerializableBuildingData", 0},
        {"TaskData", 1},
    }};
};

template <class T>
concept Record = std::derived_from<T, ISerialize>;

template <class T>
concept ItemRecord = std::derived_from<T, SerializableItemData>;

class SerializationExt {
public:
    static constexpr uint8_t CHECKPOINT_BYTE = 219;
    // 2020-01-01 00:00:00 UTC, the epoch of the compact dates.
    static const platform::DateTime REF_DATE;

    // Section checkpoints. Reading does not step back on a mismatch; the
    // name (or, without one, the position) is logged.
    static void Checkpoint(platform::BinaryWriter& writer, std::string_view checkpointName);
    static bool Checkpoint(platform::BinaryReader& reader, std::string_view checkpointName);

    // The wrapping sum of the unsigned bytes from `offset` up to, not
    // including, the absolute position `length` (the current position when
    // `length` < 1); each position outside the bytes counts as -1.
    static int32_t CheckSum(std::span<const uint8_t> stream, size_t position, int offset,
                            int64_t length);
    static int32_t CheckSum(const platform::BinaryWriter& writer, int offset, int64_t length) {
        return CheckSum(writer.Data(), writer.Position(), offset, length);
    }
    static int32_t CheckSum(const platform::BinaryReader& reader, int offset, int64_t length) {
        return CheckSum(reader.Data(), reader.Position(), offset, length);
    }

    // Record references. Null is the byte 0; a record of exactly the un-coded
    // class is its own bytes; any other class is 255, its class code, then
    // its bytes. The un-coded class is SerializableItemData for Write and T
    // itself for WriteFixed.
    template <Record T>
    static void Write(platform::BinaryWriter& writer, const T* item) {
        WriteRecord(writer, item, std::type_index(typeid(SerializableItemData)));
    }
    template <Record T>
    static void Write(platform::BinaryWriter& writer, const std::shared_ptr<T>& item) {
        Write(writer, item.get());
    }
    template <Record T>
    static void WriteFixed(platform::BinaryWriter& writer, const T* item) {
        WriteRecord(writer, item, std::type_index(typeid(T)));
    }
    template <Record T>
    static void WriteFixed(platform::BinaryWriter& writer, const std::shared_ptr<T>& item) {
        WriteFixed(writer, item.get());
    }
    // Null for the byte 0. A class code that names no class of this build,
    // names one that is not a T, or an un-coded entry where T cannot be the
    // un-coded class, fails the reader: its bytes could not be skipped.
    template <Record T>
    static std::shared_ptr<T> ReadISerialize(platform::BinaryReader& reader, int saveGameVersion,
                                             int applicationSaveGameVersion) {
        return ReadRecord<T, SerializableItemData>(reader, saveGameVersion,
                                                   applicationSaveGameVersion);
    }
    template <Record T>
    static std::shared_ptr<T> ReadISerializeFixed(platform::BinaryReader& reader,
                                                  int saveGameVersion,
                                                  int applicationSaveGameVersion) {
        return ReadRecord<T, T>(reader, saveGameVersion, applicationSaveGameVersion);
    }
    static std::shared_ptr<SerializableItemData> ReadItem(platform::BinaryReader& reader,
                                                          int saveGameVersion,
                                                          int applicationSaveGameVersion) {
        return ReadISerialize<SerializableItemData>(reader, saveGameVersion,
                                                    applicationSaveGameVersion);
    }

    // Record lists: null is the byte 0; otherwise a header with the list's
    // reserved capacity (at least 1) and its entry count, one byte each when
    // both are at most 254, else 255, Int32, Int32; then the entries.
    template <Record T>
    static void Write(platform::BinaryWriter& writer, const RecordList<T>* items) {
        if (items == nullptr) {
            writer.Write(uint8_t{0});
            return;
        }
        WriteListHeader(writer, std::max<size_t>(items->capacity(), 1), items->size());
        for (const auto& item : *items)
            Write(writer, item.get());
    }
    template <Record T>
    static void Write(platform::BinaryWriter& writer, const RecordListPtr<T>& items) {
        Write(writer, items.get());
    }
    template <Record T>
    static void WriteFixed(platform::BinaryWriter& writer, const RecordList<T>* items) {
        if (items == nullptr) {
            writer.Write(uint8_t{0});
            return;
        }
        WriteListHeader(writer, std::max<size_t>(items->capacity(), 1), items->size());
        for (const auto& item : *items)
            WriteFixed(writer, item.get());
    }
    template <Record T>
    static void WriteFixed(platform::BinaryWriter& writer, const RecordListPtr<T>& items) {
        WriteFixed(writer, items.get());
    }
    // Null for the byte 0. On a failure the entries read so far come back
    // and the reader is failed.
    template <Record T>
    static RecordListPtr<T> ReadList(platform::BinaryReader& reader, int saveGameVersion,
                                     int applicationSaveGameVersion) {
        return ReadEntries<T, SerializableItemData>(reader, saveGameVersion,
                                                    applicationSaveGameVersion);
    }
    template <Record T>
    static RecordListPtr<T> ReadListFixed(platform::BinaryReader& reader, int saveGameVersion,
                                          int applicationSaveGameVersion) {
        return ReadEntries<T, T>(reader, saveGameVersion, applicationSaveGameVersion);
    }
    static ItemListPtr ReadItemList(platform::BinaryReader& reader, int saveGameVersion,
                                    int applicationSaveGameVersion) {
        return ReadList<SerializableItemData>(reader, saveGameVersion, applicationSaveGameVersion);
    }
    // ReadList for city item records (defined with them).
    static RecordListPtr<SerializableCityItemData> ReadBuildingItemList(
        platform::BinaryReader& reader, int saveGameVersion, int applicationSaveGameVersion);

    // Class codes: the table's byte for a member valued 0 to 254, otherwise
    // 255 and the name as text (with a warning: it costs bytes).
    template <class E>
    static void WriteByteCode(platform::BinaryWriter& writer, std::string_view typeName) {
        for (const auto& [name, value] : ByteCodeTable<E>::kMembers) {
            if (name == typeName && value != 255) {
                writer.Write(value);
                return;
            }
        }
        WriteByteCodeName(writer, typeName, ByteCodeTable<E>::kName);
    }
    // By the class's registered record name.
    template <class E>
    static void WriteByteCode(platform::BinaryWriter& writer, std::type_index type) {
        WriteByteCode<E>(writer, SerializableRegistry::Types().NameOf(type));
    }
    // "" for a byte that is no member of the table.
    template <class E>
    static std::string ReadByteCode(platform::BinaryReader& reader) {
        const uint8_t code = reader.ReadByte();
        if (code == 255)
            return reader.ReadString();
        for (const auto& [name, value] : ByteCodeTable<E>::kMembers) {
            if (value == code)
                return std::string(name);
        }
        return {};
    }
    // A new record of the named class; null when no class has the name or
    // the class is not a T.
    template <class E, Record T>
    static std::shared_ptr<T> ReadByteCode(platform::BinaryReader& reader) {
        const std::string name = ReadByteCode<E>(reader);
        if (!reader.Ok() || name.empty())
            return nullptr;
        std::unique_ptr<ISerialize> created = SerializableRegistry::Types().Create(name);
        T* typed = dynamic_cast<T*>(created.get());
        if (typed == nullptr)
            return nullptr;
        created.release();
        return std::shared_ptr<T>(typed);
    }

    // Slot lists (bag, safe, nested contents): only the filled entries are
    // written, so on reading they come first and the remaining slots are
    // default records.
    static void WriteInventory(platform::BinaryWriter& writer, const ItemList* items);
    static ItemListPtr ReadInventory(platform::BinaryReader& reader, int saveGameVersion,
                                     int applicationSaveGameVersion);
    // Up to 8 slots behind a presence mask; positions survive. A ninth and
    // later slot cannot be marked: it is logged and left out.
    static void WriteEquipment(platform::BinaryWriter& writer, const ItemList* items);
    static ItemListPtr ReadEquipment(platform::BinaryReader& reader, int saveGameVersion,
                                     int applicationSaveGameVersion);
    // The currencies as counters behind a flag byte, then the other entries
    // as a record list. Reading gives one record per currency, first.
    static void WriteGlobalInventory(platform::BinaryWriter& writer, const ItemList* items);
    static ItemListPtr ReadGlobalInventory(platform::BinaryReader& reader, int saveGameVersion,
                                           int applicationSaveGameVersion);
    // Null, no entries, or no entry with a quantity above 0.
    static bool IsEmpty(const ItemList* items);

    // Item-list arithmetic; null entries are skipped. Stacks of `type` are
    // topped up to `maxStack` in order, then empty (None) entries are filled,
    // then, with `canResize`, new records are appended; a remainder without
    // room is dropped. A negative amount removes. A limit below 1 counts as 1.
    template <ItemRecord T>
    static void Add(RecordList<T>& items, ItemIds type, int amount, int maxStack, bool canResize) {
        if (amount == 0)
            return;
        if (amount < 0) {
            Remove(items, type, -static_cast<int64_t>(amount));
            return;
        }
        const int64_t limit = std::max(maxStack, 1);
        int64_t remaining = amount;
        if (limit > 1) {
            for (const auto& entry : items) {
                if (entry == nullptr || entry->Type() != type)
                    continue;
                const int64_t sum = static_cast<int64_t>(entry->Quantity()) + remaining;
                if (sum <= limit) {
                    entry->SetQuantity(static_cast<int>(sum));
                    return;
                }
                remaining = sum - limit;
                entry->SetQuantity(static_cast<int>(limit));
            }
            if (remaining < 1)
                return;
        }
        for (const auto& entry : items) {
            if (remaining <= 0)
                return;
            if (entry == nullptr || entry->Type() != ItemIds::None)
                continue;
            const int64_t take = std::min(limit, remaining);
            entry->SetType(type);
            entry->SetQuantity(static_cast<int>(take));
            remaining -= take;
        }
        while (canResize && remaining > 0) {
            const int64_t take = std::min(limit, remaining);
            items.push_back(std::make_shared<T>(type, static_cast<int>(take)));
            remaining -= take;
        }
    }
    // Adds the item's type and quantity, growing the list as needed. None is
    // ignored; hard coins have no stack limit.
    template <ItemRecord T>
    static void Add(RecordList<T>& items, const SerializableItemData& item, int maxStack) {
        if (item.Type() == ItemIds::None)
            return;
        if (item.Type() == ItemIds::HardCoin)
            maxStack = std::numeric_limits<int32_t>::max();
        Add(items, item.Type(), item.Quantity(), maxStack, true);
    }
    // Takes from the entries of `type` in order; an emptied entry becomes
    // None with quantity 0. More than the total empties them all.
    template <ItemRecord T>
    static void Remove(RecordList<T>& items, ItemIds type, int64_t amount) {
        if (amount < 1)
            return;
        for (const auto& entry : items) {
            if (entry == nullptr || entry->Type() != type)
                continue;
            if (amount < entry->Quantity()) {
                entry->SetQuantity(static_cast<int>(entry->Quantity() - amount));
                return;
            }
            amount -= entry->Quantity();
            entry->SetType(ItemIds::None);
            entry->SetQuantity(0);
            if (amount < 1)
                return;
        }
    }
    template <ItemRecord T>
    static int GetCount(const RecordList<T>* items, ItemIds type) {
        if (items == nullptr)
            return 0;
        int64_t count = 0;
        for (const auto& entry : *items) {
            if (entry != nullptr && entry->Type() == type)
                count += entry->Quantity();
        }
        return static_cast<int>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
    }
    // Whether the entries of `type`, in order, reach `atLeast`; negative
    // quantities are not counted.
    template <ItemRecord T>
    static bool Contains(const RecordList<T>* items, ItemIds type, int atLeast) {
        if (items == nullptr)
            return false;
        int64_t missing = atLeast;
        for (const auto& entry : *items) {
            if (entry == nullptr || entry->Type() != type)
                continue;
            if (entry->Quantity() >= 0)
                missing -= entry->Quantity();
            if (missing < 1)
                return true;
        }
        return false;
    }
    template <ItemRecord T>
    static std::shared_ptr<T> GetFirst(const RecordList<T>* items, ItemIds type) {
        if (items == nullptr)
            return nullptr;
        for (const auto& entry : *items) {
            if (entry != nullptr && entry->Type() == type)
                return entry;
        }
        return nullptr;
    }

    // Compact numbers and dates.
    static int ClampToUShort(int x) { return x < 65535 ? x : 65535; }
    // Limits `value` to the range and writes its place in it as an unsigned
    // 16-bit integer, 0 at `minValue` and 65535 at `maxValue` (fraction cut).
    // A range may be given high to low; an empty range, or a value that is
    // not a number, writes 0.
    static void WriteLowPrecisionFloat(platform::BinaryWriter& writer, float value, float minValue,
                                       float maxValue);
    // A failed read gives minValue and leaves the reader failed.
    static float ReadLowPrecisionFloat(platform::BinaryReader& reader, float minValue,
                                       float maxValue);
    // Degrees brought into 0..360 (360 itself stays), in 65535 steps; an
    // angle that is not finite writes 0.
    static void WriteLowPrecisionAngle(platform::BinaryWriter& writer, float degrees);
    static float ReadLowPrecisionAngle(platform::BinaryReader& reader);
    // Whole 5-second units since REF_DATE as UInt32 (dates before REF_DATE
    // write 0, which reads as "now"). The form without a date writes now.
    static void WriteLowPrecisionUtc(platform::BinaryWriter& writer,
                                     const platform::DateTime& utcTime);
    static void WriteLowPrecisionUtc(platform::BinaryWriter& writer);
    // The value 0 reads as the current UTC time.
    static platform::DateTime ReadLowPrecisionUtc(platform::BinaryReader& reader);
    // Whole milliseconds since REF_DATE as UInt64; 0 reads as now.
    static void WriteUtc(platform::BinaryWriter& writer, const platform::DateTime& utcTime);
    static platform::DateTime ReadUtc(platform::BinaryReader& reader);
    // The time of day in hours.
    static float HourFloat(const platform::DateTime& dateTime);

    // Other helpers.
    // Trimmed of white space, a multiple of 4 long, Base64 letters then at
    // most three '='; false for texts shorter than 3.
    static bool IsBase64(std::string_view s);
    // Null only when both are null; a null array counts as empty.
    static std::optional<std::vector<std::string>> ConcatStringArray(
        const std::vector<std::string>* first, const std::vector<std::string>* second);
    template <class C>
    static int GetLengthSafe(const C* array) {
        return array == nullptr ? 0 : static_cast<int>(array->size());
    }

    // Logs why the bytes cannot be read ("[ERROR] Deserialize failed at
    // byte: {position}: {reason}") and fails the reader; for record readers
    // that find their own data malformed.
    static void FailRead(platform::BinaryReader& reader, std::string_view reason);

    // Default records of one class for a reader that makes many in a row,
    // cut from shared blocks of up to MAX_BLOCK_RECORDS rather than one
    // allocation each. Every record handed out shares its block's ownership:
    // a block goes when the last of its records does.
    template <class U>
    class RecordBlock {
    public:
        static constexpr size_t MAX_BLOCK_RECORDS = 256;
        // `wanted`: how many records the caller still expects to take, this
        // one included; a new block holds that many, within the limit.
        std::shared_ptr<U> Next(size_t wanted) {
            if (m_used == m_size) {
                m_size = std::clamp<size_t>(wanted, 1, MAX_BLOCK_RECORDS);
                m_block = std::make_shared<U[]>(m_size);
                m_used = 0;
            }
            return std::shared_ptr<U>(m_block, &m_block[m_used++]);
        }

    private:
        std::shared_ptr<U[]> m_block;
        size_t m_size = 0;
        size_t m_used = 0;
    };

private:
    static void WriteRecord(platform::BinaryWriter& writer, const ISerialize* item,
                            std::type_index uncodedClass);
    static void WriteByteCodeName(platform::BinaryWriter& writer, std::string_view typeName,
                                  std::string_view tableName);
    static void WriteListHeader(platform::BinaryWriter& writer, size_t capacity, size_t count);
    // False for the null marker or a failure. Fails the reader for negative
    // counts and for more entries than bytes remain (each takes at least one).
    static bool ReadListHeader(platform::BinaryReader& reader, int32_t& capacity, int32_t& count);
    // Gives every null slot a default record.
    static void FillEmptySlots(ItemList& slots, RecordBlock<SerializableItemData>& block);

    // Bounds the recursion of nested records read from untrusted bytes; the
    // depth is the reader's, so readings never share it.
    // How deep records may nest (a chest in a chest in ...) before the
    // bytes are taken as damaged.
    static constexpr int MAX_NESTING = 64;
    class NestingGuard {
    public:
        // Inline: every record read passes here.
        explicit NestingGuard(platform::BinaryReader& reader)
            : m_reader(reader), m_ok(reader.NestingDepth() < MAX_NESTING) {
            reader.EnterNested();
            if (!m_ok && reader.Ok())
                FailRead(reader, "records nested too deeply");
        }
        ~NestingGuard() { m_reader.LeaveNested(); }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        bool Ok() const { return m_ok; }

    private:
        platform::BinaryReader& m_reader;
        bool m_ok;
    };

    template <Record T, class Uncoded>
    static std::shared_ptr<T> ReadRecord(platform::BinaryReader& reader, int saveGameVersion,
                                         int applicationSaveGameVersion,
                                         RecordBlock<Uncoded>* block = nullptr, size_t wanted = 1) {
        NestingGuard guard(reader);
        if (!guard.Ok())
            return nullptr;
        const size_t start = reader.Position();
        const uint8_t marker = reader.ReadByte();
        if (!reader.Ok() || marker == 0)
            return nullptr;
        std::shared_ptr<T> record;
        if (marker == 255) {
            record = ReadByteCode<DataClassNames, T>(reader);
            if (record == nullptr) {
                if (reader.Ok())
                    FailRead(reader, "a class code that names no record class of this list");
                return nullptr;
            }
        } else {
            if constexpr (std::is_base_of_v<T, Uncoded> && !std::is_abstract_v<Uncoded>) {
                reader.Seek(start);
                if (block != nullptr)
                    record = block->Next(wanted);
                else
                    record = std::make_shared<Uncoded>();
            } else {
                FailRead(reader, "an entry without a class code");
                return nullptr;
            }
        }
        record->Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        return record;
    }

    template <Record T, class Uncoded>
    static RecordListPtr<T> ReadEntries(platform::BinaryReader& reader, int saveGameVersion,
                                        int applicationSaveGameVersion) {
        int32_t capacity = 0, count = 0;
        if (!ReadListHeader(reader, capacity, count))
            return nullptr;
        auto list = std::make_shared<RecordList<T>>();
        list->reserve(static_cast<size_t>(std::max(count, std::min(capacity, kMaxReserve))));
        RecordBlock<Uncoded> block;
        for (int32_t i = 0; i < count && reader.Ok(); ++i)
            list->push_back(ReadRecord<T, Uncoded>(reader, saveGameVersion,
                                                   applicationSaveGameVersion, &block,
                                                   static_cast<size_t>(count - i)));
        return list;
    }

    // The most room a capacity hint from the bytes reserves beyond the count.
    static constexpr int32_t kMaxReserve = 4096;
};

}  // namespace game
