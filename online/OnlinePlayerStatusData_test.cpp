// The status payload that squad members publish and read: its bytes for each
// kind of status, and what a reader does with short or malformed payloads.
#include "online/OnlinePlayerStatusData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/io/BinaryStream.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// A text as the payload holds it: its length, then its characters. One length byte is enough up to
// 127 characters, so the case with the long match id spells out its prefix itself.
Bytes Text(const std::string& text) {
    Bytes bytes(text.size() + 1);
    bytes[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// Joins the parts in the order given, so a case can show its fixed bytes and its texts separately.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The player id is the same for all records, and the writer must leave it out: none of the
// expected byte lists below has room for it.
OnlinePlayerStatusData Record(int level, PlayerGamePlaces place, const std::string& missionId,
                              const std::string& partyId, const std::string& matchId) {
    OnlinePlayerStatusData status;
    status.m_playerId = "u-1";
    status.m_playerLevel = level;
    status.m_gamePlace = place;
    status.m_currentMissionId = missionId;
    status.m_partyId = partyId;
    status.m_matchId = matchId;
    return status;
}

Bytes Write(const OnlinePlayerStatusData& status) {
    platform::BinaryWriter writer;
    status.Serialize(writer);
    return writer.TakeData();
}

TEST(OnlinePlayerStatusPayloadTest, EachKindOfStatusWritesItsBytesAndReadsBack) {
    // 200 is 1 * 128 + 72. The low group comes first, 72 with the continuation bit 0x80 added,
    // which gives 0xC8; the high group follows as 0x01.
    const std::string longMatch(200, 'm');
    struct Case {
        const char* what;
        OnlinePlayerStatusData status;
        Bytes bytes;
    };
    // The flag bytes are sums: 0x60 is party and match (0x40 + 0x20), 0xE0 adds the mission's
    // 0x80. A party sets its bit but adds no text, so the city status with a squad is still three
    // bytes long.
    const Case cases[] = {
        {"in the city, alone, no match", Record(5, PlayerGamePlaces::City, "", "", ""), {5, 1, 0}},
        {"the level is sent modulo 256",
         Record(300, PlayerGamePlaces::WorldMap, "", "", ""),
         {44, 2, 0}},
        {"the party is only flagged",
         Record(12, PlayerGamePlaces::City, "", "g-1", ""),
         {12, 1, 0x40}},
        {"party and match, no mission: only the match id follows",
         Record(7, PlayerGamePlaces::Traveling, "", "g-1", "match.1"),
         Concat({{7, 4, 0x60}, Text("match.1")})},
        {"a mission without a match", Record(9, PlayerGamePlaces::InWorldMapMission, "M1", "", ""),
         Concat({{9, 3, 0x80}, Text("M1")})},
        {"mission and match: the mission id first",
         Record(9, PlayerGamePlaces::InWorldMapMission, "M1", "g-1", "match.2"),
         Concat({{9, 3, 0xE0}, Text("M1"), Text("match.2")})},
        {"a long id's length takes two 7-bit groups",
         Record(1, PlayerGamePlaces::InWorldMapMission, "", "", longMatch),
         Concat({{1, 3, 0x20, 0xC8, 0x01}, Bytes(longMatch.begin(), longMatch.end())})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Write(c.status), c.bytes);

        // Filled beforehand to tell the fields apart: the stale ids must be replaced or cleared by
        // the payload, the kept ones must survive it.
        OnlinePlayerStatusData read;
        read.m_playerId = "kept-id";
        read.m_partyId = "kept-party";
        read.m_currentMissionId = "stale mission";
        read.m_matchId = "stale match";
        platform::BinaryReader reader(c.bytes);
        ASSERT_TRUE(read.Deserialize(reader, 0, 0));
        // Bytes left over would mean that reader and writer disagree about a flag or a length.
        EXPECT_EQ(reader.Remaining(), 0u);
        // The one field that may not come back as it was: level 300 is read as 44.
        EXPECT_EQ(read.m_playerLevel, c.status.m_playerLevel % 256);
        EXPECT_EQ(read.m_gamePlace, c.status.m_gamePlace);
        EXPECT_EQ(read.m_currentMissionId, c.status.m_currentMissionId);
        EXPECT_EQ(read.m_matchId, c.status.m_matchId);
        EXPECT_EQ(read.m_playerId, "kept-id") << "the player id comes with the presence";
        EXPECT_EQ(read.m_partyId, "kept-party") << "the party id is never read";
    }
}

TEST(OnlinePlayerStatusPayloadTest, TheStatusTextIsTheBase64OfExactlyThePayload) {
    Bytes decoded;
    // The controller tests use this same text for their join, so this ties that text to the bytes
    // the writer produces.
    ASSERT_TRUE(platform::Base64::Decode("BQEA", decoded));
    EXPECT_EQ(decoded, Write(Record(5, PlayerGamePlaces::City, "", "", "")));
}

TEST(OnlinePlayerStatusPayloadTest, TheReaderIgnoresThePartyBitAndUnusedBits) {
    // 0x40 is the party bit, and 0x1F sets the five low bits that no flag uses. Neither announces
    // a text, so three bytes are a whole payload and both ids stay empty.
    for (uint8_t flags : {uint8_t{0x40}, uint8_t{0x1F}}) {
        SCOPED_TRACE(static_cast<int>(flags));
        const Bytes bytes = {3, 2, flags};
        OnlinePlayerStatusData read;
        platform::BinaryReader reader(bytes);
        ASSERT_TRUE(read.Deserialize(reader, 0, 0));
        EXPECT_EQ(read.m_playerLevel, 3);
        EXPECT_EQ(read.m_gamePlace, PlayerGamePlaces::WorldMap);
        EXPECT_TRUE(read.m_currentMissionId.empty());
        EXPECT_TRUE(read.m_matchId.empty());
    }
}

// Each row breaks the payload one step later or in another way, and the expected values show how
// far the reader got. With flags 0xA0 (mission and match), "M1" is already stored when the match
// id turns out to be missing, so the record ends with the new mission.
TEST(OnlinePlayerStatusPayloadTest, AMalformedPayloadFailsAndKeepsWhatWasReadBeforeIt) {
    struct Case {
        const char* what;
        Bytes bytes;
        int level;
        PlayerGamePlaces place;
        const char* missionId;
    };
    // The record starts at level 50 in the world map on mission "Old".
    const Case cases[] = {
        {"empty", {}, 50, PlayerGamePlaces::WorldMap, "Old"},
        {"level only", {7}, 7, PlayerGamePlaces::WorldMap, "Old"},
        {"no flag byte", {7, 1}, 7, PlayerGamePlaces::City, "Old"},
        {"a place this game does not know", {7, 5, 0}, 7, PlayerGamePlaces::WorldMap, "Old"},
        {"a flagged mission id is missing",
         {7, 3, 0x80},
         7,
         PlayerGamePlaces::InWorldMapMission,
         "Old"},
        {"a mission id cut short",
         {7, 3, 0x80, 4, 'M', '1'},
         7,
         PlayerGamePlaces::InWorldMapMission,
         "Old"},
        {"a flagged match id is missing", Concat({{7, 3, 0xA0}, Text("M1")}), 7,
         PlayerGamePlaces::InWorldMapMission, "M1"},
        // No mission flagged: the mission id is cleared before the match id fails.
        {"a length that never ends",
         {7, 3, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         7,
         PlayerGamePlaces::InWorldMapMission,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for every row, since a failed read changes it and the next row expects the
        // starting values again.
        OnlinePlayerStatusData read = Record(50, PlayerGamePlaces::WorldMap, "Old", "", "OldMatch");
        platform::BinaryReader reader(c.bytes);
        // The mission id cut short promises four characters and brings two. The endless length has
        // the continuation bit set in all six bytes, so the reader must give up instead of waiting
        // for a last group.
        EXPECT_FALSE(read.Deserialize(reader, 0, 0));
        EXPECT_EQ(read.m_playerLevel, c.level);
        EXPECT_EQ(read.m_gamePlace, c.place);
        EXPECT_EQ(read.m_currentMissionId, c.missionId);
    }
}

TEST(OnlinePlayerStatusPayloadTest, ToStringNamesTheSixFields) {
    // All six fields are filled, so each label has a value to stand next to; the place is printed
    // by its name from the table, not as 3.
    EXPECT_EQ(Record(9, PlayerGamePlaces::InWorldMapMission, "M1", "g-1", "match.2").ToString(),
              "m_playerId: u-1, m_playerLevel: 9, m_gamePlace: InWorldMapMission, "
              "m_currentMissionId: M1, m_partyId: g-1, m_matchId: match.2");
}

}  // namespace
}  // namespace game
