/*
 * Reads a story from JSON and loads its quests by key, keeping them in the written order.
 */
#include "world_map/StorySO.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "world_map/QuestSO.h"

namespace game {

REGISTER_ASSET(StorySO);

StorySO::~StorySO() = default;

void StorySO::Deserialize(platform::JsonReader& reader) {
    if (reader.Required("m_storyId", m_storyId) && m_storyId <= 0)
        reader.Error("m_storyId", "story ids start at 1");
    std::vector<std::string> questKeys;
    if (reader.Required("m_quests", questKeys) && questKeys.empty())
        reader.Error("m_quests", "a story holds at least one quest");
    // Compares with m_storyId, which must therefore be read first. A key that does not load, or a
    // quest of story 1 listed under story 2, is reported and left out, so m_quests holds no null.
    for (const std::string& key : questKeys) {
        const QuestSO* quest = platform::AssetDatabase::Load<QuestSO>(key, &reader.Errors());
        if (quest == nullptr)
            reader.Error("m_quests", "no quest " + key);
        else if (quest->m_storyId != m_storyId)
            reader.Error("m_quests", key + " belongs to story " + std::to_string(quest->m_storyId));
        else
            m_quests.push_back(quest);
    }
    reader.Optional("m_titleKey", m_titleKey);
    ReadRewardInfoField(reader, "m_reward", m_reward);
}

}  // namespace game
