// The quest log's exclamation mark on the HUD: shown while a discovered quest
// waits to be finished or claimed.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/IQuestManagerListener.h"

namespace game {

class QuestLogExclamationUI : public platform::Component, public IQuestManagerListener {
public:
    // Refreshes the registered mark; nothing without one.
    static void RefreshNotification();
    static QuestLogExclamationUI* Instance() { return s_instance.Get(); }

    // Shows the mark exactly when the quest manager has quests to attend.
    void Refresh();
    platform::GameObject* Exclamation() const { return m_exclamation.Get(); }
    void SetExclamation(platform::GameObject* mark) { m_exclamation.Set(mark); }

    void NewQuestDiscovered(const QuestSO* /*quest*/) override { Refresh(); }
    void QuestCompleted(const QuestSO* /*quest*/) override { Refresh(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // "m_exclamation": the mark's path below this object, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    WidgetPart<platform::GameObject> m_exclamation;
    bool m_listening = false;

    static inline platform::Ref<QuestLogExclamationUI> s_instance;
};

}  // namespace game
