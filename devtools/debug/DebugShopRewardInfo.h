// A reward bundle kept as a definition for trying the shop's rewards: applied
// to the player as a purchase's bundle would be, without a quest or a story.
#pragma once

#include "items/shop/ShopRewardInfo.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class DebugShopRewardInfo : public platform::ScriptableObject {
public:
    const ShopRewardInfo& RewardInfo() const { return m_shopRewardInfo; }
    void SetRewardInfo(const ShopRewardInfo& info) { m_shopRewardInfo = info; }

    // A new bundle of the same chest and rewards, granted to the player.
    void Apply() const;

    // "m_shopRewardInfo" as a quest's reward is written; optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ShopRewardInfo m_shopRewardInfo;
};

}  // namespace game
