// What a squad member shares of where it plays: its level, its place in the
// game, the mission whose level it is in and the realtime match it plays;
// one record per player id.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class BinaryReader;
class BinaryWriter;
struct Match;
}  // namespace platform

namespace game {

enum class PlayerGamePlaces : int32_t {
    None = 0,
    City = 1,
    WorldMap = 2,
    InWorldMapMission = 3,
    Traveling = 4,
};
inline constexpr std::pair<std::string_view, PlayerGamePlaces> kPlayerGamePlacesNames[] = {
    {"None", PlayerGamePlaces::None},
    {"City", PlayerGamePlaces::City},
    {"WorldMap", PlayerGamePlaces::WorldMap},
    {"InWorldMapMission", PlayerGamePlaces::InWorldMapMission},
    {"Traveling", PlayerGamePlaces::Traveling},
};
constexpr std::span<const std::pair<std::string_view, PlayerGamePlaces>> EnumNames(
    PlayerGamePlaces) {
    return kPlayerGamePlacesNames;
}

// An empty id stands for none.
//
// The status text that players publish is the standard base64 of this
// payload: level modulo 256 (one byte), place (one byte), a flag byte (0x80 a
// mission id follows, 0x40 the sender has a party id, 0x20 a match id
// follows), then the mission id and the match id as texts when flagged. The
// player id comes with the presence and the party id is never sent.
class OnlinePlayerStatusData {
public:
    static constexpr uint8_t HAS_MISSION_FLAG = 0x80;
    static constexpr uint8_t HAS_PARTY_FLAG = 0x40;
    static constexpr uint8_t HAS_MATCH_FLAG = 0x20;

    // The player's user id on the game server.
    std::string m_playerId;
    int m_playerLevel = 0;
    PlayerGamePlaces m_gamePlace = PlayerGamePlaces::None;
    // The mission whose level the player is in.
    std::string m_currentMissionId;
    // The player's squad group; set only on the local player's own record.
    std::string m_partyId;
    // The realtime match the player is in.
    std::string m_matchId;

    const std::string& PlayerId() const { return m_playerId; }
    int PlayerLevel() const { return m_playerLevel; }
    PlayerGamePlaces GamePlace() const { return m_gamePlace; }
    const std::string& CurrentMissionId() const { return m_currentMissionId; }
    const std::string& PartyId() const { return m_partyId; }
    const std::string& MatchId() const { return m_matchId; }

    // The player is in a match other than `activeMatch` (any match when that
    // is null); never without a match id.
    bool InMatch(const platform::Match* activeMatch) const;
    // In a mission's level, and the mission is known.
    bool InMission() const;

    void Serialize(platform::BinaryWriter& writer) const;
    // Reads the payload into this record; the versions are ignored (callers
    // pass 0 and 0). The player and party ids stay as they were. False, with
    // the fields read until then kept, for a payload that is too short or
    // names no known place.
    bool Deserialize(platform::BinaryReader& reader, int version, int subVersion);

    // "m_playerId: ..., m_playerLevel: ..., ..." with the six fields.
    std::string ToString() const;
};

}  // namespace game
