/*
 * Exercises the byte formats and list helpers of SerializationExt. Most tests write a value
 * through a BinaryWriter, compare the bytes with a literal, then read them back through a
 * BinaryReader whose Ok, Remaining and Position show whether the right amount was consumed. The
 * literals pin the stored format, so a change that breaks one also changes how existing data
 * reads. Two probe classes join the record registry during static initialization, before a test
 * runs, and stand for classes with and without a table code. A LogCapture has to exist before the
 * call whose messages it checks, and the date test pins the shared clock and must release it
 * again.
 */
#include "save/SerializationExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

// Uses a fresh writer per call, so the result holds the bytes of this one value and can be
// compared whole.
std::vector<uint8_t> Encode(float value, float minValue, float maxValue) {
    platform::BinaryWriter writer;
    SerializationExt::WriteLowPrecisionFloat(writer, value, minValue, maxValue);
    return writer.TakeData();
}

TEST(SerializationExtTest, LowPrecisionFloatWritesItsPlaceInTheRangeLittleEndian) {
    struct Case {
        float value, minValue, maxValue;
        std::vector<uint8_t> bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The place is (value - min) / (max - min) * 65535 with the fraction cut, stored low byte
    // first. For 2.5 in 10..0 that is -7.5 / -10 = 0.75, then 49151.25, cut to 49151 = 0xBFFF. NaN
    // and an empty range have no usable quotient and are pinned to 0.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, {0x00, 0x00}},
        {1.0f, 0.0f, 1.0f, {0xFF, 0xFF}},
        {0.5f, 0.0f, 1.0f, {0xFF, 0x7F}},      // 32767.5 cut to 32767
        {2.5f, 0.0f, 10.0f, {0xFF, 0x3F}},     // 16383.75 cut to 16383
        {-5.0f, -10.0f, 10.0f, {0xFF, 0x3F}},  // a quarter of the range
        {-3.0f, 0.0f, 10.0f, {0x00, 0x00}},    // below the range: its low end
        {42.0f, 0.0f, 10.0f, {0xFF, 0xFF}},    // above the range: its high end
        {inf, 0.0f, 10.0f, {0xFF, 0xFF}},
        {2.5f, 10.0f, 0.0f, {0xFF, 0xBF}},  // a range given high to low
        {nan, 0.0f, 10.0f, {0x00, 0x00}},
        {3.0f, 5.0f, 5.0f, {0x00, 0x00}},  // an empty range
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.minValue << ".." << c.maxValue);
        EXPECT_EQ(Encode(c.value, c.minValue, c.maxValue), c.bytes);
    }
}

TEST(SerializationExtTest, LowPrecisionFloatReadsBackWithinOneStep) {
    const float minValue = -4.0f, maxValue = 12.0f;
    // 65536 codes span the range with 65535 gaps between them; here a gap is 16 / 65535, about
    // 0.000244.
    const float step = (maxValue - minValue) / 65535.0f;
    for (float value : {-4.0f, -1.25f, 0.0f, 3.3f, 7.77f, 11.999f, 12.0f}) {
        const std::vector<uint8_t> bytes = Encode(value, minValue, maxValue);
        platform::BinaryReader reader(bytes);
        const float read = SerializationExt::ReadLowPrecisionFloat(reader, minValue, maxValue);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
        // The fraction is cut, so the value read is never above the one written.
        EXPECT_LE(read, value + step * 0.01f) << value;
        // Cutting loses less than one step. The extra hundredth of a step in both bounds leaves
        // room for float rounding.
        EXPECT_GT(read, value - step * 1.01f) << value;
    }
}

// Both ends come from one stream, so the second result also shows that the first read took exactly
// two bytes.
TEST(SerializationExtTest, LowPrecisionFloatReadsTheEndsExactly) {
    const std::vector<uint8_t> bytes = {0x00, 0x00, 0xFF, 0xFF};
    platform::BinaryReader reader(bytes);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, -2.0f, 6.0f), -2.0f);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, -2.0f, 6.0f), 6.0f);
}

TEST(SerializationExtTest, LowPrecisionFloatFromATruncatedStreamFailsTheReader) {
    const std::vector<uint8_t> bytes = {0x12};
    platform::BinaryReader reader(bytes);
    // The missing value reads as 0 and so becomes the low end of the range. That result looks like
    // a validly stored 1.0, which is why callers have to ask Ok() to notice the failure.
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, 1.0f, 3.0f), 1.0f);
    EXPECT_FALSE(reader.Ok());
}

using Bytes = std::vector<uint8_t>;

// A record stored with a class code: registered under the name that has the
// code 0, which names no record class of the game itself.
class ProbeRecord : public ISerialize {
public:
    // The registered factory builds an empty record with this constructor; Deserialize then fills
    // it.
    ProbeRecord() = default;
    explicit ProbeRecord(int32_t value) : m_value(value) {}
    // Writes five bytes: a marker and the value, low byte first. Tests below spell these bytes
    // out, so a change here must be made there too. The marker is not zero because a leading zero
    // byte stands for a null record.
    void Serialize(platform::BinaryWriter& writer) const override {
        writer.Write(uint8_t{0x42});
        writer.Write(m_value);
    }
    // Consumes the marker without checking it, to stay in step with Serialize. The two ints go
    // unnamed because the layout is the same for any value of them.
    void Deserialize(platform::BinaryReader& reader, int, int) override {
        reader.ReadByte();
        m_value = reader.ReadInt32();
    }
    int32_t Value() const { return m_value; }

private:
    int32_t m_value = 0;
};

// An item subclass whose name is not in the code table.
class ProbeItem : public SerializableItemData {
public:
    using SerializableItemData::SerializableItemData;
};

