// The session-managed match messages: the client tick that batches entity
// registrations, removals, changes and data requests, and the messages that
// go out at once (texts, game packets, the player record, full-state
// requests, termination, going to the background), with the match's traffic
// counters.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"
#include "realtime/MatchEntityDataJson.h"

namespace game {

namespace {

constexpr const char* NEGATIVE_OP_CODE_ERROR =
    "[ERROR] Negative op codes are reserved for internally managed message types";
// A health change smaller than this is not sent.
constexpr float MIN_SENT_DELTA_HEALTH = 0.0001f;

// The span only points into the text and copies nothing, so the string must outlive the send. In a
// call such as MatchMessageBytes(" ") the temporary string lives until the end of the full
// expression, which is long enough for SendToMatch to run but not for storing the span.
std::span<const uint8_t> MatchMessageBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

int64_t MessageOpCode(RTOpCodes opCode) {
    return static_cast<int64_t>(opCode);
}

}  // namespace

// Every message in this code leaves through here. It returns false without sending when the state
// is not InMatch or no match is held.
bool NakamaSessionManager::SendToMatch(int64_t opCode, std::span<const uint8_t> payload) {
    if (m_rtState != RTState::InMatch || !m_match)
        return false;
    // A sender that has been set takes the message in place of the socket, and its result is
    // returned as is. Because this comes before the socket check, such a sender works with no
    // socket at all.
    if (m_matchSender)
        return m_matchSender(opCode, payload);
    if (!m_socket)
        return false;
    return m_socket->SendMatchData(m_match->matchId, opCode, payload);
}

void NakamaSessionManager::RegisterMatchEntity(const MatchEntityData* entity) {
    if (entity == nullptr)
        return;
    // The pointer is stored beside the entity's data for identity only: UnregisterMatchEntity
    // compares it, while the tick writes the second member.
    m_tickRegister.emplace_back(entity, *entity);
    // A removal followed by a registration in one tick cancels the removal.
    auto removal = std::find(m_tickUnregister.begin(), m_tickUnregister.end(), entity->id);
    // The cancelling matters because MultiplayerTick sends registrations before removals. Were the
    // old removal of id 5 left queued, it would go out after the new registration of id 5.
    if (removal != m_tickUnregister.end())
        m_tickUnregister.erase(removal);
}

void NakamaSessionManager::UnregisterMatchEntity(const MatchEntityData* entity) {
    if (entity == nullptr)
        return;
    // Only the id is queued, so the tick does not need the entity to exist any more when it writes
    // the removal.
    m_tickUnregister.push_back(entity->id);
    // A registration followed by a removal in one tick sends the removal only.
    auto registration =
        std::find_if(m_tickRegister.begin(), m_tickRegister.end(),
                     [entity](const auto& queued) { return queued.first == entity; });
    // The match is by address, not by id: a registration queued through another object with the
    // same id stays in the queue.
    if (registration != m_tickRegister.end())
        m_tickRegister.erase(registration);
}

void NakamaSessionManager::ModifyMatchEntity(const MatchEntityDelta& delta) {
    m_tickDelta.Queue(delta);
}

void NakamaSessionManager::RequestMatchEntityData(int serverId, const std::string& localId) {
    // A server id of -1 and an empty local id both mean "not known". One of the two is enough to
    // queue a request.
    if (serverId == -1 && localId.empty()) {
        platform::Debug::LogError(
            "[ERROR] Can't request match entity data from server without serverId and localId");
        return;
    }
    // A queued request for the same entity is replaced; only an id that is
    // known names the entity, so requests by different local ids without a
    // server id all go out.
    auto sameEntity = [serverId, &localId](const EntityDataRequest& request) {
        return (serverId != -1 && request.serverId == serverId) ||
               (!localId.empty() && request.localId == localId);
    };
    auto first = std::find_if(m_tickDataRequest.begin(), m_tickDataRequest.end(), sameEntity);
    if (first == m_tickDataRequest.end()) {
        m_tickDataRequest.emplace_back(serverId, localId);
        return;
    }
    *first = EntityDataRequest(serverId, localId);
    // One request can match several queued ones. With (7, "") and (-1, "a") queued, a request for
    // (7, "a") matches both: the first is overwritten in place and the second is erased. The
    // search starts after first because the entry just written matches itself and would be removed
    // too.
    m_tickDataRequest.erase(std::remove_if(first + 1, m_tickDataRequest.end(), sameEntity),
                            m_tickDataRequest.end());
}

// Drops whatever is queued without sending it. The traffic counters and the time of the next tick
// are left alone.
void NakamaSessionManager::ResetMultiplayerTicks() {
    m_tickRegister.clear();
    m_tickUnregister.clear();
    m_tickDelta.clear();
    m_tickDataRequest.clear();
}

// Builds one JSON array in m_tickText, leaving out the fields a change does not set. A change with
// target 5, source 3 and nothing else becomes [{"id":5,"src":3}]; with source -1 it is just
// [{"id":5}].
void NakamaSessionManager::WriteTickDeltas() {
    m_tickText.clear();
    m_tickText += '[';
    bool first = true;
    for (const MatchEntityDelta& delta : m_tickDelta.Deltas()) {
        if (!first)
            m_tickText += ',';
        first = false;
        m_tickText += "{\"id\":";
        AppendJsonNumber(m_tickText, delta.m_target);
        if (delta.m_source != -1) {
            m_tickText += ",\"src\":";
            AppendJsonNumber(m_tickText, delta.m_source);
        }
        if (delta.m_setState) {
            m_tickText += ",\"st\":";
            AppendJsonNumber(m_tickText, delta.m_state);
        }
        if (delta.m_setHealth) {
            m_tickText += ",\"sh\":";
            AppendJsonNumber(m_tickText, delta.m_health);
        }
        if (delta.m_setBase64) {
            m_tickText += ",\"b64\":";
            AppendJsonString(m_tickText, delta.m_base64);
        }
        if (delta.m_setTransform) {
            m_tickText += ",\"tr\":{\"x\":";
            AppendJsonNumber(m_tickText, delta.m_transform.x);
            m_tickText += ",\"y\":";
            AppendJsonNumber(m_tickText, delta.m_transform.y);
            m_tickText += ",\"z\":";
            AppendJsonNumber(m_tickText, delta.m_transform.z);
            m_tickText += ",\"w\":";
            AppendJsonNumber(m_tickText, delta.m_transform.w);
            m_tickText += '}';
        }
        // The absolute value lets both losses and gains through. A change of 0.00005 is left out,
        // but the object with its id is still written. This field is independent of "sh", so one
        // object can carry both.
        if (std::fabs(delta.m_deltaHealth) > MIN_SENT_DELTA_HEALTH) {
            m_tickText += ",\"dh\":";
            AppendJsonNumber(m_tickText, delta.m_deltaHealth);
        }
        m_tickText += '}';
    }
    m_tickText += ']';
}

void NakamaSessionManager::MultiplayerTick() {
    if (m_state == SessionState::ServerRestarting)
        return;
    const double now = UnscaledNow();
    // The next tick is scheduled before the match check, so the schedule moves on even with no
    // match, while the queues keep their entries. The lower bound of 1 prevents a division by
    // zero: a rate of 10 gives 0.1 seconds, a rate of 0 gives 1 second.
    m_nextTick = now + 1.0 / std::max(1, m_settings.m_clientTickRate);
    if (!m_match)
        return;
    // A new match id restarts the counters before anything from this tick is counted.
    if (m_matchStats.MatchId() != m_match->matchId)
        m_matchStats.Init(m_match->matchId, now);

    // The blocks below share m_tickText as their buffer, so each must finish sending and counting
    // before the next one clears it. An empty queue sends no message.
    if (!m_tickRegister.empty()) {
        m_tickText.clear();
        m_tickText += '[';
        for (size_t i = 0; i < m_tickRegister.size(); ++i) {
            if (i > 0)
                m_tickText += ',';
            AppendMatchEntityDataJson(m_tickText, m_tickRegister[i].second);
        }
        m_tickText += ']';
        SendToMatch(MessageOpCode(RTOpCodes::RegisterEntities), MatchMessageBytes(m_tickText));
        m_matchStats.MessageOut(MessageOpCode(RTOpCodes::RegisterEntities),
                                2 * static_cast<int>(m_tickText.size()));
        m_tickRegister.clear();
    }
    if (!m_tickUnregister.empty()) {
        m_tickText.clear();
        m_tickText += '[';
        for (size_t i = 0; i < m_tickUnregister.size(); ++i) {
            if (i > 0)
                m_tickText += ',';
            AppendJsonNumber(m_tickText, m_tickUnregister[i]);
        }
        m_tickText += ']';
        SendToMatch(MessageOpCode(RTOpCodes::UnregisterEntities), MatchMessageBytes(m_tickText));
        m_matchStats.MessageOut(MessageOpCode(RTOpCodes::UnregisterEntities),
                                2 * static_cast<int>(m_tickText.size()));
        m_tickUnregister.clear();
    }
    if (!m_tickDelta.empty()) {
        WriteTickDeltas();
        SendToMatch(MessageOpCode(RTOpCodes::ModifyEntities), MatchMessageBytes(m_tickText));
        m_matchStats.MessageOut(MessageOpCode(RTOpCodes::ModifyEntities),
                                static_cast<int>(m_tickText.size()));
        m_tickDelta.clear();
    }
    if (!m_tickDataRequest.empty()) {
        m_tickText.clear();
        m_tickText += '[';
        for (size_t i = 0; i < m_tickDataRequest.size(); ++i) {
            if (i > 0)
                m_tickText += ',';
            // Both keys are written even when one is unknown, so a request by local id alone goes
            // out as {"serverId":-1,"localId":"a"}.
            m_tickText += "{\"serverId\":";
            AppendJsonNumber(m_tickText, m_tickDataRequest[i].serverId);
            m_tickText += ",\"localId\":";
            AppendJsonString(m_tickText, m_tickDataRequest[i].localId);
            m_tickText += '}';
        }
        m_tickText += ']';
        SendToMatch(MessageOpCode(RTOpCodes::EntityDataRequest), MatchMessageBytes(m_tickText));
        m_matchStats.MessageOut(MessageOpCode(RTOpCodes::EntityDataRequest),
                                2 * static_cast<int>(m_tickText.size()));
        m_tickDataRequest.clear();
    }
}

int NakamaSessionManager::SendRTMessage(const std::string& text) {
    if (m_rtState != RTState::InMatch)
        return 0;
    SendToMatch(MessageOpCode(RTOpCodes::StringMessage), MatchMessageBytes(text));
    // Text is counted as two per byte, so a string of 50 bytes adds 100 to the counters and
    // returns 100. A result of 0 means an empty text or no match.
    const int size = 2 * static_cast<int>(text.size());
    m_matchStats.MessageOut(MessageOpCode(RTOpCodes::StringMessage), size);
    return size;
}

int NakamaSessionManager::SendRTBytes(std::span<const uint8_t> bytes, int64_t opCode) {
    // The op code is checked before the match state, so a negative code is logged even outside a
    // match. The methods that send RTOpCodes call SendToMatch directly and do not pass this check.
    if (opCode < 0) {
        platform::Debug::LogError(NEGATIVE_OP_CODE_ERROR);
        return 0;
    }
    if (m_rtState != RTState::InMatch)
        return 0;
    SendToMatch(opCode, bytes);
    // Raw bytes are counted once each, unlike the text messages.
    const int size = static_cast<int>(bytes.size());
    m_matchStats.MessageOut(opCode, size);
    return size;
}

int NakamaSessionManager::SendRTJson(const std::string& json, int64_t opCode) {
    if (opCode < 0) {
        platform::Debug::LogError(NEGATIVE_OP_CODE_ERROR);
        return 0;
    }
    if (m_rtState != RTState::InMatch)
        return 0;
    // The text is sent as given, without being parsed or checked as JSON.
    SendToMatch(opCode, MatchMessageBytes(json));
    const int size = 2 * static_cast<int>(json.size());
    m_matchStats.MessageOut(opCode, size);
    return size;
}

void NakamaSessionManager::TerminateMatch() {
    if (m_rtState != RTState::InMatch)
        return;
    // The op code carries the whole meaning; the payload is a single space, counted as 1. Only the
    // message is sent here: m_rtState and m_match stay as they are.
    SendToMatch(MessageOpCode(RTOpCodes::TerminateMatch), MatchMessageBytes(" "));
    m_matchStats.MessageOut(MessageOpCode(RTOpCodes::TerminateMatch), 1);
}

void NakamaSessionManager::RequestFullMatchState() {
    if (m_rtState != RTState::InMatch)
        return;
    SendToMatch(MessageOpCode(RTOpCodes::RequestFullState), MatchMessageBytes(" "));
    m_matchStats.MessageOut(MessageOpCode(RTOpCodes::RequestFullState), 1);
}

void NakamaSessionManager::PlayerGoesToBackground(const std::string& playerId) {
    if (m_rtState != RTState::InMatch)
        return;
    // The payload is the bare player id, without JSON quotes or escaping.
    SendToMatch(MessageOpCode(RTOpCodes::PlayerGoesToBackground), MatchMessageBytes(playerId));
    m_matchStats.MessageOut(MessageOpCode(RTOpCodes::PlayerGoesToBackground),
                            2 * static_cast<int>(playerId.size()));
}

}  // namespace game
