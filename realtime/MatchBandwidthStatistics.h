// Counters of one realtime match's traffic, in total and by op code, for the
// developer overlay and the logs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/time/Time.h"

namespace game {

struct BandwidthStatistics {
    int m_sent = 0;
    int m_sentBytes = 0;
    int m_received = 0;
    int m_receivedBytes = 0;
    // Unscaled seconds when counting began.
    double m_matchStart = 0.0;

    int TotalBytes() const { return m_sentBytes + m_receivedBytes; }
    int MessageCount() const { return m_sent + m_received; }
    double MinsElapsed(double now = platform::Time::unscaledTimeAsDouble()) const {
        return (now - m_matchStart) / 60.0;
    }
    // Zero before any time has passed.
    double KbPerMin(double now = platform::Time::unscaledTimeAsDouble()) const;
    // "Count: {0}, Sent: {1} KB, Received: {2} KB"
    std::string ToString() const;
};

class MatchBandwidthStatistics {
public:
    MatchBandwidthStatistics() { m_dict.reserve(10); }

    void Init(const std::string& matchId, double now = platform::Time::unscaledTimeAsDouble());
    void MessageIn(int64_t opCode, int byteCount);
    void MessageOut(int64_t opCode, int byteCount);
    // A zero entry with the totals' start when the op code has none.
    BandwidthStatistics GetStatsForOpCode(int64_t opCode) const;

    const std::string& MatchId() const { return m_matchId; }
    const BandwidthStatistics& Stats() const { return m_stats; }
    // By op code, in the order the op codes were first counted.
    const std::vector<std::pair<int64_t, BandwidthStatistics>>& Dict() const { return m_dict; }

    // The totals, the rate and a line per op code.
    std::string ToString(double now = platform::Time::unscaledTimeAsDouble()) const;

private:
    BandwidthStatistics& Entry(int64_t opCode);

    std::string m_matchId;
    BandwidthStatistics m_stats;
    std::vector<std::pair<int64_t, BandwidthStatistics>> m_dict;
};

}  // namespace game
