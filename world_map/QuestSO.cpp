/*
 * Reads a quest definition from JSON and checks it while reading. A broken rule is reported under
 * its field and reading goes on, so one load can collect several errors. The story id is read
 * before the name check, which builds its expected prefix from it.
 */
#include "world_map/QuestSO.h"

#include "items/definitions/GameItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/MissionUnlockDefinitionSO.h"

namespace game {

REGISTER_ASSET(QuestSO);

int QuestSO::QuestNumber() const {
    return MerkaAnalyticsUtils::ParseQuestIdFromName(name());
}

// Writes `out` only when the object is present, so a definition without a reward keeps the value
// it had.
void ReadRewardInfoField(platform::JsonReader& reader, std::string_view key, ShopRewardInfo& out) {
    reader.Object(
        key,
        [&out](platform::JsonReader& child) {
            ChestRewardType chest = ChestRewardType::Wood;
            child.OptionalEnum("m_chestRewardType", chest, EnumNames(chest));
            std::vector<ItemAndQuantity> items;
            ReadItemAndQuantityList(child, "m_rewards", items);
            std::vector<ShopReward> rewards;
            rewards.reserve(items.size());
            for (const ItemAndQuantity& entry : items) {
                const InventoryItemSO* item = entry.InventoryItem();
                InventorySlot slot(InventorySlotType::All, item, entry.Quantity(), item->Rarity(),
                                   1.0f, nullptr);
                rewards.emplace_back(slot, false);
            }
            out = ShopRewardInfo(chest, platform::Color(1.0f, 1.0f, 1.0f, 1.0f), rewards);
        },
        false);
}

QuestSO::~QuestSO() = default;

void QuestSO::Deserialize(platform::JsonReader& reader) {
    int32_t questId = -1;
    // A missing id is left to Required; the range is tested only for a value that was read, so
    // there is one error and not two.
    if (reader.Required("m_questId", questId) && (questId < 0 || questId > MAX_QUEST_ID))
        reader.Error("m_questId", "quest ids lie in 0..38");
    m_questId = static_cast<QuestIds>(questId);
    if (reader.Required("m_storyId", m_storyId) && m_storyId <= 0)
        reader.Error("m_storyId", "story ids start at 1");
    // The id names the quest in the analytics and the log: "Story<N>Quest<M>".
    const std::string expectedPrefix = "Story" + std::to_string(m_storyId) + "Quest";
    // The name has to start with the prefix. For story 1 that is "Story1Quest", which rejects
    // "Story2Quest1" and also "Story12Quest3".
    if (name().rfind(expectedPrefix, 0) != 0 || QuestNumber() < 0)
        reader.Error("", "the quest's id must read " + expectedPrefix + "<number>");
    reader.RequiredEnum("m_questType", m_questType, kQuestTypesNames);
    ReadDefinitionField(reader, "m_item", m_item, false);
    std::vector<std::string> categories;
    reader.Optional("m_itemCategories", categories);
    // Names must match exactly. An unknown one is reported and the loop goes on to the next.
    for (const std::string& categoryName : categories) {
        bool known = false;
        for (const auto& [candidate, value] : kItemCategoriesNames) {
            if (candidate == categoryName) {
                m_itemCategories.push_back(value);
                known = true;
            }
        }
        if (!known)
            reader.Error("m_itemCategories", "unknown item category " + categoryName);
    }
    // Written as a negated comparison so that NaN is rejected along with 0 and negative values.
    if (reader.Required("m_targetQuantity", m_targetQuantity) && !(m_targetQuantity > 0.0f))
        reader.Error("m_targetQuantity", "a quest's target lies above 0");
    ReadDefinitionField(reader, "m_missionUnlockDefinition", m_missionUnlockDefinition, false);
    reader.Optional("m_titleKey", m_titleKey);
    reader.Optional("m_descriptionKey", m_descriptionKey);
    ReadRewardInfoField(reader, "m_reward", m_reward);
}

}  // namespace game
