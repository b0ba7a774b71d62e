// The movement packets byte for byte: the survivor's flagged groups, its
// one-or-three rotation angles and compact floats, the creature's fixed
// layout, and payloads a reader must refuse without reaching a listener.
#include "realtime/MovementPacketParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/RTPacketManager.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;

namespace {

// 1.0f, 2.0f, -1.0f, 0.5f, 0.0f, 90.0f, 3.0f little-endian.
#define MV_F1 0x00, 0x00, 0x80, 0x3F
// Each of these macros expands to four comma-separated bytes, so one name inside a byte list
// counts as four when an offset or a payload length is worked out.
#define MV_F2 0x00, 0x00, 0x00, 0x40
#define MV_FM1 0x00, 0x00, 0x80, 0xBF
#define MV_FH 0x00, 0x00, 0x00, 0x3F
#define MV_F0 0x00, 0x00, 0x00, 0x00
#define MV_F90 0x00, 0x00, 0xB4, 0x42
#define MV_F3 0x00, 0x00, 0x40, 0x40
// Index 5, entity 7, no interval, time stamp 0x0102030405060708, after the
// flag byte; the index word's high byte is 0x80 when three angles follow.
#define MV_HEAD(indexHigh)                                                                         \
    0x05, 0x00, 0x00, indexHigh, 0x07, 0x00, 0x00, 0x00, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, \
        0x01

// The record the survivor tests start from. All its flags are off and its interval is 0, so it
// serializes to the 17 mandatory bytes alone, and whatever a test adds shows up as a difference
// from that.
PlayerMovementParameter Survivor() {
    PlayerMovementParameter p;
    p.Index = 5;
    p.EntityId = 7;
    // Eight different bytes, so a wrong byte order or a shifted field changes the expected bytes;
    // little-endian they read 08 07 06 05 04 03 02 01.
    p.TimeStamp = 0x0102030405060708;
    return p;
}

std::vector<uint8_t> Bytes(const PlayerMovementParameter& p) {
    platform::BinaryWriter writer;
    p.Serialize(writer);
    return writer.TakeData();
}

std::vector<uint8_t> Bytes(const NPCMovementParameter& p) {
    platform::BinaryWriter writer;
    p.Serialize(writer);
    return writer.TakeData();
}

}  // namespace

