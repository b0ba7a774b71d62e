// The shot payload's three layouts byte for byte, its hundredths, and the
// payloads a reader must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime/ShotPacketParameter.h"

using game::ItemIds;
using game::ShotPacketParameter;
using platform::Vector3;

namespace {

// 1.0f, 2.0f, -1.0f, 0.5f, 0.0f little-endian.
#define F1 0x00, 0x00, 0x80, 0x3F
#define F2 0x00, 0x00, 0x00, 0x40
#define FM1 0x00, 0x00, 0x80, 0xBF
#define FH 0x00, 0x00, 0x00, 0x3F
#define F0 0x00, 0x00, 0x00, 0x00

ShotPacketParameter Shot() {
    ShotPacketParameter shot;
    shot.ShooterId = 7;
    shot.WeaponId = static_cast<ItemIds>(300);
    shot.ShotOrigin = Vector3(1.0f, 2.0f, -1.0f);
    shot.ShotDirection = Vector3(0.0f, 0.0f, 1.0f);
    return shot;
}

const std::vector<uint8_t> kHead = {0x07, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00,
                                    0x00, F1,   F2,   FM1,  F0,   F0,   F1};

std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST(ShotPacketParameterTest, EachLayoutIsByteExactAndReadsBack) {
    struct Case {
        const char* name;
        bool multishot;
        bool hasTarget;
        std::vector<uint8_t> tail;
    };
    const Case cases[] = {
        {"single", false, false, {0x00}},
        // 0.374 x 100 = 37.4 -> 37; 0.125 x 100 = 12.5 -> 12 (half to even).
        {"multishot", true, false, {0x00, 0x25, 0x00, 0x0C, 0x00}},
        {"target", false, true, {0x01, 0x2C, 0x01, FH, F1, F0}},
        // A multishot carries no target bytes; its target flag still travels.
        {"multishot with target", true, true, {0x01, 0x25, 0x00, 0x0C, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotPacketParameter shot = Shot();
        shot.Multishot = c.multishot;
        shot.HasTarget = c.hasTarget;
        shot.RandomValue = 0.374f;
        shot.Spread = 0.125f;
        shot.TargetId = 300;
        shot.TargetOffset = Vector3(0.5f, 1.0f, 0.0f);
        const std::vector<uint8_t> bytes = shot.ToBytes();
        EXPECT_EQ(bytes, Concat(kHead, c.tail));
        EXPECT_EQ(bytes.size(), ShotPacketParameter::PayloadSize(c.multishot, bytes[32] != 0));

        ShotPacketParameter read;
        std::string error;
        ASSERT_TRUE(read.FromBytes(bytes, c.multishot, error)) << error;
        EXPECT_EQ(read.ShooterId, 7);
        EXPECT_EQ(read.WeaponId, static_cast<ItemIds>(300));
        EXPECT_EQ(read.ShotOrigin, shot.ShotOrigin);
        EXPECT_EQ(read.ShotDirection, shot.ShotDirection);
        EXPECT_EQ(read.Multishot, c.multishot);
        EXPECT_EQ(read.HasTarget, c.hasTarget);
        EXPECT_FLOAT_EQ(read.RandomValue, c.multishot ? 0.37f : 0.0f);
        EXPECT_FLOAT_EQ(read.Spread, c.multishot ? 0.12f : 0.0f);
        const bool targetRead = c.hasTarget && !c.multishot;
        EXPECT_EQ(read.TargetId, targetRead ? 300 : -1);
        EXPECT_EQ(read.TargetOffset, targetRead ? shot.TargetOffset : Vector3());
    }
}

TEST(ShotPacketParameterTest, HundredthsRoundHalfToEvenAndSaturate) {
    struct Case {
        float value;
        int16_t wire;
    };
    // 0.015f x 100 is 1.5 in single precision (1.49999997 in double): 2.
    const Case cases[] = {{0.125f, 12},   {0.375f, 38},    {0.625f, 62},
                          {-0.125f, -12}, {0.015f, 2},     {1.0f, 100},
                          {0.0f, 0},      {400.0f, 32767}, {-400.0f, -32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ShotPacketParameter shot = Shot();
        shot.Multishot = true;
        shot.RandomValue = c.value;
        shot.Spread = c.value;
        const std::vector<uint8_t> bytes = shot.ToBytes();
        ASSERT_EQ(bytes.size(), ShotPacketParameter::MULTISHOT_SIZE);
        const auto at = [&](size_t i) {
            return static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        };
        EXPECT_EQ(at(33), c.wire);
        EXPECT_EQ(at(35), c.wire);
    }
}

TEST(ShotPacketParameterTest, RecycleRestoresTheEmptyShot) {
    ShotPacketParameter shot = Shot();
    shot.Multishot = shot.HasTarget = true;
    shot.TargetId = 4;
    shot.RandomValue = shot.Spread = 0.5f;
    shot.Recycle(false);
    EXPECT_EQ(shot.ShooterId, -1);
    EXPECT_EQ(shot.WeaponId, ItemIds::None);
    EXPECT_EQ(shot.TargetId, -1);
    EXPECT_FALSE(shot.Multishot || shot.HasTarget);
    EXPECT_EQ(shot.ShotOrigin, Vector3());
    EXPECT_EQ(shot.RandomValue, 0.0f);
}

TEST(ShotPacketParameterTest, PayloadsThatMatchNoLayoutOrNotTheWeaponsAreRefused) {
    ShotPacketParameter single = Shot();
    const std::vector<uint8_t> base = single.ToBytes();
    single.HasTarget = true;
    single.TargetId = 3;
    const std::vector<uint8_t> target = single.ToBytes();
    ShotPacketParameter multi = Shot();
    multi.Multishot = true;
    const std::vector<uint8_t> multishot = multi.ToBytes();
    std::vector<uint8_t> nan = base;
    nan[8] = 0x00, nan[9] = 0x00, nan[10] = 0xC0, nan[11] = 0x7F;  // origin x NaN

    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        bool multishot;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, false, "0 bytes, which matches no layout"},
        {"short", std::vector<uint8_t>(base.begin(), base.end() - 1), false, "matches no layout"},
        {"long", Concat(base, {0x00}), false, "34 bytes, which matches no layout"},
        {"48 bytes", Concat(target, {0x00}), false, "matches no layout"},
        {"multishot for a single weapon", multishot, false, "37 bytes where weapon 300 sends 33"},
        {"single for a multishot weapon", base, true, "33 bytes where weapon 300 sends 37"},
        {"target bytes without the flag", Concat(base, std::vector<uint8_t>(14)), false,
         "47 bytes where weapon 300 sends 33"},
        {"not finite", nan, false, "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotPacketParameter read = Shot();
        read.ShooterId = 99;
        std::string error;
        EXPECT_FALSE(read.FromBytes(c.payload, c.multishot, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(read.ShooterId, 99) << "a refused payload changes nothing";
    }
    // Without an item database no weapon is a multishot one.
    std::string error;
    ShotPacketParameter read;
    EXPECT_TRUE(read.FromBytes(base, error)) << error;
    EXPECT_FALSE(read.FromBytes(multishot, error));
}
