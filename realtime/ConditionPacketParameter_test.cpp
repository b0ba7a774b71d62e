// The condition packet's payload: golden bytes in the wire order, a round
// trip, and malformed payloads refused before they reach an actor.
#include "realtime/ConditionPacketParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "save/SerializationExt.h"

using namespace game;

namespace {

// A whole number of seconds is also a whole number of milliseconds, so this date survives the
// wire's rounding and can be compared exactly.
const platform::DateTime kEnd = SerializationExt::REF_DATE.AddSeconds(100.0);

TEST(ConditionPacketParameterTest, PayloadIsTypeModeDoerTargetAndCompactEndTime) {
    ConditionPacketParameter packet;
    // The low byte goes first: target 513 is 0x0201 and appears as 0x01, 0x02. The end time's
    // 100,000 is 0x0186A0, hence 0xA0, 0x86, 0x01 and five zero bytes.
    packet.SetData(ConditionTypes::Bleeding, ConditionPacketModes::Immunity, -1, 513, kEnd);
    // Doer -1 travels as 65535; 100 s after the reference date are 100,000 ms.
    const std::vector<uint8_t> expected = {0x10, 0x02, 0xFF, 0xFF, 0x01, 0x02, 0xA0,
                                           0x86, 0x01, 0,    0,    0,    0,    0};
    EXPECT_EQ(packet.ToBytes(), expected);

    ConditionPacketParameter received;
    std::string error;
    ASSERT_TRUE(received.FromBytes(expected, error)) << error;
    EXPECT_EQ(received.Type(), ConditionTypes::Bleeding);
    EXPECT_EQ(received.ConditionMode(), ConditionPacketModes::Immunity);
    EXPECT_EQ(received.DamageDoerId(), 65535);
    EXPECT_EQ(received.TargetId(), 513);
    EXPECT_EQ(received.EndsAtUtc(), kEnd);
}

TEST(ConditionPacketParameterTest, ADurationEndsThatLongAfterTheServerCorrectedNow) {
    ConditionPacketParameter packet;
    const platform::DateTime before = NakamaSessionManager::UtcNow();
    // This overload takes the target before the doer, the reverse of the other one, and the ids 9
    // and 4 would reveal a swap. The clock moves during the call, so two readings bracket the end
    // time.
    packet.SetData(ConditionTypes::Fire, 30.0f, 9, 4, ConditionPacketModes::Add);
    const platform::DateTime after = NakamaSessionManager::UtcNow();
    EXPECT_GE(packet.EndsAtUtc(), before.AddSeconds(30.0));
    EXPECT_LE(packet.EndsAtUtc(), after.AddSeconds(30.0));
    EXPECT_EQ(packet.TargetId(), 9);
    EXPECT_EQ(packet.DamageDoerId(), 4);
    EXPECT_EQ(packet.ConditionMode(), ConditionPacketModes::Add);
}

TEST(ConditionPacketParameterTest, MalformedPayloadsAreRefusedAndChangeNothing) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    // A payload has 14 bytes: "short" has 13 and "long" 15. The last two cases have the right
    // length, so only a value can cause the refusal; mode 5 is one past RemoveAll.
    const Case cases[] = {
        {"empty", {}},
        {"short", {0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x14, 0, 0, 0, 0, 0, 0}},
        {"long", {0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x14, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the old 10-byte form", {0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x14, 0, 0, 0}},
        {"unknown type", {18, 0x00, 0x01, 0x00, 0x02, 0x00, 0x14, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown mode", {0x10, 5, 0x01, 0x00, 0x02, 0x00, 0x14, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ConditionPacketParameter packet;
        // Target 9 differs from the 2 in the payloads that carry one, so a field stored before the
        // refusal would show below.
        packet.SetData(ConditionTypes::Fire, ConditionPacketModes::Remove, 7, 9, kEnd);
        std::string error;
        EXPECT_FALSE(packet.FromBytes(c.bytes, error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
        EXPECT_EQ(packet.Type(), ConditionTypes::Fire) << c.label;
        EXPECT_EQ(packet.TargetId(), 9) << c.label;
    }
}

}  // namespace
