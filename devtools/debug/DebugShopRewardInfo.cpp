/*
 * Grants a reward bundle read from JSON: applying copies its chest type, chest color and rewards
 * into a temporary bundle and grants that one, leaving the stored bundle as it was read.
 */
#include "devtools/debug/DebugShopRewardInfo.h"

#include "world_map/QuestSO.h"

namespace game {

REGISTER_ASSET(DebugShopRewardInfo);

void DebugShopRewardInfo::Apply() const {
    const ShopRewardInfo bundle(m_shopRewardInfo.ChestRewardType(),
                                m_shopRewardInfo.ChestRewardColor(), m_shopRewardInfo.Rewards());
    bundle.ApplyRewards("", "");
}

void DebugShopRewardInfo::Deserialize(platform::JsonReader& reader) {
    ReadRewardInfoField(reader, "m_shopRewardInfo", m_shopRewardInfo);
}

}  // namespace game
