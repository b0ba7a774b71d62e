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
