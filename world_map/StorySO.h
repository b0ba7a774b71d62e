// A story: a chapter of quests played in order, with a reward of its own once
// every one of them was claimed.
#pragma once

#include <string>
#include <vector>

#include "items/shop/ShopRewardInfo.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class QuestSO;

class StorySO : public platform::ScriptableObject {
public:
    ~StorySO() override;

    // Fields: "m_storyId" (above 0, required), "m_quests" (quest keys in the
    // order they are discovered, each of this story, required and not
    // empty), "m_titleKey", "m_reward" (as a quest's).
    void Deserialize(platform::JsonReader& reader) override;

    int m_storyId = 0;
    std::vector<const QuestSO*> m_quests;
    std::string m_titleKey;
    ShopRewardInfo m_reward;
};

}  // namespace game
