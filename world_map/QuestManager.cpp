#include "world_map/QuestManager.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(QuestManager);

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

void QuestManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void QuestManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
