#include "world_map/QuestManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "items/definitions/GameItemSO.h"
#include "items/tasks/TaskManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/GeneralDialogManager.h"
#include "world_map/IQuestManagerListener.h"
#include "world_map/QuestSO.h"
#include "world_map/RepairKeyLockDefinitionSO.h"
#include "world_map/StorySO.h"

namespace game {

REGISTER_COMPONENT(QuestManager);

namespace {

bool ByStoryId(const StorySO* a, const StorySO* b) {
    return a->m_storyId < b->m_storyId;
}

// The quest as the reward's analytics source names it: story id and quest
// number joined by "_".
std::string RewardSource(const QuestSO& quest) {
    return std::to_string(quest.m_storyId) + "_" + std::to_string(quest.QuestNumber());
}

// Whole units of a target written as a float ("3" is 3).
int WholeTarget(const QuestSO& quest) {
    return static_cast<int>(std::ceil(quest.m_targetQuantity));
}

}  // namespace

void QuestManager::Initialize() {
    if (m_stories.empty()) {
        std::vector<const StorySO*> stories =
            platform::AssetDatabase::LoadAll<StorySO>(STORIES_KIND);
        SetStories(std::move(stories));
    }
    if (!m_subscribedToTasks) {
        if (TaskManager* tasks = TaskManager::Instance()) {
            tasks->AddListener(this);
            m_subscribedToTasks = true;
        }
    }
    m_isInitialized = true;
}

bool QuestManager::AddListener(IQuestManagerListener* listener) {
    if (listener == nullptr ||
        std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return false;
    m_listeners.push_back(listener);
    return true;
}

bool QuestManager::RemoveListener(IQuestManagerListener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

PlayerQuestsData* QuestManager::Data() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? &player->PlayerQuestData() : nullptr;
}

QuestData* QuestManager::FindRecord(PlayerQuestsData& data, QuestIds id) {
    for (QuestData& record : data.Quests())
        if (record.QuestId() == id)
            return &record;
    return nullptr;
}

const QuestData* QuestManager::Record(const QuestSO* quest) const {
    PlayerQuestsData* data = Data();
    if (quest == nullptr || data == nullptr)
        return nullptr;
    return FindRecord(*data, quest->m_questId);
}

template <class Match>
void QuestManager::AddProgress(QuestTypes type, int quantity, Match&& matches) {
    PlayerQuestsData* data = Data();
    if (data == nullptr || quantity <= 0)
        return;
    for (const StorySO* story : m_stories) {
        for (const QuestSO* quest : story->m_quests) {
            if (quest->m_questType != type || !matches(*quest))
                continue;
            if (QuestData* record = FindRecord(*data, quest->m_questId))
                AddQuantity(*quest, *record, quantity);
        }
    }
}

void QuestManager::AddQuantity(const QuestSO& quest, QuestData& record, int quantity) {
    const int target = WholeTarget(quest);
    if (record.IsRewardClaimed() || record.Quantity() >= target)
        return;
    // Kept at the target: the record's bytes stay small, and the quest
    // completes exactly once.
    record.SetQuantity(std::min(target, record.Quantity() + quantity));
    platform::PlayerPrefs::SetInt(TOOLTIP_QUEST_KEY, 1);
    MarkChanged();
    if (record.Quantity() < target)
        return;
    MerkaAnalyticsUtils::SendCompleteQuestAnalytics(quest.m_questId, quest.QuestIdName(),
                                                    quest.m_storyId);
    const std::vector<IQuestManagerListener*> listeners = m_listeners;
    for (IQuestManagerListener* listener : listeners)
        listener->QuestCompleted(&quest);
}

void QuestManager::EnemyKilled(const GameItemSO* itemDefinition) {
    if (itemDefinition == nullptr)
        return;
    AddProgress(QuestTypes::Kill, 1, [itemDefinition](const QuestSO& quest) {
        if (quest.m_item == itemDefinition)
            return true;
        return std::find(quest.m_itemCategories.begin(), quest.m_itemCategories.end(),
                         itemDefinition->Category()) != quest.m_itemCategories.end();
    });
}

void QuestManager::ItemCollected(const GameItemSO* item, int quantity) {
    if (item == nullptr)
        return;
    // The item's own quests first, then those of its category: a quest that
    // names both counts the collection once.
    AddProgress(QuestTypes::Collect, quantity,
                [item](const QuestSO& quest) { return quest.m_item == item; });
    AddProgress(QuestTypes::Collect, quantity, [item](const QuestSO& quest) {
        return quest.m_item != item &&
               std::find(quest.m_itemCategories.begin(), quest.m_itemCategories.end(),
                         item->Category()) != quest.m_itemCategories.end();
    });
}

void QuestManager::KeyLockCompleted(const RepairKeyLockDefinitionSO* definition) {
    if (definition == nullptr)
        return;
    AddProgress(QuestTypes::KeyLock, 1, [definition](const QuestSO& quest) {
        return quest.m_missionUnlockDefinition == definition;
    });
}

void QuestManager::TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) {
    if (task == nullptr || isNew || newStatus != TaskStatus::Completed)
        return;
    QuestTypes type = QuestTypes::None;
    switch (task->type) {
        case TaskTypes::CraftingBench:
        case TaskTypes::CraftingPlayer:
        case TaskTypes::Melting:
            type = QuestTypes::Craft;
            break;
        case TaskTypes::Construction:
            type = QuestTypes::Build;
            break;
        default:
            return;
    }
    const ItemIds target = task->targetId;
    AddProgress(type, std::max(1, task->targetQuantity), [target](const QuestSO& quest) {
        return quest.m_item != nullptr && quest.m_item->Id() == target;
    });
}

void QuestManager::DiscoverQuest(const QuestSO* quest, const DialogSO* dialog) {
    if (quest == nullptr || IsQuestDiscovered(quest))
        return;
    if (dialog != nullptr) {
        GeneralDialogManager* dialogs = GeneralDialogManager::Instance();
        if (dialogs != nullptr && dialogs->ActiveDialog(dialog, {quest}))
            return;
    }
    DiscoverNow(*quest);
}

void QuestManager::DiscoverNow(const QuestSO& quest) {
    PlayerQuestsData* data = Data();
    if (data == nullptr) {
        platform::Debug::LogError("[ERROR] Can't discover the quest " + quest.QuestIdName() +
                                  " without a main local player.");
        return;
    }
    if (FindRecord(*data, quest.m_questId) != nullptr)
        return;
    bool storyKnown = false;
    for (const QuestData& record : data->Quests()) {
        const QuestSO* known = FindQuest(record.QuestId());
        storyKnown = storyKnown || (known != nullptr && known->m_storyId == quest.m_storyId);
    }
    data->Quests().emplace_back(quest.m_questId);
    if (!storyKnown)
        MerkaAnalyticsUtils::SendUnlockStoryAnalytics(quest.m_storyId);
    MerkaAnalyticsUtils::SendUnlockQuestAnalytics(quest.m_questId, quest.QuestIdName(),
                                                  quest.m_storyId);
    platform::PlayerPrefs::SetInt(TOOLTIP_QUEST_KEY, 1);
    MarkChanged();
    const std::vector<IQuestManagerListener*> listeners = m_listeners;
    for (IQuestManagerListener* listener : listeners)
        listener->NewQuestDiscovered(&quest);
    // What the quest asks for may stand already: a key lock repaired before
    // the quest came, a building the city has. Only a repair or a
    // construction after discovery would count, and neither can happen
    // again, so the quest counts as done at once rather than never.
    if (AlreadyDone(quest))
        if (QuestData* record = FindRecord(*data, quest.m_questId))
            AddQuantity(quest, *record, WholeTarget(quest));
}

bool QuestManager::AlreadyDone(const QuestSO& quest) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return false;
    switch (quest.m_questType) {
        case QuestTypes::KeyLock: {
            const MissionUnlockDefinitionSO* unlock = quest.m_missionUnlockDefinition;
            const int node = unlock != nullptr ? unlock->UnlockNodeIndex() : -1;
            return node >= 0 && player->UserUnlockData().PlayerHasUnlockInLevel(
                                    node, unlock->m_missionUnlockType);
        }
        case QuestTypes::Build:
            return quest.m_item != nullptr && player->CityData().HasBuilding(quest.m_item->Id());
        default:
            return false;
    }
}

