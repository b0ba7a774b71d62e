/*
 * Turns a squad member's status into a compact binary payload and back, and tells from a record
 * whether its player is in a mission or in another match. The payload names no fields, so writer
 * and reader must keep the same order: level, place, flags, then the flagged ids, mission before
 * match. The reader stores each field once it is valid, so a payload that fails midway leaves a
 * partly updated record.
 */
#include "online/OnlinePlayerStatusData.h"

#include "platform/core/Format.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/io/BinaryStream.h"

namespace game {

namespace {

// Empty for a value missing from the table; ToString then prints nothing after the place's label.
std::string_view StatusPlaceName(PlayerGamePlaces place) {
    for (const auto& [name, value] : kPlayerGamePlacesNames) {
        if (value == place)
            return name;
    }
    return {};
}

// Goes by the name table, so a new place becomes readable once it is listed there.
bool StatusPlaceKnown(uint8_t place) {
    for (const auto& entry : kPlayerGamePlacesNames) {
        if (static_cast<int32_t>(entry.second) == place)
            return true;
    }
    return false;
}

}  // namespace

bool OnlinePlayerStatusData::InMatch(const platform::Match* activeMatch) const {
    if (m_matchId.empty())
        return false;
    return activeMatch == nullptr || activeMatch->matchId != m_matchId;
}

bool OnlinePlayerStatusData::InMission() const {
    return m_gamePlace == PlayerGamePlaces::InWorldMapMission && !m_currentMissionId.empty();
}

void OnlinePlayerStatusData::Serialize(platform::BinaryWriter& writer) const {
    // Only the low eight bits go out: 300 is sent as 44, which a reader cannot tell from a real
    // 44.
    writer.Write(static_cast<uint8_t>(m_playerLevel & 0xFF));
    writer.Write(static_cast<uint8_t>(m_gamePlace));
    uint8_t flags = 0;
    if (!m_currentMissionId.empty())
        flags |= HAS_MISSION_FLAG;
    if (!m_partyId.empty())
        flags |= HAS_PARTY_FLAG;
    if (!m_matchId.empty())
        flags |= HAS_MATCH_FLAG;
    writer.Write(flags);
    if (!m_currentMissionId.empty())
        writer.Write(std::string_view(m_currentMissionId));
    if (!m_matchId.empty())
        writer.Write(std::string_view(m_matchId));
}

bool OnlinePlayerStatusData::Deserialize(platform::BinaryReader& reader, int /*version*/,
                                         int /*subVersion*/) {
    const uint8_t level = reader.ReadByte();
    if (!reader.Ok())
        return false;
    m_playerLevel = level;
    const uint8_t place = reader.ReadByte();
    if (!reader.Ok())
        return false;
    // A place this game does not know is a malformed status, not a new one
    // to show as something else.
    if (!StatusPlaceKnown(place)) {
        // The byte itself was read without trouble, so the reader has to be failed by hand.
        reader.Fail();
        return false;
    }
    m_gamePlace = static_cast<PlayerGamePlaces>(place);
    const uint8_t flags = reader.ReadByte();
    if (!reader.Ok())
        return false;
    if ((flags & HAS_MISSION_FLAG) != 0) {
        // Read into a local first, so that a text cut short leaves the old id untouched.
        std::string missionId = reader.ReadString();
        if (!reader.Ok())
            return false;
        m_currentMissionId = std::move(missionId);
    } else {
        // No flag means no mission now, so an id from an earlier status must go.
        m_currentMissionId.clear();
    }
    if ((flags & HAS_MATCH_FLAG) != 0) {
        std::string matchId = reader.ReadString();
        if (!reader.Ok())
            return false;
        m_matchId = std::move(matchId);
    } else {
        m_matchId.clear();
    }
    return true;
}

std::string OnlinePlayerStatusData::ToString() const {
    return platform::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}",
                            "m_playerId", m_playerId, "m_playerLevel", m_playerLevel, "m_gamePlace",
                            StatusPlaceName(m_gamePlace), "m_currentMissionId", m_currentMissionId,
                            "m_partyId", m_partyId, "m_matchId", m_matchId);
}

}  // namespace game