// Each row is checked in both directions against bytes written out by hand. Comparing the writer
// only with the reader would let a layout mistake shared by both go unnoticed.
TEST(PlayerMovementParameterTest, EachGroupIsByteExactAndReadsBack) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas in the table must capture nothing; a row's
        // values have to be written inside its own lambdas.
        void (*fill)(PlayerMovementParameter&);
        std::vector<uint8_t> bytes;
        void (*check)(const PlayerMovementParameter&);
    };
    const Case cases[] = {
        {"only the mandatory part: 17 bytes",
         [](PlayerMovementParameter&) {},
         {0x00, MV_HEAD(0x00)},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.Position, Vector3());
             EXPECT_EQ(r.Rotation, Vector3());
             EXPECT_FALSE(r.HasPositionChanged || r.HasRotationChanged);
         }},
        {"position",
         [](PlayerMovementParameter& p) {
             // Bit 0 of the flag byte announces three raw floats: 17 + 12 = 29 bytes, and the
             // values read back exactly.
             p.HasPositionChanged = true;
             p.Position = Vector3(1.0f, 2.0f, -1.0f);
         },
         {0x01, MV_HEAD(0x00), MV_F1, MV_F2, MV_FM1},
         [](const PlayerMovementParameter& r) { EXPECT_EQ(r.Position, Vector3(1, 2, -1)); }},
        {"z within 0.01 of 0: one angle",
         [](PlayerMovementParameter& p) {
             p.HasRotationChanged = true;
             // 0.005 is under ROTATION_XZ_THRESHOLD, so bit 31 of the index word stays clear and
             // only y travels: 17 + 2 = 19 bytes. The small z is lost and reads back as 0.
             p.Rotation = Vector3(0.0f, 90.0f, 0.005f);
         },
         // 90 / 360 x 65535 = 16383.75, cut to 16383.
         {0x80, MV_HEAD(0x00), 0xFF, 0x3F},
         [](const PlayerMovementParameter& r) {
             // About 89.996 degrees: the cut to a whole step loses up to one step. The comparison
             // is exact, so the expected value has to round as the decoder does, dividing before
             // it multiplies.
             EXPECT_EQ(r.Rotation.y, 16383.0f / 65535.0f * 360.0f);
             EXPECT_EQ(r.Rotation.z, 0.0f);
         }},
        {"z beyond 0.01: three angles",
         [](PlayerMovementParameter& p) {
             p.HasRotationChanged = true;
             // 0.02 is over the threshold, which brings in x as well as z although x is 0: 17 + 6
             // = 23 bytes.
             p.Rotation = Vector3(0.0f, 90.0f, 0.02f);
         },
         // y, then x, then z: 0.02 / 360 x 65535 = 3.64, cut to 3.
         {0x80, MV_HEAD(0x80), 0xFF, 0x3F, 0x00, 0x00, 0x03, 0x00},
         [](const PlayerMovementParameter& r) {
             // The word on the wire is 0x80000005; the reader has to mask the top bit off, or the
             // index would come out negative.
             EXPECT_EQ(r.Index, 5) << "bit 31 is not part of the index";
             EXPECT_EQ(r.Rotation.z, 3.0f / 65535.0f * 360.0f);
         }},
        {"y of 360",
         [](PlayerMovementParameter& p) {
             p.HasRotationChanged = true;
             // 360 is the top of the compact range, 65535, and is not wrapped to 0, so a reader
             // can receive 360 itself although senders normally stay below it.
             p.Rotation.y = 360.0f;
         },
         {0x80, MV_HEAD(0x00), 0xFF, 0xFF},
         [](const PlayerMovementParameter& r) { EXPECT_EQ(r.Rotation.y, 360.0f); }},
        {"y of -90 is 270",
         [](PlayerMovementParameter& p) {
             p.HasRotationChanged = true;
             p.Rotation.y = -90.0f;
         },
         // 270 / 360 x 65535 = 49151.25, cut to 49151.
         {0x80, MV_HEAD(0x00), 0xFF, 0xBF},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.Rotation.y, 49151.0f / 65535.0f * 360.0f);
         }},
        {"x and z announced without the rotation group",
         [](PlayerMovementParameter& p) { p.Rotation = Vector3(5.0f, 0.0f, 0.0f); },
         {0x00, MV_HEAD(0x80)},
         [](const PlayerMovementParameter& r) { EXPECT_EQ(r.Rotation, Vector3()); }},
        {"velocity clamped to [-10, 10]",
         [](PlayerMovementParameter& p) {
             // The outer components lie beyond the range and are clamped to its ends, 65535 for 12
             // and 0 for -12, rather than wrapping around in 16 bits.
             p.HasVelocityChanged = true;
             p.Velocity = Vector3(12.0f, -12.0f, 0.0f);
         },
         {0x40, MV_HEAD(0x00), 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.Velocity.x, 10.0f);
             EXPECT_EQ(r.Velocity.y, -10.0f);
             // (0 + 10) / 20 x 65535 = 32767.5 is cut to 32767, just below the middle. A survivor
             // standing still therefore arrives with a tiny negative velocity, and code that reads
             // it must not compare it with exactly 0.
             EXPECT_EQ(r.Velocity.z, -0.000152587890625f) << "0 is stored as 32767";
         }},
        {"interval clamped to 3 s",
         [](PlayerMovementParameter& p) { p.SecondsSincePreviousSent = 4.5f; },
         {0x00, 0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03,
          0x02, 0x01},
         [](const PlayerMovementParameter& r) { EXPECT_EQ(r.SecondsSincePreviousSent, 3.0f); }},
        {"movement axis and the stance flags",
         [](PlayerMovementParameter& p) {
             // 0x26 is movement axis 0x20 + aiming 0x04 + crouching 0x02. The two stance flags
             // carry no data of their own, so only the axis adds bytes: 17 + 8 = 25.
             p.HasMovementAxisChanged = true;
             p.MovementAxis = Vector2(0.5f, -1.0f);
             p.IsCrouching = true;
             p.IsAiming = true;
         },
         {0x26, MV_HEAD(0x00), MV_FH, MV_FM1},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.MovementAxis, Vector2(0.5f, -1.0f));
             EXPECT_TRUE(r.IsCrouching && r.IsAiming);
         }},
        {"aiming axis and direction over [-3, 3]",
         [](PlayerMovementParameter& p) {
             // One flag announces five compact values, the stick's two and the direction's three:
             // 17 + 10 = 27 bytes. A changed direction travels only when this flag is set.
             p.HasAimingAxisChanged = true;
             p.AimingAxis = Vector2(3.0f, -3.0f);
             p.AimingDirection = Vector3(0.0f, 4.0f, -1.5f);
         },
         // -1.5 is a quarter of the range: 16383.75, cut to 16383.
         {0x10, MV_HEAD(0x00), 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x3F},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.AimingAxis, Vector2(3.0f, -3.0f));
             EXPECT_EQ(r.AimingDirection.y, 3.0f);
             // About -1.50007: cutting moves a value towards the low end of its range, so a
             // negative component can come back slightly larger in magnitude than it was sent.
             EXPECT_EQ(r.AimingDirection.z, 6.0f * (16383.0f / 65535.0f) - 3.0f);
         }},
        {"overridden direction: x and z only",
         [](PlayerMovementParameter& p) {
             p.IsMovementDirectionOverriden = true;
             p.OverrideMovementDirection = Vector3(1.0f, 2.0f, 3.0f);
         },
         {0x08, MV_HEAD(0x00), MV_F1, MV_F3},
         [](const PlayerMovementParameter& r) {
             EXPECT_EQ(r.OverrideMovementDirection, Vector3(1.0f, 0.0f, 3.0f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each row, so flags set by one row cannot leak into the next.
        PlayerMovementParameter sent = Survivor();
        c.fill(sent);
        const std::vector<uint8_t> bytes = Bytes(sent);
        EXPECT_EQ(bytes, c.bytes);
        // PayloadSize has to agree with the hand-written length in each row, so a group whose size
        // it miscounts fails here.
        EXPECT_EQ(sent.PayloadSize(), c.bytes.size());

        PlayerMovementParameter read;
        std::string error;
        // Reads the table's bytes, not the ones just written, so the reader is tested even when
        // the writer is wrong. A failure here ends the whole test, and later rows do not run.
        ASSERT_TRUE(read.FromBytes(c.bytes, error)) << error;
        EXPECT_EQ(read.Index, 5);
        EXPECT_EQ(read.EntityId, 7);
        EXPECT_EQ(read.TimeStamp, 0x0102030405060708);
        c.check(read);
    }
}

// Sets all eight flags, hence the 0xFF flag byte, and adds up the groups: 17 + 12 + 2 + 4 + 6 + 8
// + 10 + 8 = 67.
TEST(PlayerMovementParameterTest, AFullPacketIs67BytesAndReadsBackWithinItsPrecision) {
    PlayerMovementParameter sent = Survivor();
    sent.EntityId = -1;
    sent.SecondsSincePreviousSent = 0.1f;
    sent.HasPositionChanged = sent.HasRotationChanged = sent.HasVelocityChanged = true;
    sent.HasMovementAxisChanged = sent.HasAimingAxisChanged = true;
    sent.IsMovementDirectionOverriden = sent.IsAiming = sent.IsCrouching = true;
    sent.Position = Vector3(12.5f, 0.25f, -40.0f);
    // x and z must be further than 0.01 from 0 here, otherwise the packet would be four bytes
    // short of FULL_SIZE.
    sent.Rotation = Vector3(10.0f, 200.0f, 350.0f);
    sent.Velocity = Vector3(3.0f, 0.0f, -4.5f);
    sent.MovementAxis = Vector2(0.7f, -0.7f);
    sent.AimingAxis = Vector2(-0.2f, 1.0f);
    sent.AimingDirection = Vector3(0.6f, 0.0f, -0.8f);
    sent.OverrideMovementDirection = Vector3(0.0f, 0.0f, 1.0f);
    const std::vector<uint8_t> bytes = Bytes(sent);
    ASSERT_EQ(bytes.size(), PlayerMovementParameter::FULL_SIZE);
    // The literal pins the wire size itself; without it, a changed constant and a changed writer
    // could move together and still pass.
    EXPECT_EQ(bytes.size(), 67u);
    EXPECT_EQ(bytes[0], 0xFF);

    PlayerMovementParameter read;
    std::string error;
    ASSERT_TRUE(read.FromBytes(bytes, error)) << error;
    EXPECT_EQ(read.EntityId, 65535) << "the 16-bit id of -1";
    EXPECT_NEAR(read.SecondsSincePreviousSent, 0.1f, 3.0f / 65535.0f);
    EXPECT_EQ(read.Position, sent.Position);
    for (int i = 0; i < 3; ++i) {
        // The tolerance is one step of each compact range: about 0.0055 degrees, 0.0003 metres per
        // second and 0.00009 for aiming. Cutting loses less than a step. Position and movement
        // axis travel as raw floats and are compared exactly.
        EXPECT_NEAR(read.Rotation[i], sent.Rotation[i], 360.0f / 65535.0f);
        EXPECT_NEAR(read.Velocity[i], sent.Velocity[i], 20.0f / 65535.0f);
        EXPECT_NEAR(read.AimingDirection[i], sent.AimingDirection[i], 6.0f / 65535.0f);
    }
    EXPECT_EQ(read.MovementAxis, sent.MovementAxis);
    EXPECT_NEAR(read.AimingAxis.x, -0.2f, 6.0f / 65535.0f);
    EXPECT_EQ(read.OverrideMovementDirection, sent.OverrideMovementDirection);
    EXPECT_TRUE(read.IsAiming && read.IsCrouching && read.IsMovementDirectionOverriden);
}

TEST(PlayerMovementParameterTest, PayloadsTheFlagsDoNotAnnounceAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> minimal = {0x00, MV_HEAD(0x00)};
    std::vector<uint8_t> nanPosition = {0x01, MV_HEAD(0x00), MV_F1, MV_F1, MV_F1};
    // Position begins at byte 17, right after the mandatory part, and its first float fills bytes
    // 17 to 20. These two become the high bytes of 0x7FC00000, a NaN. The length still matches the
    // flags at 29, so only the check for finite values can refuse this payload.
    nanPosition[19] = 0xC0, nanPosition[20] = 0x7F;  // y NaN
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A fragment looked for inside the message, so each row also proves that it was refused
        // for its own reason and not for another.
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "0 bytes, fewer than the 17"},
        {"short", std::vector<uint8_t>(minimal.begin(), minimal.end() - 1), "fewer than the 17"},
        {"a trailing byte", {0x00, MV_HEAD(0x00), 0x00}, "18 bytes where its flags announce 17"},
        {"position announced, missing", {0x01, MV_HEAD(0x00)}, "announce 29"},
        {"three angles announced, one sent", {0x80, MV_HEAD(0x80), 0xFF, 0x3F}, "announce 23"},
        {"not finite", nanPosition, "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMovementParameter read = Survivor();
        // 99 differs from the 5 in the payloads, so a reader that stored the index before
        // finishing its checks would be caught.
        read.Index = 99;
        std::string error;
        EXPECT_FALSE(read.FromBytes(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(read.Index, 99) << "a refused payload changes nothing";
    }
}

TEST(NPCMovementParameterTest, TheFixedLayoutIsByteExactAndSetsThePositionFlag) {
    NPCMovementParameter sent;
    sent.Index = 3;
    sent.EntityId = -1;
    sent.SecondsSincePreviousSent = 0.5f;
    sent.TimeStamp = 1;
    sent.Position = Vector3(1.0f, 2.0f, -1.0f);
    // The flag is off while Rotation.y is 90, so the bytes show that the angles are written
    // regardless of it.
    sent.HasRotationChanged = false;
    sent.Rotation = Vector3(0.0f, 90.0f, 0.0f);
    sent.IsMoving = true;
    sent.Velocity = Vector3(0.5f, 0.0f, 1.0f);
    // Offsets: index 0, entity id 4, interval 6, time stamp 10, position 18, rotation flag 30,
    // rotation 31, moving flag 43, velocity 44, end 56. Unlike the survivor's record, the interval
    // and angles are raw floats.
    const std::vector<uint8_t> expected = {
        0x03, 0x00, 0x00,  0x00,  0xFF,   0xFF, MV_FH, 0x01,   0x00,  0x00, 0x00,  0x00,  0x00,
        0x00, 0x00, MV_F1, MV_F2, MV_FM1, 0x00, MV_F0, MV_F90, MV_F0, 0x01, MV_FH, MV_F0, MV_F1};
    const std::vector<uint8_t> bytes = Bytes(sent);
    EXPECT_EQ(bytes, expected) << "the rotation travels whatever its flag says";
    ASSERT_EQ(bytes.size(), NPCMovementParameter::PAYLOAD_SIZE);
    EXPECT_EQ(bytes.size(), 56u);

    NPCMovementParameter read;
    std::string error;
    ASSERT_TRUE(read.FromBytes(bytes, error)) << error;
    // The sent record left this flag false; the reader turns it on because a creature's position
    // is always present.
    EXPECT_TRUE(read.HasPositionChanged) << "the position flag does not travel";
    EXPECT_FALSE(read.HasRotationChanged);
    EXPECT_EQ(read.Index, 3);
    EXPECT_EQ(read.EntityId, 65535);
    EXPECT_EQ(read.SecondsSincePreviousSent, 0.5f);
    EXPECT_EQ(read.TimeStamp, 1);
    EXPECT_EQ(read.Position, sent.Position);
    EXPECT_EQ(read.Rotation, sent.Rotation);
    EXPECT_TRUE(read.IsMoving);
    EXPECT_EQ(read.Velocity, sent.Velocity);

    std::vector<uint8_t> nan = bytes;
    // The last four bytes are velocity z, the final float of the layout. The length stays 56, so
    // the reader must have checked its last value before it changes the record.
    nan[52] = 0x00, nan[53] = 0x00, nan[54] = 0xC0, nan[55] = 0x7F;  // velocity z NaN
    const std::vector<uint8_t> refused[] = {
        {}, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), nan};
    for (const std::vector<uint8_t>& payload : refused) {
        NPCMovementParameter kept;
        kept.Index = 42;
        EXPECT_FALSE(kept.FromBytes(payload, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept.Index, 42);
    }
}

TEST(MovementParameterTest, RecycleCopyAndCloneTouchTheFieldsTheirContractsName) {
    PlayerMovementParameter source = Survivor();
    source.SenderPeerId = "peer-a";
    source.HasPositionChanged = source.HasRotationChanged = source.IsCrouching = true;
    source.Position = Vector3(1, 2, 3);
    source.Rotation = Vector3(4, 5, 6);
    source.SecondsSincePreviousSent = 0.2f;
    source.Velocity = Vector3(7, 8, 9);

    PlayerMovementParameter copy;
    // Different from the 7 in the source, so an id that was copied by mistake would show.
    copy.EntityId = 11;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.EntityId, 11) << "CopyFrom leaves the entity id";
    EXPECT_EQ(copy.SenderPeerId, "peer-a");
    EXPECT_EQ(copy.Index, 5);
    EXPECT_EQ(copy.Rotation, source.Rotation);
    EXPECT_EQ(copy.Velocity, Vector3()) << "the survivor's own fields are Clone's";
    copy.Clone(source);
    EXPECT_EQ(copy.Velocity, source.Velocity);
    EXPECT_TRUE(copy.IsCrouching);

    // Even with recycleAll false, the fields checked below are cleared. The position flag was
    // copied as true from the source, so its survival is a real result: whoever reuses a record
    // must set that flag anew.
    copy.Recycle(false);
    EXPECT_EQ(copy.Index, -1);
    EXPECT_EQ(copy.Position, Vector3());
    EXPECT_EQ(copy.Rotation, Vector3());
    EXPECT_FALSE(copy.HasRotationChanged);
    EXPECT_EQ(copy.TimeStamp, 0);
    EXPECT_EQ(copy.SecondsSincePreviousSent, 0.0f);
    EXPECT_TRUE(copy.SenderPeerId.empty());
    EXPECT_FALSE(copy.IsCrouching);
    EXPECT_EQ(copy.Velocity, Vector3());
    EXPECT_TRUE(copy.HasPositionChanged) << "recycling keeps the position flag";
    // The 11 has by now outlived CopyFrom, Clone and Recycle; none of them assigns the entity id,
    // so the caller has to.
    EXPECT_EQ(copy.EntityId, 11) << "and the entity id";

    NPCMovementParameter creature;
    creature.Velocity = Vector3(1.0f, 0.0f, 0.5f);
    creature.IsMoving = true;
    EXPECT_EQ(creature.ToString(), "Velocity: (1.00, 0.00, 0.50), IsMoving: True");
    creature.Index = 3;
    creature.EntityId = 7;
    // The creature's ToString hides the base's and prints only its two added fields, so the base
    // text needs the qualified call. That text leaves out HasPositionChanged.
    EXPECT_EQ(creature.BaseMovementParameter::ToString(),
              "Index: 3, SecondsSincePreviousSent: 0, TimeStamp: 0, Position: (0.00, 0.00, "
              "0.00), HasRotationChanged: False, Rotation: (0.00, 0.00, 0.00), EntityId: 7");
}

namespace {

class CountingMovementListener : public IRTPacketListener {
public:
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
        // Keeps the address and not a copy. The record is an inbox refilled in place, so its
        // values hold only until the next packet is read. The cast is valid because this listener
        // is subscribed to PlayerMovement alone.
        last = static_cast<const PlayerMovementParameter*>(&parameter);
        ++count;
    }
    bool IsListening() const override { return true; }
    const PlayerMovementParameter* last = nullptr;
    int count = 0;
};

// This device's manager sends; the peer's reads what went out.
class MovementPacketsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mine = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        peer = platform::GameObject::Create("Peer packets")->AddComponent<RTPacketManager>();
        // Stands in for the network: the bytes are copied out of the span, which is only a view,
        // and true reports the send as successful. Nothing reaches the peer until a test hands the
        // bytes over.
        mine->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            sentOp = op;
            sent.assign(bytes.begin(), bytes.end());
            return true;
        });
        // Only the peer has the listener, so its count tells what was received and is not raised
        // by sending.
        peer->SubscribeListenerOnce(RTOpCodes::PlayerMovement, &listener);
    }

    RTPacketManager* mine = nullptr;
    RTPacketManager* peer = nullptr;
    RTOpCodes sentOp = RTOpCodes::None;
    std::vector<uint8_t> sent;
    CountingMovementListener listener;
};

}  // namespace

