// A level object that belongs to a quest (a survivor to talk to, a crate to
// search): it leaves the level once its quest is finished, or while the
// quest still waits to be discovered when it needs the discovery.
#pragma once

#include "platform/object/Component.h"

namespace game {

class QuestSO;

class QuestLevelObject : public platform::Component {
public:
    // Whether the object stays. One that goes unregisters its contextual
    // action source from the manager, switches itself off and asks the
    // mini map to clean up its markers on the next frame.
    bool Initialize();

    const QuestSO* Quest() const { return m_quest; }
    void SetQuest(const QuestSO* quest) { m_quest = quest; }
    bool NeedDiscovery() const { return m_needDiscovery; }
    void SetNeedDiscovery(bool value) { m_needDiscovery = value; }
    bool DisableWhenFinished() const { return m_disableWhenFinished; }
    void SetDisableWhenFinished(bool value) { m_disableWhenFinished = value; }

    void Start() override;
    // "m_quest" (a quest key, required), "m_needDiscovery" (default true),
    // "m_disableWhenFinished" (default true).
    void Deserialize(platform::JsonReader& reader) override;

private:
    const QuestSO* m_quest = nullptr;
    bool m_needDiscovery = true;
    bool m_disableWhenFinished = true;
};

}  // namespace game
