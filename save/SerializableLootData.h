// The records of the loot state shared by every loot table: the recently
// awarded items (which lower the weight of items awarded often) and the
// counter of hard coins found in loot with the date it starts again.
#pragma once

#include <cstdint>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "platform/time/DateTime.h"
#include "save/ISerialize.h"

namespace game {

class RecentRewardsData : public ISerialize {
public:
    // The most entries the list keeps; more are read and dropped.
    static constexpr int MAX_RECENT_REWARDS = 100;

    const std::vector<ItemIds>& RecentRewards() const { return m_recentRewards; }
    void SetRecentRewards(std::vector<ItemIds> rewards) { m_recentRewards = std::move(rewards); }
    // The number of ItemIds members of the build that wrote the record.
    int32_t ItemIdsCount() const { return m_itemIdsCount; }

    // UInt16 number of item ids, a count byte (+128 when an id is 256 or
    // more), then each id in one byte, or in two (high part + 128 first)
    // when ids are wide and the id is above 127. Only the first 127 entries
    // fit the count byte: later ones are not written.
    void Serialize(platform::BinaryWriter& writer) const override;
    // A record of a build with another number of item ids reads as an empty
    // list, with an information log.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::vector<ItemIds> m_recentRewards;
    int32_t m_itemIdsCount = ITEM_IDS_COUNT;
};

class HardCoinCounterData : public ISerialize {
public:
    const platform::DateTime& ResetCounter() const { return m_resetCounter; }
    void SetResetCounter(const platform::DateTime& date) { m_resetCounter = date; }
    int HardCoinCounter() const { return m_hardCoinCounter; }
    void SetHardCoinCounter(int counter) { m_hardCoinCounter = counter; }

    // The reset date as Int64 milliseconds since 1970-01-01 UTC, then the
    // counter as UInt16 limited to 0..65535.
    void Serialize(platform::BinaryWriter& writer) const override;
    // A negative date reads as 1970-01-01.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    platform::DateTime m_resetCounter;
    int m_hardCoinCounter = 0;
};

}  // namespace game