bool QuestManager::IsQuestDiscovered(const QuestSO* quest) const {
    return Record(quest) != nullptr;
}

int QuestManager::GetQuestQuantity(const QuestSO* quest) const {
    const QuestData* record = Record(quest);
    return record != nullptr ? record->Quantity() : 0;
}

bool QuestManager::IsQuestCompleted(const QuestSO* quest) const {
    const QuestData* record = Record(quest);
    return record != nullptr &&
           (record->IsRewardClaimed() || record->Quantity() >= WholeTarget(*quest));
}

bool QuestManager::IsQuestRewardClaimed(const QuestSO* quest) const {
    const QuestData* record = Record(quest);
    return record != nullptr && record->IsRewardClaimed();
}

bool QuestManager::ClaimQuestReward(const QuestSO* quest) {
    PlayerQuestsData* data = Data();
    QuestData* record =
        quest != nullptr && data != nullptr ? FindRecord(*data, quest->m_questId) : nullptr;
    if (record == nullptr || record->IsRewardClaimed() || record->Quantity() < WholeTarget(*quest))
        return false;
    // Marked before paying: whatever the payment triggers cannot claim twice.
    record->SetIsRewardClaimed(true);
    quest->m_reward.ApplyRewards(RewardSource(*quest), "");
    MerkaAnalyticsUtils::SendCollectQuestAnalytics(quest->m_questId, quest->QuestIdName(),
                                                   quest->m_storyId);
    const StorySO* story = FindStory(quest->m_storyId);
    if (story != nullptr && IsStoryCompleted(story)) {
        const StoryIds storyId = static_cast<StoryIds>(story->m_storyId);
        auto& completed = data->CompletedStories();
        if (std::find(completed.begin(), completed.end(), storyId) == completed.end()) {
            completed.push_back(storyId);
            MerkaAnalyticsUtils::SendCompleteStoryAnalytics(story->m_storyId);
            story->m_reward.ApplyRewards("", std::to_string(story->m_storyId));
            MerkaAnalyticsUtils::SendCollectStoryAnalytics(story->m_storyId);
        }
    }
    MarkChanged();
    AdsManager::LogInterstitialReady();
    if (const QuestSO* next = NextQuest(quest))
        DiscoverQuest(next, nullptr);
    return true;
}