// The constant exists to run the registration during static initialization; its value is not read.
// The name decides the code that is written, so another name would change the 0xFF 0x00 prefix
// expected below.
[[maybe_unused]] const bool kProbeRegistered = SerializableRegistry::Types().Register(
    "SerializableBuildingData", std::type_index(typeid(ProbeRecord)),
    [] { return std::make_unique<ProbeRecord>(); });
// Registers the class under its own name, which is what lets the reader create it from the stored
// text "ProbeItem".
REGISTER_SERIALIZABLE(ProbeItem);

std::shared_ptr<SerializableItemData> Item(int type, int quantity = 1) {
    return std::make_shared<SerializableItemData>(static_cast<ItemIds>(type), quantity);
}
// Type 0 with quantity 0. Empty slots made by the reader carry quantity 1 instead, so expectations
// below use {0, 0} for entries emptied in memory and {0, 1} for entries read back.
std::shared_ptr<SerializableItemData> Empty() {
    return Item(0, 0);
}

// Takes a callable instead of a value, so that several writes can go into one buffer and their
// bytes be checked together.
template <class F>
Bytes Written(F write) {
    platform::BinaryWriter writer;
    write(writer);
    return writer.TakeData();
}

// A failed ASSERT leaves this helper but not the calling test, which runs on. The null and size
// checks come first because the loop indexes the list and dereferences its entries.
void ExpectItems(const ItemListPtr& list, const std::vector<std::pair<int, int>>& expected) {
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE((*list)[i], nullptr);
        EXPECT_EQ(static_cast<int>((*list)[i]->Type()), expected[i].first);
        EXPECT_EQ((*list)[i]->Quantity(), expected[i].second);
    }
}

TEST(SerializationExtTest, CheckpointIsByte219AndAMismatchIsLoggedByNameOrPosition) {
    EXPECT_EQ(Written([](auto& w) { SerializationExt::Checkpoint(w, "Player"); }), Bytes{0xDB});
    // One right byte followed by two wrong ones. A mismatch still consumes its byte, so the three
    // calls walk through the stream.
    const Bytes bytes = {0xDB, 0x07, 0x08};
    platform::BinaryReader reader(bytes);
    platform::LogCapture log;
    EXPECT_TRUE(SerializationExt::Checkpoint(reader, "Player"));
    EXPECT_FALSE(SerializationExt::Checkpoint(reader, "City"));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Deserialize failed at checkpoint: City"));
    EXPECT_EQ(reader.Position(), 2u);  // no step back
    // Without a name the message gives the position instead. It says 3, the position after the bad
    // byte at index 2 has been consumed.
    EXPECT_FALSE(SerializationExt::Checkpoint(reader, ""));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Deserialize failed at byte: 3"));
    EXPECT_FALSE(SerializationExt::Checkpoint(reader, "End"));  // past the end
}

TEST(SerializationExtTest, CheckSumSumsUpToAnAbsoluteEndAndCountsMissingBytesAsMinusOne) {
    Bytes bytes(120);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // Sums the integers from..to-1. As bytes[i] equals i, this is also the sum of the bytes in
    // that stretch.
    auto sum = [](int from, int to) {
        int total = 0;
        for (int i = from; i < to; ++i)
            total += i;
        return total;
    };
    struct Case {
        const char* what;
        size_t position;
        int offset;
        int64_t length;
        int32_t expected;
    };
    // Offset and end are both absolute indexes; the position matters when the length is 0. From
    // 110 to 125 the ten real bytes give 1145 and the five missing ones take off 5, leaving 1140.
    // For the end at 2^40 the count of missing bytes is reduced modulo 2^32 to -120, so 7140
    // becomes 7260. The unsigned arithmetic keeps that wrap defined.
    const Case cases[] = {
        {"offset 20, length 100: positions 20 to 99", 0, 20, 100, sum(20, 100)},
        {"length 0 ends at the current position", 50, 20, 0, sum(20, 50)},
        {"past the end each byte is -1", 0, 110, 125, sum(110, 120) - 5},
        {"an end before the offset sums nothing", 0, 30, 10, 0},
        {"a huge end is counted, not walked", 0, 0, int64_t{1} << 40,
         static_cast<int32_t>(static_cast<uint32_t>(sum(0, 120)) -
                              static_cast<uint32_t>((int64_t{1} << 40) - 120))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SerializationExt::CheckSum(bytes, c.position, c.offset, c.length), c.expected);
    }
    const Bytes high(300, 0xFF);  // unsigned bytes: 300 * 255
    EXPECT_EQ(SerializationExt::CheckSum(high, 0, 0, 300), 76500);
}

TEST(SerializationExtTest, CheckSumOfLongStretchesAddsEveryByte) {
    // Lengths around the sixteen-byte steps, from every start, and a long
    // run of 0xFF whose sum wraps past 32 bits' worth of small sums.
    std::vector<uint8_t> bytes(70000);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The top byte of
    // the state is used because the low bits of such a generator repeat in short cycles.
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    // The plain byte-by-byte sum to compare against. It adds in unsigned, where wrapping is
    // defined, and converts to signed at the end.
    const auto reference = [&](size_t from, size_t to) {
        uint32_t sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += bytes[i];
        return static_cast<int32_t>(sum);
    };
    for (size_t from : {0u, 1u, 7u, 15u, 16u, 17u}) {
        for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 69000u}) {
            SCOPED_TRACE(testing::Message() << from << " + " << length);
            const size_t to = from + length;
            // The last argument is an end, not a length, hence from + length. An end of 0 means
            // the current position, which is 0 here as well, so that case also sums nothing.
            EXPECT_EQ(SerializationExt::CheckSum(bytes, 0, static_cast<int>(from),
                                                 static_cast<int64_t>(to)),
                      length == 0 ? 0 : reference(from, to));
        }
    }
    // 1,048,576 bytes of 255 add up to 267,386,880, more than 16-bit partial sums could carry but
    // still within a signed 32-bit result.
    const std::vector<uint8_t> full(1 << 20, 0xFF);
    EXPECT_EQ(SerializationExt::CheckSum(full, 0, 0, static_cast<int64_t>(full.size())),
              static_cast<int32_t>(0xFFu * (1u << 20)));
}

