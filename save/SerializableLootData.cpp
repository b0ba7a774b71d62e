#include "save/SerializableLootData.h"

#include <algorithm>

#include "platform/log/Debug.h"

namespace game {

namespace {

constexpr uint8_t kWideIds = 0x80;
// The count byte keeps its top bit for the wide flag.
constexpr size_t kMaxWrittenEntries = 127;

}  // namespace

void RecentRewardsData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint16_t>(ITEM_IDS_COUNT));
    const size_t count = std::min(m_recentRewards.size(), kMaxWrittenEntries);
    bool wide = false;
    for (size_t i = 0; i < count; ++i)
        wide = wide || static_cast<int>(m_recentRewards[i]) >= 256;
    writer.Write(static_cast<uint8_t>(count + (wide ? kWideIds : 0)));
    for (size_t i = 0; i < count; ++i) {
        // Ids are UInt16 in every other record: the high part keeps 7 bits.
        const int id = static_cast<int>(m_recentRewards[i]) & 0x7FFF;
        if (wide && id > 127) {
            writer.Write(static_cast<uint8_t>(id / 256 + 128));
            writer.Write(static_cast<uint8_t>(id % 256));
        } else {
            writer.Write(static_cast<uint8_t>(id % 256));
        }
    }
}

void RecentRewardsData::Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                                    int /*applicationSaveGameVersion*/) {
    m_itemIdsCount = reader.ReadUInt16();
    const uint8_t countByte = reader.ReadByte();
    m_recentRewards.clear();
    const bool wide = (countByte & kWideIds) != 0;
    const int count = countByte % 128;
    for (int i = 0; i < count && reader.Ok(); ++i) {
        const uint8_t b = reader.ReadByte();
        int id = b;
        if (wide && b >= 128)
            id = (b - 128) * 256 + reader.ReadByte();
        if (reader.Ok() && static_cast<int>(m_recentRewards.size()) < MAX_RECENT_REWARDS)
            m_recentRewards.push_back(static_cast<ItemIds>(id));
    }
    if (m_itemIdsCount != ITEM_IDS_COUNT) {
        m_recentRewards.clear();
        platform::Debug::Log(
            "<color=orange>The ItemIds enum has been modified.\nResetting <b>Recent "
            "Rewards</b> to prevent high drop rates!</color>");
    }
}

void HardCoinCounterData::Serialize(platform::BinaryWriter& writer) const {
    // A date before 1970 reads back as 1970-01-01, so it is written as that.
    writer.Write(std::max<int64_t>(m_resetCounter.ToUnixTimeMilliseconds(), 0));
    writer.Write(static_cast<uint16_t>(std::clamp(m_hardCoinCounter, 0, 65535)));
}

void HardCoinCounterData::Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                                      int /*applicationSaveGameVersion*/) {
    const int64_t milliseconds = reader.ReadInt64();
    // Beyond the last representable date the ticks would overflow.
    constexpr int64_t kMaxMilliseconds =
        (platform::DateTime::MaxTicks - platform::DateTime::UnixEpochTicks) /
        platform::TimeSpan::TicksPerMillisecond;
    m_resetCounter = platform::DateTime::FromUnixTimeMilliseconds(
        std::clamp<int64_t>(milliseconds, 0, kMaxMilliseconds));
    m_hardCoinCounter = reader.ReadUInt16();
}

}  // namespace game