float QuestManager::GetStoryProgress(const StorySO* story) const {
    if (story == nullptr || story->m_quests.empty())
        return 0.0f;
    size_t claimed = 0;
    for (const QuestSO* quest : story->m_quests)
        claimed += IsQuestRewardClaimed(quest) ? 1 : 0;
    return static_cast<float>(claimed) / static_cast<float>(story->m_quests.size());
}

bool QuestManager::IsStoryCompleted(const StorySO* story) const {
    return story != nullptr && !story->m_quests.empty() && GetStoryProgress(story) >= 1.0f;
}

bool QuestManager::HasQuestsToAttend() const {
    const PlayerQuestsData* data = Data();
    if (data == nullptr)
        return false;
    return std::any_of(data->Quests().begin(), data->Quests().end(),
                       [](const QuestData& record) { return !record.IsRewardClaimed(); });
}

void QuestManager::SetStories(std::vector<const StorySO*> stories) {
    std::erase(stories, nullptr);
    std::stable_sort(stories.begin(), stories.end(), ByStoryId);
    m_stories = std::move(stories);
}

const StorySO* QuestManager::FindStory(int storyId) const {
    for (const StorySO* story : m_stories)
        if (story->m_storyId == storyId)
            return story;
    return nullptr;
}

const QuestSO* QuestManager::FindQuest(QuestIds questId) const {
    for (const StorySO* story : m_stories)
        for (const QuestSO* quest : story->m_quests)
            if (quest->m_questId == questId)
                return quest;
    return nullptr;
}

const QuestSO* QuestManager::NextQuest(const QuestSO* quest) const {
    if (quest == nullptr)
        return nullptr;
    for (size_t s = 0; s < m_stories.size(); ++s) {
        const auto& quests = m_stories[s]->m_quests;
        const auto it = std::find(quests.begin(), quests.end(), quest);
        if (it == quests.end())
            continue;
        if (it + 1 != quests.end())
            return *(it + 1);
        for (size_t n = s + 1; n < m_stories.size(); ++n)
            if (!m_stories[n]->m_quests.empty())
                return m_stories[n]->m_quests.front();
        return nullptr;
    }
    return nullptr;
}

void QuestManager::MarkChanged() {
    platform::PlayerPrefs::Save();
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SetAnythingChanged(true);
}

void QuestManager::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    reader.Optional("m_stories", keys);
    std::vector<const StorySO*> stories;
    for (const std::string& key : keys) {
        const StorySO* story = platform::AssetDatabase::Load<StorySO>(key, &reader.Errors());
        if (story == nullptr)
            reader.Error("m_stories", "no story " + key);
        else
            stories.push_back(story);
    }
    SetStories(std::move(stories));
}

void QuestManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void QuestManager::OnDestroy() {
    if (m_subscribedToTasks) {
        if (TaskManager* tasks = TaskManager::Instance())
            tasks->RemoveListener(this);
        m_subscribedToTasks = false;
    }
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
