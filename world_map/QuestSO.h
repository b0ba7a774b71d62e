// A quest's definition: what the quest manager discovers, counts and
// completes, what the quest banners and the quest window show, and what
// claiming it pays.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "items/shop/ShopRewardInfo.h"
#include "platform/assets/ScriptableObject.h"
#include "save/ProgressRecords.h"

namespace platform {
class JsonReader;
}

namespace game {

class GameItemSO;
class MissionUnlockDefinitionSO;

// How a quest's quantity grows.
enum class QuestTypes : int32_t {
    None = 0,
    Kill = 1,
    Craft = 2,
    Collect = 3,
    KeyLock = 4,
    LevelEvent = 5,
    Build = 6,
};

inline constexpr std::pair<std::string_view, QuestTypes> kQuestTypesNames[] = {
    {"None", QuestTypes::None},       {"Kill", QuestTypes::Kill},
    {"Craft", QuestTypes::Craft},     {"Collect", QuestTypes::Collect},
    {"KeyLock", QuestTypes::KeyLock}, {"LevelEvent", QuestTypes::LevelEvent},
    {"Build", QuestTypes::Build},
};

// A reward bundle written as { "m_chestRewardType": a ChestRewardType name,
// "m_rewards": [ { "m_inventoryItem": item key, "m_quantity": n } ] }, both
// optional; an absent field leaves an empty bundle.
void ReadRewardInfoField(platform::JsonReader& reader, std::string_view key, ShopRewardInfo& out);

class QuestSO : public platform::ScriptableObject {
public:
    // The highest QuestIds value.
    static constexpr int MAX_QUEST_ID = 38;

    ~QuestSO() override;

    // The asset's id is the QuestIds member name, "Story<N>Quest<M>", N being
    // m_storyId. Fields: "m_questId" (0..38, required), "m_storyId"
    // (required, above 0), "m_questType" (a QuestTypes name, required),
    // "m_item" (a game item key), "m_itemCategories" (ItemCategories names:
    // a Collect quest also counts items of these), "m_targetQuantity" (above
    // 0, required), "m_missionUnlockDefinition" (an unlock key: the key lock
    // a KeyLock quest counts), "m_titleKey", "m_descriptionKey", "m_reward".
    void Deserialize(platform::JsonReader& reader) override;

    // The QuestIds member name: the asset's id.
    const std::string& QuestIdName() const { return name(); }
    // M of "Story<N>Quest<M>"; -1 for a name without it.
    int QuestNumber() const;
    // The quest's QuestIds value as the analytics and preference keys write it.
    int QuestIdValue() const { return static_cast<int>(m_questId); }

    QuestIds m_questId{};
    int m_storyId = 0;
    QuestTypes m_questType = QuestTypes::None;
    // What to kill, craft, collect or build; null for none.
    const GameItemSO* m_item = nullptr;
    std::vector<ItemCategories> m_itemCategories;
    float m_targetQuantity = 1.0f;
    const MissionUnlockDefinitionSO* m_missionUnlockDefinition = nullptr;
    std::string m_titleKey;
    std::string m_descriptionKey;
    ShopRewardInfo m_reward;
};

}  // namespace game