TEST_F(MovementPacketsTest, ASurvivorsMovementReachesThePeersListenerAndABadOneDoesNot) {
    auto* packet =
        RTPacketManager::GetRTPacketOf<PlayerMovementPacketSO>(RTOpCodes::PlayerMovement);
    ASSERT_NE(packet, nullptr);
    ASSERT_NE(RTPacketManager::GetRTPacketOf<NpcMovementPacketSO>(RTOpCodes::NPCMovement), nullptr);
    PlayerMovementParameter movement = Survivor();
    movement.HasPositionChanged = true;
    movement.Position = Vector3(1.0f, 2.0f, -1.0f);
    ASSERT_TRUE(packet->Send(movement));
    EXPECT_EQ(sentOp, RTOpCodes::PlayerMovement);
    // The asset adds no framing of its own: what goes out is exactly what Serialize writes.
    EXPECT_EQ(sent, Bytes(movement));

    peer->ReceivePacket(sent, static_cast<int64_t>(RTOpCodes::PlayerMovement), "peer-a", true);
    ASSERT_EQ(listener.count, 1);
    // The sender's id is not part of the payload; it comes from the argument given to
    // ReceivePacket.
    EXPECT_EQ(listener.last->SenderPeerId, "peer-a");
    EXPECT_EQ(listener.last->Position, movement.Position);

    platform::LogCapture log;
    // Drops the last byte of position z while the flag byte still announces the position, leaving
    // 28 bytes where 17 + 12 = 29 are due.
    sent.pop_back();
    peer->ReceivePacket(sent, static_cast<int64_t>(RTOpCodes::PlayerMovement), "peer-a", true);
    EXPECT_EQ(listener.count, 1) << "a refused packet reaches no listener";
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Packet of op code 1 from peer-a refused: the survivor "
                             "movement payload has 28 bytes where its flags announce 29"));
}