TEST(SerializationExtTest, RecordReferencesCarryAClassCodeOnlyForOtherClasses) {
    const ProbeRecord probe(7);
    const ProbeItem subclass(static_cast<ItemIds>(10), 1);
    const SerializableItemData item(static_cast<ItemIds>(10), 1);
    // Must stand before the table: the writes run while the table is being initialized, and the
    // warning about ProbeItem is logged then.
    platform::LogCapture log;
    struct Case {
        const char* what;
        Bytes written, expected;
    };
    // A plain item starts straight with its own data. For other classes 0xFF comes first, then the
    // class code; a second 0xFF means the class has no code and its name follows, led by its
    // length, 9 for ProbeItem. The first byte alone tells null, item and coded record apart, so an
    // item's data must not begin with 0x00 or 0xFF.
    const Case cases[] = {
        {"null", Written([](auto& w) { SerializationExt::Write<ISerialize>(w, nullptr); }), {0x00}},
        {"an item", Written([&](auto& w) { SerializationExt::Write(w, &item); }), {0x80, 0x0A}},
        {"a coded class",
         Written([&](auto& w) { SerializationExt::Write(w, &probe); }),
         {0xFF, 0x00, 0x42, 0x07, 0x00, 0x00, 0x00}},
        {"the fixed class itself",
         Written([&](auto& w) { SerializationExt::WriteFixed(w, &probe); }),
         {0x42, 0x07, 0x00, 0x00, 0x00}},
        {"an item subclass not in the table, by name",
         Written([&](auto& w) { SerializationExt::Write(w, &subclass); }),
         {0xFF, 0xFF, 0x09, 'P', 'r', 'o', 'b', 'e', 'I', 't', 'e', 'm', 0x80, 0x0A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.written, c.expected);
    }
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[ByteCode] Failed to encode ProbeItem. Add this type to "
                             "DataClassNames to improve compression."));
    // Called directly, this writes the bare code with no 0xFF in front; the marker belongs to the
    // record reference around it.
    EXPECT_EQ(
        Written([](auto& w) { SerializationExt::WriteByteCode<DataClassNames>(w, "TaskData"); }),
        Bytes{0x01});
}

