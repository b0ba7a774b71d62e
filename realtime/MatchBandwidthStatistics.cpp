/*
 * Counts a match's messages and bytes twice: in the running totals and in an entry for the op
 * code, which Entry finds or creates. MessageIn and MessageOut update both together, so the
 * entries add up to the totals. Init clears both for a new match, and entries copy their start
 * time from the totals, so all rates share one time base.
 */
#include "realtime/MatchBandwidthStatistics.h"

#include "platform/core/Format.h"
#include "realtime/RTPacket.h"

namespace game {

// 6144 bytes, sent and received together, over 2 minutes give 6144 / 2 / 1024 = 3.0. The guard
// covers a clock value before the start as well as division by zero.
double BandwidthStatistics::KbPerMin(double now) const {
    const double minutes = MinsElapsed(now);
    if (minutes <= 0.0)
        return 0.0;
    return TotalBytes() / minutes / 1024.0;
}

std::string BandwidthStatistics::ToString() const {
    return platform::Format("Count: {0}, Sent: {1} KB, Received: {2} KB", MessageCount(),
                            platform::ToString(m_sentBytes / 1024.0, "N1"),
                            platform::ToString(m_receivedBytes / 1024.0, "N1"));
}

void MatchBandwidthStatistics::Init(const std::string& matchId, double now) {
    m_matchId = matchId;
    m_stats = BandwidthStatistics{};
    m_stats.m_matchStart = now;
    m_dict.clear();
}

// The reference points into the vector, so a later call that adds an entry can invalidate it; use
// it before calling again.
BandwidthStatistics& MatchBandwidthStatistics::Entry(int64_t opCode) {
    for (auto& [code, stats] : m_dict) {
        if (code == opCode)
            return stats;
    }
    BandwidthStatistics fresh;
    fresh.m_matchStart = m_stats.m_matchStart;
    return m_dict.emplace_back(opCode, fresh).second;
}

void MatchBandwidthStatistics::MessageIn(int64_t opCode, int byteCount) {
    BandwidthStatistics& entry = Entry(opCode);
    ++entry.m_received;
    entry.m_receivedBytes += byteCount;
    ++m_stats.m_received;
    m_stats.m_receivedBytes += byteCount;
}

void MatchBandwidthStatistics::MessageOut(int64_t opCode, int byteCount) {
    BandwidthStatistics& entry = Entry(opCode);
    ++entry.m_sent;
    entry.m_sentBytes += byteCount;
    ++m_stats.m_sent;
    m_stats.m_sentBytes += byteCount;
}

BandwidthStatistics MatchBandwidthStatistics::GetStatsForOpCode(int64_t opCode) const {
    for (const auto& [code, stats] : m_dict) {
        if (code == opCode)
            return stats;
    }
    BandwidthStatistics fresh;
    fresh.m_matchStart = m_stats.m_matchStart;
    return fresh;
}

std::string MatchBandwidthStatistics::ToString(double now) const {
    std::string text = "[Overview]: " + m_stats.ToString() + "\n" +
                       "KB/min: " + platform::ToString(m_stats.KbPerMin(now), "F1");
    // The game:: prefix below is needed because the member ToString hides the free function.
    for (const auto& [code, stats] : m_dict)
        text +=
            "\nOpCode [" + game::ToString(static_cast<RTOpCodes>(code)) + "]: " + stats.ToString();
    text += "\n";
    return text;
}

}  // namespace game
