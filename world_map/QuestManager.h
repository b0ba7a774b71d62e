// The player's quests: which are discovered, how far each has come, which are
// claimed, the stories they belong to, and who hears of discoveries and
// completions. Progress lives in the main local player's PlayerQuestsData,
// so it is saved with the player.
#pragma once

#include <vector>

#include "items/tasks/ITaskListener.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "save/ProgressRecords.h"

namespace game {

class DialogSO;
class GameItemSO;
class IQuestManagerListener;
class QuestSO;
class RepairKeyLockDefinitionSO;
class StorySO;
enum class QuestTypes : int32_t;

class QuestManager : public platform::Component, public ITaskListener {
public:
    // The stored preference that shows the quest entry's badge in the menu.
    static constexpr const char* TOOLTIP_QUEST_KEY = "TooltipQuest";
    // The folder of the story and quest definitions.
    static constexpr const char* STORIES_KIND = "quests";

    // The registered manager, or null.
    static QuestManager* Instance() { return s_instance.Get(); }

    // Subscribes to the task manager (crafts and constructions count from its
    // completions) and marks the manager initialised; without stories of its
    // own it takes every StorySO of the "quests" folder, by story id.
    void Initialize();
    bool IsInitialized() const { return m_isInitialized; }

    // False when the listener is null or already listening.
    bool AddListener(IQuestManagerListener* listener);
    // False when the listener was not listening.
    bool RemoveListener(IQuestManagerListener* listener);

    // Adds 1 to the discovered Kill quests of that enemy (its item, then its
    // category).
    void EnemyKilled(const GameItemSO* itemDefinition);
    // Adds the quantity to discovered Collect quests whose item matches, then
    // to those whose item categories include the item's category.
    void ItemCollected(const GameItemSO* item, int quantity);
    // Adds 1 to the discovered KeyLock quests of that definition.
    void KeyLockCompleted(const RepairKeyLockDefinitionSO* definition);

    // Discovers the quest; with a dialog, the full-screen dialog plays first
    // and the quest is discovered when it ends (at once when no dialog can
    // start). A quest already known is left as it is.
    void DiscoverQuest(const QuestSO* quest, const DialogSO* dialog);
    bool IsQuestDiscovered(const QuestSO* quest) const;
    // The player's progress count of a discovered quest, 0 when undiscovered.
    int GetQuestQuantity(const QuestSO* quest) const;
    // Discovered with its quantity at its target.
    bool IsQuestCompleted(const QuestSO* quest) const;
    bool IsQuestRewardClaimed(const QuestSO* quest) const;
    // Pays a completed quest's reward once and discovers the next quest
    // (DiscoverNextQuest); the story is completed and paid once all its
    // quests are claimed. False when the quest is not completed or was
    // claimed already.
    bool ClaimQuestReward(const QuestSO* quest);
    // The claimed share of the story's quests, 0..1.
    float GetStoryProgress(const StorySO* story) const;
    bool IsStoryCompleted(const StorySO* story) const;
    // Quests discovered and not claimed: what the quest log's mark shows.
    bool HasQuestsToAttend() const;

    // The stories, by story id, each with its quests in order.
    const std::vector<const StorySO*>& Stories() const { return m_stories; }
    void SetStories(std::vector<const StorySO*> stories);
    const StorySO* FindStory(int storyId) const;
    const QuestSO* FindQuest(QuestIds questId) const;
    // The quest discovered after `quest` is claimed: the next quest of its
    // story, or after its story's last one the first quest of the next story;
    // null after the last story.
    const QuestSO* NextQuest(const QuestSO* quest) const;

    // ITaskListener: a completed crafting task counts for Craft quests, a
    // completed construction for Build quests, by the task's target item.
    void TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) override;
    void TaskNewQuantityCompleted(const TaskDataPtr& /*task*/) override {}

    // "m_stories": story keys, optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    // The main local player's record; null without one.
    static PlayerQuestsData* Data();
    static QuestData* FindRecord(PlayerQuestsData& data, QuestIds id);
    const QuestData* Record(const QuestSO* quest) const;
    // Adds to every discovered, unfinished quest of that type that `matches`.
    template <class Match>
    void AddProgress(QuestTypes type, int quantity, Match&& matches);
    void AddQuantity(const QuestSO& quest, QuestData& record, int quantity);
    void DiscoverNow(const QuestSO& quest);
    // The key lock a KeyLock quest names is repaired, or the city has the
    // building a Build quest names.
    static bool AlreadyDone(const QuestSO& quest);
    void MarkChanged();

    std::vector<const StorySO*> m_stories;
    // Not owned: each listener removes itself before it goes away.
    std::vector<IQuestManagerListener*> m_listeners;
    bool m_isInitialized = false;
    bool m_subscribedToTasks = false;

    static inline platform::Ref<QuestManager> s_instance;
};

}  // namespace game
