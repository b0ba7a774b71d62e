#include "platform/io/BinaryStream.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(BinaryStreamTest, WritesLittleEndianAndTextsWithSevenBitLengths) {
    BinaryWriter w;
    w.Write(static_cast<int16_t>(-2));
    w.Write(static_cast<uint32_t>(0x01020304));
    w.Write(true);
    w.Write(std::string(200, 'a'));
    const auto& d = w.Data();
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 9),
              (std::vector<uint8_t>{0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0xC8, 0x01}));

    BinaryReader r(d);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt32(), 0x01020304u);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), std::string(200, 'a'));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryStreamTest, RoundTripsFloatsAndSevenBitIntegers) {
    BinaryWriter w;
    w.Write(1.5f);
    w.Write(-0.1);
    for (int32_t v : {0, 127, 128, 16384, -1})
        w.Write7BitEncodedInt(v);
    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.1);
    for (int32_t v : {0, 127, 128, 16384, -1})
        EXPECT_EQ(r.Read7BitEncodedInt(), v);
    EXPECT_TRUE(r.Ok());
}

TEST(BinaryStreamTest, ReadingPastTheEndOrABadLengthFailsWithoutThrowing) {
    const std::vector<uint8_t> shortData{0x01, 0x02};
    BinaryReader r(shortData);
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.ReadByte(), 0) << "a failed reader stays failed";

    const std::vector<uint8_t> badText{0x05, 'a', 'b'};  // claims 5 bytes, holds 2
    BinaryReader t(badText);
    EXPECT_EQ(t.ReadString(), "");
    EXPECT_FALSE(t.Ok());

    const std::vector<uint8_t> endless{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    BinaryReader e(endless);
    e.Read7BitEncodedInt();
    EXPECT_FALSE(e.Ok());
}

namespace {

// One field of each kind the writer knows, each written the same way to any
// writer.
using FieldWrite = void (*)(BinaryWriter&);
const FieldWrite kFieldKinds[] = {
    [](BinaryWriter& w) { w.Write(uint8_t{0xA5}); },
    [](BinaryWriter& w) { w.Write(int16_t{-12345}); },
    [](BinaryWriter& w) { w.Write(uint32_t{0xDEADBEEF}); },
    [](BinaryWriter& w) { w.Write(int64_t{-0x0102030405060708}); },
    [](BinaryWriter& w) { w.Write(3.25f); },
    [](BinaryWriter& w) { w.Write(-1e300); },
    [](BinaryWriter& w) { w.Write(std::string_view("entity_42")); },
    [](BinaryWriter& w) { w.Write(std::string(300, 'x')); },  // two length groups
    [](BinaryWriter& w) { w.Write(std::string_view()); },
    [](BinaryWriter& w) { w.Write7BitEncodedInt(-1); },  // five groups
    [](BinaryWriter& w) {
        const uint8_t run[] = {1, 2, 3, 4, 5, 6, 7};
        w.Write(std::span<const uint8_t>(run));
    },
};

}  // namespace

// The own buffer grows ahead of the bytes and Data() cuts the room off; the
// bytes must be those of a writer that appends to a vector, whichever field
// straddles the end of the room.
TEST(BinaryStreamTest, OwnBufferHoldsTheSameBytesAcrossEveryGrowthBoundary) {
    for (size_t lead = 0; lead < 40; ++lead) {
        for (size_t kind = 0; kind < std::size(kFieldKinds); ++kind) {
            std::vector<uint8_t> expected;
            BinaryWriter reference(expected);
            BinaryWriter own;
            // Fill up to just short of the first room (256 bytes) and of
            // the doubled one, then write every kind from there.
            for (BinaryWriter* w : {&reference, &own}) {
                for (size_t i = 0; i < 230 + lead; ++i)
                    w->Write(static_cast<uint8_t>(i));
            }
            for (int pass = 0; pass < 3; ++pass) {
                for (size_t k = 0; k < std::size(kFieldKinds); ++k) {
                    kFieldKinds[(kind + k) % std::size(kFieldKinds)](reference);
                    kFieldKinds[(kind + k) % std::size(kFieldKinds)](own);
                }
                // Reading the bytes midway leaves the writer able to go on.
                ASSERT_EQ(own.Data(), expected) << "lead " << lead << ", kind " << kind;
                ASSERT_EQ(own.Position(), expected.size());
            }
            ASSERT_EQ(own.TakeData(), expected);
            EXPECT_EQ(own.Position(), 0u) << "taking the bytes empties the writer";
            own.Write(uint16_t{0x0102});
            EXPECT_EQ(own.Data(), (std::vector<uint8_t>{0x02, 0x01}));
        }
    }
}

// An appending writer holds no room of its own: its owner may read or change
// the vector between writes, and the next write lands at its current end.
TEST(BinaryStreamTest, AppendingWriterFollowsItsVectorBetweenWrites) {
    std::vector<uint8_t> bytes{0xEE};
    BinaryWriter w(bytes);
    w.Reserve(64);
    w.Write(uint16_t{0x0201});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xEE, 0x01, 0x02}));
    bytes.clear();
    w.Write(std::string_view("ab"));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x02, 'a', 'b'}));
    EXPECT_EQ(w.Position(), 3u);
    EXPECT_EQ(&w.Data(), &bytes);
}
