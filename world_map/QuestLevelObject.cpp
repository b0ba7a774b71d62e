#include "world_map/QuestLevelObject.h"

#include "camera_hud/MiniMap.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestSO.h"

namespace game {

REGISTER_COMPONENT(QuestLevelObject);

bool QuestLevelObject::Initialize() {
    const QuestManager* quests = QuestManager::Instance();
    if (quests == nullptr || m_quest == nullptr)
        return true;
    const bool finished = quests->IsQuestCompleted(m_quest);
    const bool hidden = (finished && m_disableWhenFinished) ||
                        (m_needDiscovery && !quests->IsQuestDiscovered(m_quest));
    if (!hidden)
        return true;
    if (ContextualActionSource* source = GetComponent<ContextualActionSource>())
        if (ContextualActionManager* manager = ContextualActionManager::Instance())
            manager->UnregisterSource(source);
    gameObject()->SetActive(false);
    MiniMap::SetCleanUpNextFrame(true);
    return false;
}

void QuestLevelObject::Start() {
    Initialize();
}

void QuestLevelObject::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_quest", m_quest, true);
    reader.Optional("m_needDiscovery", m_needDiscovery);
    reader.Optional("m_disableWhenFinished", m_disableWhenFinished);
}

}  // namespace game
