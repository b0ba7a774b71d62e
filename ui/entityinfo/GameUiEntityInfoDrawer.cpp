/*
 * Decides which controller drives an entity info panel and hands that panel to it. The static show
 * and stop calls find the registered drawer and forward to Show or Stop, and Update calls Stop
 * once the shown controller has ended by itself. Show settles the contest with the current
 * controller before it finds or builds the panel for the template. Stop clears the current
 * controller and passes the best waiting one back to Show.
 */
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"

#include "core/pools/Prefabs.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/EntityInfoUi.h"

namespace game {

REGISTER_COMPONENT(GameUiEntityInfoDrawer);

void GameUiEntityInfoDrawer::Awake() {
    if (!m_instance)
        m_instance = this;
}

void GameUiEntityInfoDrawer::OnDestroy() {
    // A drawer that never became the instance must not clear it, or the static calls would no
    // longer reach the registered one.
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

void GameUiEntityInfoDrawer::ShowEntityInfo(EntityInfoController* entityInfoController) {
    if (GameUiEntityInfoDrawer* drawer = m_instance.Get())
        drawer->Show(entityInfoController);
}

void GameUiEntityInfoDrawer::ShowEntityInfoSlow(platform::GameObject* target) {
    GameUiEntityInfoDrawer* drawer = m_instance.Get();
    // Both checks come before the component lookup, so without a drawer nothing is searched and no
    // error is logged.
    if (drawer == nullptr || target == nullptr)
        return;
    EntityInfoController* controller = target->GetComponent<EntityInfoController>();
    if (controller == nullptr) {
        platform::Debug::LogError(
            "[ERROR] " + target->name() +
            " has no EntityInfoController, so its entity info can't be shown");
        return;
    }
    drawer->Show(controller);
}

void GameUiEntityInfoDrawer::StopEntityInfo(EntityInfoController* entityInfoController) {
    GameUiEntityInfoDrawer* drawer = m_instance.Get();
    // The entity object is the key passed on, so both overloads end in the same match inside Stop.
    if (drawer != nullptr && entityInfoController != nullptr)
        drawer->Stop(entityInfoController->gameObject(), true);
}

void GameUiEntityInfoDrawer::StopEntityInfo(platform::GameObject* gameObject) {
    GameUiEntityInfoDrawer* drawer = m_instance.Get();
    if (drawer != nullptr && gameObject != nullptr)
        drawer->Stop(gameObject, true);
}

EntityInfoController* GameUiEntityInfoDrawer::ActiveController() const {
    return m_activeController.Get();
}

// The slot must lie between 0 and MAX_PENDING_CONTROLLERS - 1.
EntityInfoController* GameUiEntityInfoDrawer::PendingController(int slot) const {
    return m_pendingControllers[static_cast<size_t>(slot)].Get();
}

EntityInfoUi* GameUiEntityInfoDrawer::PanelOf(const platform::GameObject* prefab) const {
    // Using find adds no entry. A null entry added here would make Show treat the template as
    // already tried and never build its panel.
    auto it = m_entityInfoUiInstances.find(prefab);
    return it != m_entityInfoUiInstances.end() ? it->second.Get() : nullptr;
}

void GameUiEntityInfoDrawer::Show(EntityInfoController* controller) {
    // Stop passes on the result of TakeBest as it is, so null here means that nobody was waiting.
    if (controller == nullptr)
        return;
    if (!controller->IsActive()) {
        platform::Debug::LogWarning(
            platform::Format("[WARNING] Entity isn't active. Showing info will be ignored {0}",
                             controller->ToString()));
        return;
    }
    if (EntityInfoController* shown = m_activeController.Get()) {
        // With priority 5 shown, a 3 is queued, another controller with 5 takes over and the old
        // one is dropped, and a 7 takes over while the 5 waits.
        if (controller->Priority() < shown->Priority()) {
            Enqueue(controller);
            return;
        }
        // Has to come before the replacement below, which would stop the shown controller only to
        // start it again.
        if (controller == shown) {
            shown->RefreshInUse();
            return;
        }
        // The old controller lets go first, because a new one with the same template is given the
        // very same panel instance below.
        shown->StopUsingEntityInfo();
        m_activeController.Reset();
        if (shown->Priority() < controller->Priority())
            Enqueue(shown);
    }
    m_activeController = controller;

    const platform::GameObject* prefab = controller->EntityInfoUiPrefab();
    auto it = m_entityInfoUiInstances.find(prefab);
    if (it == m_entityInfoUiInstances.end()) {
        EntityInfoUi* made = nullptr;
        if (platform::GameObject* copy =
                prefab != nullptr ? Prefabs::Instantiate(prefab, transform()) : nullptr) {
            made = copy->GetComponent<EntityInfoUi>();
            if (made == nullptr) {
                platform::Debug::LogError("[ERROR] Entity info template " + prefab->name() +
                                          " has no EntityInfoUi");
                platform::Object::Destroy(copy);
            }
        }
        // Stored even when made is null, so a template that yields no panel is not instantiated
        // again at each request.
        it = m_entityInfoUiInstances.emplace(prefab, made).first;
    }
    EntityInfoUi* panel = it->second.Get();
    // The next frame's check drops the controller, which is not in use.
    if (panel == nullptr)
        return;
    // A reused panel passes through here too, so its parent and position are set anew before each
    // use.
    panel->transform()->SetParent(transform(), false);
    panel->transform()->SetLocalPosition(platform::Vector3::zero());
    panel->gameObject()->SetActive(true);
    controller->StartUsingEntityInfo(panel);
}

void GameUiEntityInfoDrawer::Stop(const platform::GameObject* entity, bool useQueue) {
    EntityInfoController* shown = m_activeController.Get();
    if (shown != nullptr && shown->gameObject() == entity) {
        shown->StopUsingEntityInfo();
        // Cleared before Show runs, or the next controller would be compared with the one just
        // stopped and could go back to the queue.
        m_activeController.Reset();
        if (useQueue)
            Show(TakeBest());
        return;
    }
    for (platform::Ref<EntityInfoController>& slot : m_pendingControllers) {
        EntityInfoController* queued = slot.Get();
        if (queued != nullptr && queued->gameObject() == entity) {
            queued->StopUsingEntityInfo();
            slot.Reset();
            return;
        }
    }
}

// Fills the first free slot, so slot order stops being arrival order once an earlier slot has been
// freed. With all slots taken the controller is not stored and only the warning remains.
void GameUiEntityInfoDrawer::Enqueue(EntityInfoController* controller) {
    for (platform::Ref<EntityInfoController>& slot : m_pendingControllers) {
        if (!slot) {
            slot = controller;
            return;
        }
    }
    platform::Debug::LogWarning(platform::Format(
        "[WARNING] Maximum num of pending controllers reached: {0}", MAX_PENDING_CONTROLLERS));
}

EntityInfoController* GameUiEntityInfoDrawer::TakeBest() {
    int best = -1;
    // Inactive controllers lose their slots on the way. With priorities 4, 7 and 7 in slots 0 to
    // 2, slot 2 is picked first, slot 1 replaces it as an equal, and slot 0 is too low, so slot 1
    // wins.
    for (int i = MAX_PENDING_CONTROLLERS - 1; i >= 0; --i) {
        platform::Ref<EntityInfoController>& slot = m_pendingControllers[static_cast<size_t>(i)];
        EntityInfoController* queued = slot.Get();
        if (queued == nullptr)
            continue;
        if (!queued->IsActive()) {
            slot.Reset();
            continue;
        }
        // Walking down, an equal priority moves the pick to the lower slot.
        if (best < 0 ||
            queued->Priority() >= m_pendingControllers[static_cast<size_t>(best)]->Priority())
            best = i;
    }
    if (best < 0)
        return nullptr;
    EntityInfoController* winner = m_pendingControllers[static_cast<size_t>(best)].Get();
    // The winner leaves the queue here, otherwise it could be picked again after it has been
    // shown.
    m_pendingControllers[static_cast<size_t>(best)].Reset();
    return winner;
}

void GameUiEntityInfoDrawer::Update() {
    EntityInfoController* shown = m_activeController.Get();
    if (shown != nullptr && (!shown->IsActive() || !shown->InUse()))
        Stop(shown->gameObject(), true);
}

}  // namespace game