TEST(SerializationExtTest, RecordListsRoundTripNullEntriesAndSubclasses) {
    RecordList<ISerialize> list;
    // The first header byte is the list's capacity, so it is fixed here instead of being left to
    // how the vector grows.
    list.reserve(4);
    list.push_back(Item(10, 3));
    list.push_back(nullptr);
    list.push_back(std::make_shared<ProbeRecord>(-9));
    list.push_back(std::make_shared<ProbeItem>(static_cast<ItemIds>(300), 2));
    platform::LogCapture log;
    // The checkpoint goes right behind the list. Reading it back below proves that the four
    // differently stored entries were consumed to the exact byte.
    const Bytes bytes = Written([&](auto& w) {
        SerializationExt::Write(w, &list);
        SerializationExt::Checkpoint(w, "");
    });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{0x04, 0x04}));

    platform::BinaryReader reader(bytes);
    const RecordListPtr<ISerialize> read = SerializationExt::ReadList<ISerialize>(reader, 15, 15);
    ASSERT_TRUE(SerializationExt::Checkpoint(reader, "after"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 4u);
    const auto* first = dynamic_cast<const SerializableItemData*>((*read)[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Quantity(), 3);
    EXPECT_EQ((*read)[1], nullptr);
    const auto* probe = dynamic_cast<const ProbeRecord*>((*read)[2].get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Value(), -9);
    const auto* subclass = dynamic_cast<const ProbeItem*>((*read)[3].get());
    ASSERT_NE(subclass, nullptr);
    // 300 does not fit one byte, so this also checks that a wider type survives the trip.
    EXPECT_EQ(subclass->Type(), static_cast<ItemIds>(300));

    // A fixed list of the coded class stores no codes at all.
    RecordList<ProbeRecord> probes = {std::make_shared<ProbeRecord>(1), nullptr};
    // After room 2 and count 2 come the five bytes of the first record and a single 0x00 for the
    // null entry. With no class code in front, the reader tells null from a record by that first
    // byte alone, so a class stored this way must not begin its data with zero.
    const Bytes fixed = Written([&](auto& w) { SerializationExt::WriteFixed(w, &probes); });
    EXPECT_EQ(fixed, (Bytes{0x02, 0x02, 0x42, 0x01, 0x00, 0x00, 0x00, 0x00}));
    platform::BinaryReader fixedReader(fixed);
    const auto readProbes = SerializationExt::ReadListFixed<ProbeRecord>(fixedReader, 15, 15);
    ASSERT_NE(readProbes, nullptr);
    ASSERT_EQ(readProbes->size(), 2u);
    EXPECT_EQ((*readProbes)[0]->Value(), 1);
    EXPECT_EQ((*readProbes)[1], nullptr);
}

TEST(SerializationExtTest, ListHeadersAreNarrowUpTo254AndWideBeyond) {
    auto listOf = [](size_t capacity, size_t count) {
        ItemList list;
        list.reserve(capacity);
        for (size_t i = 0; i < count; ++i)
            list.push_back(Item(10));
        // Capacity is part of what is tested: "room for 300" holds two entries yet expects 300 in
        // the header. The list reaches its case without being copied; a copied vector need not
        // keep reserved room.
        return list;
    };
    struct Case {
        const char* what;
        ItemList list;
        Bytes header;
    };
    // Narrow headers are one byte of room and one of count. If the room passes 254, 0xFF comes
    // first and both follow as four bytes, low byte first: 300 is 0x2C 0x01 0 0. 255 cannot be
    // narrow because 0xFF is the marker itself.
    const Case cases[] = {
        {"an empty list hints room for one", ItemList{}, {0x01, 0x00}},
        {"254 entries", listOf(254, 254), {0xFE, 0xFE}},
        {"255 entries", listOf(255, 255), {0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
        {"room for 300", listOf(300, 2), {0xFF, 0x2C, 0x01, 0, 0, 0x02, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Written([&](auto& w) { SerializationExt::Write(w, &c.list); });
        // Guards the iterator arithmetic below, which would run past the end if fewer bytes than
        // the header were written.
        ASSERT_GE(bytes.size(), c.header.size());
        EXPECT_EQ(
            Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.header.size())),
            c.header);
        platform::BinaryReader reader(bytes);
        const ItemListPtr read = SerializationExt::ReadItemList(reader, 15, 15);
        ASSERT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->size(), c.list.size());
    }
    // A null list is a lone zero. That is why an empty list hints room for one: a room of 0 would
    // look like null.
    const Bytes null =
        Written([](auto& w) { SerializationExt::Write<SerializableItemData>(w, nullptr); });
    EXPECT_EQ(null, Bytes{0x00});
    platform::BinaryReader reader(null);
    EXPECT_EQ(SerializationExt::ReadItemList(reader, 15, 15), nullptr);
    // A null result is not an error by itself. Ok() separates a stored null from a failed read.
    EXPECT_TRUE(reader.Ok());
}

TEST(SerializationExtTest, MalformedListsFailTheReaderSoNothingAfterThemIsMisread) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool logged;
    };
    // The first two bytes are room and count in the narrow cases. 0xC8 claims 200 entries with
    // three bytes left, and four 0xFF bytes are a count of -1. The closing 0xDB is a valid
    // checkpoint byte, placed as bait: a reader that carried on after the damage could accept it.
    // Streams that just end fail the reader without this log message.
    const Case cases[] = {
        {"a class code of no table member", {0x01, 0x01, 0xFF, 0x07, 0x80, 0x0A, 0xDB}, true},
        {"a class name of no record class",
         {0x01, 0x01, 0xFF, 0xFF, 0x04, 'N', 'o', 'p', 'e', 0x80, 0x0A, 0xDB},
         true},
        {"more entries than bytes", {0x05, 0xC8, 0x80, 0x0A, 0xDB}, true},
        {"a negative wide count", {0xFF, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xDB}, true},
        {"a truncated wide header", {0xFF, 0x01, 0x00}, false},
        {"a truncated entry", {0x01, 0x01, 0xB0, 0x2C}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a message from an earlier row cannot satisfy the check of a
        // later one.
        platform::LogCapture log;
        platform::BinaryReader reader(c.bytes);
        SerializationExt::ReadItemList(reader, 15, 15);
        EXPECT_FALSE(reader.Ok());
        EXPECT_EQ(log.Contains(platform::LogType::Error, "[ERROR] Deserialize failed at byte"),
                  c.logged);
        // Failure sticks: once a list is refused, the next checkpoint fails too, whatever bytes
        // are left.
        EXPECT_FALSE(SerializationExt::Checkpoint(reader, "next"));
    }
    // A list of another class cannot hold an un-coded entry: its bytes are unknown.
    const Bytes item = {0x01, 0x01, 0x80, 0x0A};
    platform::LogCapture log;
    platform::BinaryReader reader(item);
    SerializationExt::ReadList<ProbeRecord>(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
}

TEST(SerializationExtTest, RecordsNestedAbsurdlyDeepFailInsteadOfExhaustingTheStack) {
    auto record = std::make_shared<SerializableItemData>(static_cast<ItemIds>(10), 1);
    // Wraps the record 200 times, each time as the sole item of a new outer record, which gives a
    // chain of 201.
    for (int depth = 0; depth < 200; ++depth) {
        auto outer = std::make_shared<SerializableItemData>(static_cast<ItemIds>(11), 1);
        outer->SetItems(std::make_shared<ItemList>(ItemList{record}));
        record = outer;
    }
    // Writing has no trouble with this depth. The capture starts after it, so the message checked
    // below comes from reading.
    const Bytes bytes = Written([&](auto& w) { SerializationExt::Write(w, record.get()); });
    platform::LogCapture log;
    platform::BinaryReader reader(bytes);
    SerializationExt::ReadItem(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "nested too deeply"));
    // The levels entered must be left on the failing path as well; a leftover count would shorten
    // the bound for later reads from the same reader.
    EXPECT_EQ(reader.NestingDepth(), 0);

    // The depth is each reader's own: a reading begun while another is deep
    // (a block read from inside a record) gets the whole bound.
    auto shallow = std::make_shared<SerializableItemData>(static_cast<ItemIds>(10), 1);
    for (int depth = 0; depth < 30; ++depth) {
        auto outer = std::make_shared<SerializableItemData>(static_cast<ItemIds>(11), 1);
        outer->SetItems(std::make_shared<ItemList>(ItemList{shallow}));
        shallow = outer;
    }
    const Bytes shallowBytes = Written([&](auto& w) { SerializationExt::Write(w, shallow.get()); });
    // The bytes of this reader do not matter, just its counter, raised to 60. The inner chain is
    // 31 records long and would start at 60 instead of 0 if readers shared one count.
    platform::BinaryReader deep(bytes);
    for (int depth = 0; depth < 60; ++depth)
        deep.EnterNested();
    platform::BinaryReader inner(shallowBytes);
    EXPECT_NE(SerializationExt::ReadItem(inner, 15, 15), nullptr);
    EXPECT_TRUE(inner.Ok());
}

TEST(SerializationExtTest, SlotListsWriteTheFilledEntriesWhichComeBackFirst) {
    const ItemList gaps = {Empty(), Item(10), Empty(), Item(11, 2)};
    const Bytes bytes = Written([&](auto& w) { SerializationExt::WriteInventory(w, &gaps); });
    // Four slots, two filled, then the two records: 0x80 0x0A is type 10 with quantity 1, which
    // takes no byte, and 0x90 0x0B 0x02 is type 11 with quantity 2. Positions are not stored, so
    // type 10 moves from slot 1 to slot 0 and the empty slots gather at the end.
    EXPECT_EQ(bytes, (Bytes{0x04, 0x02, 0x80, 0x0A, 0x90, 0x0B, 0x02}));
    platform::BinaryReader reader(bytes);
    const ItemListPtr read = SerializationExt::ReadInventory(reader, 15, 15);
    ExpectItems(read, {{10, 1}, {11, 2}, {0, 1}, {0, 1}});
    EXPECT_EQ((*read)[3]->Durability(), 1.0f);
    // The default records of the empty slots take no bytes either.
    EXPECT_EQ(Written([&](auto& w) { SerializationExt::WriteInventory(w, read.get()); }), bytes);

    // The trip is not exact for a list without slots: the header hints room for one, so one empty
    // slot comes back.
    const ItemList none;
    const Bytes empty = Written([&](auto& w) { SerializationExt::WriteInventory(w, &none); });
    EXPECT_EQ(empty, (Bytes{0x01, 0x00}));
    platform::BinaryReader emptyReader(empty);
    ExpectItems(SerializationExt::ReadInventory(emptyReader, 15, 15), {{0, 1}});

    EXPECT_EQ(Written([](auto& w) { SerializationExt::WriteInventory(w, nullptr); }), Bytes{0x00});
    const Bytes null = {0x00};
    platform::BinaryReader nullReader(null);
    EXPECT_EQ(SerializationExt::ReadInventory(nullReader, 15, 15), nullptr);
}

TEST(SerializationExtTest, RecordsReadTogetherAreDistinctAndOutliveTheirList) {
    // More entries than one block of records holds, with a null entry and an
    // entry of another class among them.
    ItemList written;
    // Types run from 1 to 200, so no entry counts as empty. The uneven cycles of 200 and 7 help to
    // tell records apart; the last one gets type 200 and quantity 5.
    for (int i = 0; i < 600; ++i)
        written.push_back(Item(1 + i % 200, 1 + i % 7));
    written[5] = nullptr;
    written[7] = std::make_shared<ProbeItem>(static_cast<ItemIds>(9), 4);
    platform::LogCapture log;  // the probe class costs a warning
    const Bytes bytes = Written([&](auto& w) { SerializationExt::Write(w, &written); });
    platform::BinaryReader reader(bytes);
    ItemListPtr read = SerializationExt::ReadItemList(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    ASSERT_EQ(read->size(), 600u);
    EXPECT_EQ((*read)[5], nullptr);
    EXPECT_NE(dynamic_cast<ProbeItem*>((*read)[7].get()), nullptr);

    // Every record is its own, with a nested list of its own.
    (*read)[0]->SetQuantity(99);
    // Entry 1 was written with quantity 1 + 1 % 7 = 2. A change to entry 0 showing up here would
    // mean that the two share storage.
    EXPECT_EQ((*read)[1]->Quantity(), 2);
    ASSERT_NE((*read)[0]->Items(), nullptr);
    EXPECT_NE((*read)[0]->Items(), (*read)[1]->Items());
    // Asking twice has to give the same list, or entries pushed through one call would be missing
    // from the next.
    EXPECT_EQ((*read)[0]->Items(), (*read)[0]->Items());

    const std::shared_ptr<SerializableItemData> first = (*read)[0];
    const std::shared_ptr<SerializableItemData> last = (*read)[599];
    // From here the two copied pointers alone must keep their records alive. The first and the
    // last are taken so that more than one block is involved.
    read.reset();
    EXPECT_EQ(first->Quantity(), 99);
    EXPECT_EQ(static_cast<int>(last->Type()), 1 + 599 % 200);
    EXPECT_EQ(last->Quantity(), 1 + 599 % 7);
    // The nested list has to be usable after the outer list is gone. It was empty, so one push
    // makes its size 1.
    first->Items()->push_back(Item(3));
    EXPECT_EQ(first->Items()->size(), 1u);

    // The default records of empty slots are distinct as well.
    const ItemList slots = {Item(10), Empty(), Empty(), Empty()};
    const Bytes slotBytes = Written([&](auto& w) { SerializationExt::WriteInventory(w, &slots); });
    platform::BinaryReader slotReader(slotBytes);
    const ItemListPtr bag = SerializationExt::ReadInventory(slotReader, 15, 15);
    ExpectItems(bag, {{10, 1}, {0, 1}, {0, 1}, {0, 1}});
    (*bag)[2]->SetType(static_cast<ItemIds>(12));
    EXPECT_EQ(static_cast<int>((*bag)[3]->Type()), 0);
    EXPECT_EQ((*bag)[1]->Items(), nullptr);  // a default record has no list
}

TEST(SerializationExtTest, SlotListsRefuseMoreEntriesThanSlotsAndAbsurdSlotCounts) {
    // The first case claims two filled entries for one slot. The last claims ten slots in a block
    // of two bytes.
    const Bytes cases[] = {
        {0x01, 0x02, 0x80, 0x0A, 0x80, 0x0B},
        {0xFF, 0xA0, 0x86, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},  // 100000 slots
        // Empty slots take no bytes; more of them than the block has bytes
        // is damage, as a 225-byte save with a bag of 65535 slots was.
        {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x0A, 0x00},
    };
    for (const Bytes& bytes : cases) {
        platform::LogCapture log;
        platform::BinaryReader reader(bytes);
        EXPECT_EQ(SerializationExt::ReadInventory(reader, 15, 15), nullptr);
        EXPECT_FALSE(reader.Ok());
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "slot list"));
    }
    // The same ten empty slots in a block of ten bytes are a record.
    const Bytes fits = {0x0A, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    platform::BinaryReader reader(fits);
    const ItemListPtr read = SerializationExt::ReadInventory(reader, 15, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size(), 10u);
}

TEST(SerializationExtTest, EquipmentKeepsSlotPositionsBehindAMask) {
    const ItemList gaps = {Empty(), Item(10), Empty(), Item(11, 2)};
    const Bytes bytes = Written([&](auto& w) { SerializationExt::WriteEquipment(w, &gaps); });
    // 0x04 is the number of slots and 0x0A the mask, bits 1 and 3 for the two filled slots. The
    // records follow in slot order, and the mask lets the reader put them back where they were.
    EXPECT_EQ(bytes, (Bytes{0x04, 0x0A, 0x80, 0x0A, 0x90, 0x0B, 0x02}));
    platform::BinaryReader reader(bytes);
    const ItemListPtr slots = SerializationExt::ReadEquipment(reader, 15, 15);
    ExpectItems(slots, {{0, 1}, {10, 1}, {0, 1}, {11, 2}});
    EXPECT_EQ(Written([&](auto& w) { SerializationExt::WriteEquipment(w, slots.get()); }), bytes);

    const ItemList none;
    // Empty and null give the same single zero, so unlike the other list formats this one cannot
    // tell them apart when read.
    EXPECT_EQ(Written([&](auto& w) { SerializationExt::WriteEquipment(w, &none); }), Bytes{0x00});
    EXPECT_EQ(Written([](auto& w) { SerializationExt::WriteEquipment(w, nullptr); }), Bytes{0x00});

    ItemList nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Item(20 + i));
    platform::LogCapture log;
    const Bytes wide = Written([&](auto& w) { SerializationExt::WriteEquipment(w, &nine); });
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[ERROR] We need to use a larger bit mask. Increase from byte to ushort"));
    EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 2), (Bytes{0x09, 0xFF}));
    // The mask has bits for slots 0 to 7. The ninth item is not written, as Remaining() of 0
    // shows, but the slot count is still 9, so slot 8 reads back empty.
    platform::BinaryReader wideReader(wide);
    const ItemListPtr read = SerializationExt::ReadEquipment(wideReader, 15, 15);
    EXPECT_EQ(wideReader.Remaining(), 0u);
    ASSERT_EQ(read->size(), 9u);
    EXPECT_EQ((*read)[7]->Type(), static_cast<ItemIds>(27));
    EXPECT_EQ((*read)[8]->Type(), ItemIds::None);
}

