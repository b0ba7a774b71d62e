#include "world_map/QuestLogExclamationUI.h"

#include "platform/scene/ComponentRegistry.h"
#include "world_map/QuestManager.h"

namespace game {

REGISTER_COMPONENT(QuestLogExclamationUI);

void QuestLogExclamationUI::RefreshNotification() {
    if (QuestLogExclamationUI* ui = s_instance.Get())
        ui->Refresh();
}

void QuestLogExclamationUI::Refresh() {
    const QuestManager* quests = QuestManager::Instance();
    if (platform::GameObject* mark = m_exclamation.Get())
        mark->SetActive(quests != nullptr && quests->HasQuestsToAttend());
}

void QuestLogExclamationUI::Awake() {
    if (!s_instance)
        s_instance = this;
    m_exclamation.Resolve(*this, "m_exclamation");
}

void QuestLogExclamationUI::Start() {
    if (QuestManager* quests = QuestManager::Instance())
        m_listening = quests->AddListener(this);
    Refresh();
}

void QuestLogExclamationUI::OnDestroy() {
    if (m_listening)
        if (QuestManager* quests = QuestManager::Instance())
            quests->RemoveListener(this);
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void QuestLogExclamationUI::Deserialize(platform::JsonReader& reader) {
    m_exclamation.Read(reader, "m_exclamation");
}

}  // namespace game
