// What the quest manager tells its listeners (the HUD's banners, the menu
// badges): a quest was discovered, a quest was completed.
#pragma once

namespace game {

class QuestSO;

class IQuestManagerListener {
public:
    virtual ~IQuestManagerListener() = default;

    virtual void NewQuestDiscovered(const QuestSO* quest) = 0;
    virtual void QuestCompleted(const QuestSO* quest) = 0;
};

}  // namespace game