TEST(SerializationExtTest, GlobalInventoryStoresCurrenciesAsCounters) {
    // Kept as plain ints because Item() and the expected pairs work with ints.
    const int lp = static_cast<int>(ItemIds::LearningPoint);
    const int hc = static_cast<int>(ItemIds::HardCoin);
    const int tp = static_cast<int>(ItemIds::TravelPoint);
    struct Case {
        const char* what;
        ItemList items;
        Bytes bytes;
    };
    // The first byte is a set of flags. 0x80 announces one byte of learning points, 0x08 hard
    // coins in 16 bits, and 0x04 on top of it 32 bits: 70000 is 0x70 0x11 0x01 0x00. 0x02
    // announces a record list of the remaining items. The fields follow without tags, so writer
    // and reader must keep the same order.
    const Case cases[] = {
        {"300 learning points are capped at 255", {Item(lp, 300)}, {0x80, 0xFF}},
        {"70000 hard coins are wide", {Item(hc, 70000)}, {0x0C, 0x70, 0x11, 0x01, 0x00}},
        {"40000 hard coins fit 16 bits", {Item(hc, 40000)}, {0x08, 0x40, 0x9C}},
        {"stacks of one currency are summed", {Item(hc, 10), Item(hc, 20)}, {0x08, 0x1E, 0x00}},
        {"other entries follow as a record list",
         {Item(lp, 3), Item(30, 5)},
         {0x82, 0x03, 0x01, 0x01, 0x90, 0x1E, 0x05}},
        {"nothing above zero", {Item(lp, 0), Empty()}, {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written([&](auto& w) { SerializationExt::WriteGlobalInventory(w, &c.items); }),
                  c.bytes);
    }

    const ItemList mixed = {Item(30, 5), Item(lp, 2), Item(hc, 7), Item(lp, 1), Item(tp, 4)};
    const Bytes bytes =
        Written([&](auto& w) { SerializationExt::WriteGlobalInventory(w, &mixed); });
    platform::BinaryReader reader(bytes);
    const ItemListPtr read = SerializationExt::ReadGlobalInventory(reader, 15, 15);
    EXPECT_EQ(reader.Remaining(), 0u);
    // The original order is lost: currencies come first in the fixed order of the format, with the
    // two learning point stacks merged to 2 + 1 = 3, and other items follow.
    ExpectItems(read, {{lp, 3}, {tp, 4}, {hc, 7}, {30, 5}});
    for (const auto& item : *read)
        EXPECT_EQ(item->Durability(), 1.0f);
}

TEST(SerializationExtTest, AddTopsUpStacksThenFillsEmptyEntriesThenGrows) {
    struct Case {
        const char* what;
        ItemList items;
        int amount, maxStack;
        bool canResize;
        std::vector<std::pair<int, int>> expected;
    };
    // In the first case 5 of the 12 top the stack up to 10, the other 7 go into the first empty
    // entry and the last stays empty. With 30 and growing allowed, 5 top up and 25 make new stacks
    // of 10, 10 and 5. Without room or growing, the 7 left over are lost.
    const Case cases[] = {
        {"the documented example",
         {Item(5, 5), Empty(), Empty()},
         12,
         10,
         false,
         {{5, 10}, {5, 7}, {0, 0}}},
        {"growing in stacks of the limit",
         {Item(5, 5)},
         30,
         10,
         true,
         {{5, 10}, {5, 10}, {5, 10}, {5, 5}}},
        {"a remainder without room is dropped", {Item(5, 5)}, 12, 10, false, {{5, 10}}},
        {"a negative amount removes", {Item(5, 5)}, -2, 10, false, {{5, 3}}},
        {"a limit of 1 fills one per entry", {Empty(), Empty()}, 2, 1, false, {{5, 1}, {5, 1}}},
        {"a limit of 0 counts as 1", {Empty()}, 2, 0, true, {{5, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies the list but not its records, which stay shared with the case, so a case whose
        // records have been changed is not fit for a second run.
        auto items = std::make_shared<ItemList>(c.items);
        SerializationExt::Add(*items, static_cast<ItemIds>(5), c.amount, c.maxStack, c.canResize);
        ExpectItems(items, c.expected);
    }

    // A null entry is neither an empty slot to fill nor an error; it is passed over and left null.
    ItemList withNull = {nullptr, Item(5, 5)};
    SerializationExt::Add(withNull, static_cast<ItemIds>(5), 1, 10, false);
    EXPECT_EQ(withNull[0], nullptr);
    EXPECT_EQ(withNull[1]->Quantity(), 6);

    // Hard coins have no stack limit; the sum is taken without overflow.
    const int max = std::numeric_limits<int32_t>::max();
    auto coins = std::make_shared<ItemList>(ItemList{Item(1, max - 1)});
    // The limit of 10 is set aside for hard coins. One of the five brings the stack to the int
    // maximum and the other four open a new entry. Adding max - 1 and 5 in 32 bits would overflow.
    // The record of type None that follows adds nothing.
    SerializationExt::Add(*coins, SerializableItemData(ItemIds::HardCoin, 5), 10);
    SerializationExt::Add(*coins, SerializableItemData(ItemIds::None, 5), 10);
    ExpectItems(coins, {{1, max}, {1, 4}});
}

TEST(SerializationExtTest, RemoveEmptiesStacksInOrder) {
    struct Case {
        int amount;
        std::vector<std::pair<int, int>> expected;
    };
    // Taking 7 empties the first stack and leaves 3 in the second. Emptied entries stay in the
    // list as type 0, so later positions do not shift. Asking for more than the 10 held empties
    // both and stops there.
    const Case cases[] = {
        {7, {{0, 0}, {5, 3}}},
        {20, {{0, 0}, {0, 0}}},
        {0, {{5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto items = std::make_shared<ItemList>(ItemList{Item(5, 5), Item(5, 5)});
        SerializationExt::Remove(*items, static_cast<ItemIds>(5), c.amount);
        ExpectItems(items, c.expected);
    }
}

TEST(SerializationExtTest, CountsAndLooksUpEntriesOfAType) {
    const ItemIds five = static_cast<ItemIds>(5);
    const ItemList items = {Item(5, 3), nullptr, Item(6, 1), Item(5, -2), Item(5, 4)};
    EXPECT_EQ(SerializationExt::GetCount<SerializableItemData>(nullptr, five), 0);
    // GetCount adds negative quantities too: 3 - 2 + 4 = 5. Contains counts the positive ones and
    // arrives at 7, so the two do not agree on such a list.
    EXPECT_EQ(SerializationExt::GetCount(&items, five), 5);
    EXPECT_TRUE(SerializationExt::Contains(&items, five, 7));  // the -2 is not counted
    EXPECT_FALSE(SerializationExt::Contains(&items, five, 8));
    // An amount of 0 still needs an entry of that type, which is why type 9 below gives false.
    EXPECT_TRUE(SerializationExt::Contains(&items, five, 0));
    EXPECT_FALSE(SerializationExt::Contains(&items, static_cast<ItemIds>(9), 0));
    EXPECT_EQ(SerializationExt::GetFirst(&items, static_cast<ItemIds>(6)), items[2]);
    EXPECT_EQ(SerializationExt::GetFirst(&items, static_cast<ItemIds>(9)), nullptr);
    EXPECT_TRUE(SerializationExt::IsEmpty(nullptr));
    EXPECT_FALSE(SerializationExt::IsEmpty(&items));
    EXPECT_EQ(SerializationExt::ClampToUShort(70000), 65535);
    // Just the upper end is clamped; a negative value passes unchanged.
    EXPECT_EQ(SerializationExt::ClampToUShort(-3), -3);
}

TEST(SerializationExtTest, LowPrecisionFloatOfTheDocumentedExampleReadsBackJustBelow) {
    const Bytes bytes = Encode(5.0f, 0.0f, 10.0f);
    EXPECT_EQ(bytes, (Bytes{0xFF, 0x7F}));
    platform::BinaryReader reader(bytes);
    // Half of 65535 is 32767.5, cut to 32767, and 32767 / 65535 * 10 gives 4.999924.
    EXPECT_FLOAT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, 0.0f, 10.0f), 4.999924f);
}

TEST(SerializationExtTest, LowPrecisionAngleWrapsIntoTheCircle) {
    struct Case {
        float degrees;
        uint16_t encoded;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Angles below 0 are raised and those above 360 lowered by full turns, then scaled over
    // 0..360: -90 becomes 270, and 0.75 * 65535 is cut to 49151. Exactly 360 is left alone, so 360
    // and 720 encode as 65535 but 0 and -720 as 0. Values that are not finite become 0.
    const Case cases[] = {
        {-90.0f, 49151}, {270.0f, 49151}, {360.0f, 65535}, {720.0f, 65535},    {450.0f, 16383},
        {0.0f, 0},       {-720.0f, 0},    {inf, 0},        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Bytes bytes =
            Written([&](auto& w) { SerializationExt::WriteLowPrecisionAngle(w, c.degrees); });
        platform::BinaryReader reader(bytes);
        EXPECT_EQ(reader.ReadUInt16(), c.encoded);
    }
    // So large that a step of 360 no longer changes it: must still finish.
    const Bytes huge = Written([](auto& w) { SerializationExt::WriteLowPrecisionAngle(w, 1e30f); });
    EXPECT_EQ(huge.size(), 2u);
    const Bytes quarter = {0xFF, 0x3F};
    platform::BinaryReader reader(quarter);
    // 16383 reads as about 89.996. One step is 360 / 65535, about 0.0055 degrees, so the tolerance
    // is just under two steps.
    EXPECT_NEAR(SerializationExt::ReadLowPrecisionAngle(reader), 90.0f, 0.01f);
}

TEST(SerializationExtTest, DatesCountFromTheReferenceDateAndZeroReadsAsNow) {
    const platform::DateTime ref = SerializationExt::REF_DATE;
    EXPECT_EQ(ref.Ticks(), platform::DateTime(2020, 1, 1, 0, 0, 0, 0).Ticks());
    // 1000 seconds is a whole number of five-second units, so the current time written below reads
    // back without loss.
    const platform::DateTime now = ref.AddSeconds(1000.0);
    // Pins the clock for the whole process until UseSystemClock below. The checks between are
    // EXPECTs; an ASSERT that failed there would leave the test early with the clock still pinned
    // for later ones.
    platform::Clock::SetUtcNow(now);

    const Bytes units = Written([&](auto& w) {
        SerializationExt::WriteLowPrecisionUtc(w, ref.AddMilliseconds(61900));
        SerializationExt::WriteLowPrecisionUtc(w, ref.AddSeconds(-30));
        SerializationExt::WriteLowPrecisionUtc(w);
    });
    // The unit is five seconds, in 32 bits: 61.9 s gives 12, which reads back as 60 s, and 1000 s
    // gives 200. A date before the reference is stored as 0, and 0 reads as the current time.
    EXPECT_EQ(units, (Bytes{12, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0}));
    platform::BinaryReader unitReader(units);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionUtc(unitReader).Ticks(),
              ref.AddSeconds(60).Ticks());
    EXPECT_EQ(SerializationExt::ReadLowPrecisionUtc(unitReader).Ticks(), now.Ticks());
    EXPECT_EQ(SerializationExt::ReadLowPrecisionUtc(unitReader).Ticks(), now.Ticks());

    const Bytes millis = Written([&](auto& w) {
        SerializationExt::WriteUtc(w, ref.Add(platform::TimeSpan(15'007'000)));
    });  // 1500.7 ms
    EXPECT_EQ(millis, (Bytes{0xDC, 0x05, 0, 0, 0, 0, 0, 0}));
    // Three counts of milliseconds: 1500, then 0, which reads as now, then all bits set, which is
    // held at the latest date instead of overflowing.
    const Bytes more = {0xDC, 0x05, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,
                        0,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    platform::BinaryReader millisReader(more);
    EXPECT_EQ(SerializationExt::ReadUtc(millisReader).Ticks(), ref.AddMilliseconds(1500).Ticks());
    EXPECT_EQ(SerializationExt::ReadUtc(millisReader).Ticks(), now.Ticks());
    EXPECT_EQ(SerializationExt::ReadUtc(millisReader).Ticks(), platform::DateTime::MaxTicks);
    platform::Clock::UseSystemClock();

    // Minutes, seconds and milliseconds all count as parts of the hour: 30 min is 0.5, 36 s is
    // 0.01 and 500 ms is 0.5 / 3600.
    EXPECT_NEAR(SerializationExt::HourFloat(platform::DateTime(2021, 5, 6, 13, 30, 36, 500)),
                13.0f + 0.5f + 0.01f + 0.5f / 3600.0f, 1e-5f);
}

TEST(SerializationExtTest, IsBase64TrimsAndChecksLengthAndAlphabet) {
    struct Case {
        const char* text;
        bool expected;
    };
    // The length is checked after trimming, so "  abcd \n" counts as four characters. Padding may
    // stand at the end, up to three signs, but not before other characters. This tests the shape
    // alone: "a===" passes although one character carries six bits, less than a byte.
    const Case cases[] = {
        {"", false},         {"ab", false},   {"abcde", false},   {"abcd", true},
        {"  abcd \n", true}, {"ab$d", false}, {"ab==", true},     {"a===", true},
        {"====", false},     {"ab=c", false}, {"Zm9v+/8=", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SerializationExt::IsBase64(c.text), c.expected);
    }
}

TEST(SerializationExtTest, ConcatStringArrayTreatsANullArrayAsEmpty) {
    const std::vector<std::string> a = {"x", "y"}, b = {"z"};
    // Two null arrays give no value at all, which callers must tell apart from an empty result.
    EXPECT_FALSE(SerializationExt::ConcatStringArray(nullptr, nullptr).has_value());
    EXPECT_EQ(SerializationExt::ConcatStringArray(&a, &b),
              (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(SerializationExt::ConcatStringArray(nullptr, &b), (std::vector<std::string>{"z"}));
    EXPECT_EQ(SerializationExt::GetLengthSafe(&a), 2);
    // The type is spelled out because it cannot be deduced from a bare nullptr.
    EXPECT_EQ(SerializationExt::GetLengthSafe<std::vector<std::string>>(nullptr), 0);
}

}  // namespace
}  // namespace game
