// The HUD's single place for entity info panels: of the entities asking to
// show one, the highest priority is shown and up to 10 others wait; one
// panel instance per template lives under the drawer and is reused.
#pragma once

#include <array>
#include <map>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

class EntityInfoController;
class EntityInfoUi;

class GameUiEntityInfoDrawer : public platform::Component {
public:
    static constexpr int MAX_PENDING_CONTROLLERS = 10;

    // The active drawer, or null. The static operations do nothing without.
    static GameUiEntityInfoDrawer* Instance() { return m_instance.Get(); }

    // Asks to show the controller's panel: a lower priority than the shown
    // one waits in the queue; the shown controller only extends its time; a
    // higher or equal one replaces the shown one (which waits when lower,
    // and is dropped when equal). An inactive entity is refused (warning).
    static void ShowEntityInfo(EntityInfoController* entityInfoController);
    // The same for the controller on an entity object (logged without one).
    static void ShowEntityInfoSlow(platform::GameObject* target);
    // Stops the panel of the controller's entity: the shown one gives way to
    // the best queued one, a queued one leaves the queue.
    static void StopEntityInfo(EntityInfoController* entityInfoController);
    static void StopEntityInfo(platform::GameObject* gameObject);

    EntityInfoController* ActiveController() const;
    // The queue's slots in order; empty slots are null.
    EntityInfoController* PendingController(int slot) const;
    // The panel made from that template, or null before its first use.
    EntityInfoUi* PanelOf(const platform::GameObject* prefab) const;

    // The first drawer becomes the instance.
    void Awake() override;
    // Stops the shown controller once it is inactive or no longer uses its
    // panel, and shows the best queued one.
    void Update() override;
    void OnDestroy() override;

private:
    void Show(EntityInfoController* controller);
    void Stop(const platform::GameObject* entity, bool useQueue);
    void Enqueue(EntityInfoController* controller);
    EntityInfoController* TakeBest();

    std::array<platform::Ref<EntityInfoController>, MAX_PENDING_CONTROLLERS> m_pendingControllers;
    std::map<const platform::GameObject*, platform::Ref<EntityInfoUi>> m_entityInfoUiInstances;
    platform::Ref<EntityInfoController> m_activeController;

    static inline platform::Ref<GameUiEntityInfoDrawer> m_instance;
};

}  // namespace game
