// The player's quests: which are discovered, how far each has come, and who
// hears of discoveries and completions.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class IQuestManagerListener;
class RepairKeyLockDefinitionSO;

// TODO: Initialize, discovery, progress counting (EnemyKilled,
// ItemCollected, the key-lock count) and the quest records come with the
// quests themselves (world_map/); only the listener list is here so far.
class QuestManager : public platform::Component {
public:
    // The registered manager, or null.
    static QuestManager* Instance() { return s_instance.Get(); }

    // False when the listener is null or already listening.
    bool AddListener(IQuestManagerListener* listener);
    // False when the listener was not listening.
    bool RemoveListener(IQuestManagerListener* listener);
    // A key lock of that definition was repaired.
    // TODO: adding 1 to the discovered key-lock quests of the definition
    // waits for the quest records (world_map/).
    void KeyLockCompleted(const RepairKeyLockDefinitionSO* /*definition*/) {}

    void Awake() override;
    void OnDestroy() override;

private:
    // Not owned: each listener removes itself before it goes away.
    std::vector<IQuestManagerListener*> m_listeners;

    static inline platform::Ref<QuestManager> s_instance;
};

}  // namespace game
