// The campaign of `survivor run --autoplay`, played as a player plays it:
// taps on the HUD's buttons and the windows' buttons, the thumb on the
// stick. Each scene has its routine: a mission level (the survivor's own
// automatic play first, then by hand what it leaves undone, then the way
// out), the city (out through its exit) and the world map (a mission's
// marker and its window's travel button).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayWatch.h"
#include "app/PlayView.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/PlayerUI.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualController.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/RepairableKeyLock.h"
#include "online/PartySystem.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "player/AutoplayAI.h"
#include "player/DeadBodyInitBootstrap.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "screens/InventoryLootWindow.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "screens/RepairWindow.h"
#include "screens/SurvivorInventoryWindow.h"
#include "ui/widgets/VantorButton.h"
#include "world_map/MissionConfig.h"
#include "world_map/TutorialController.h"
#include "world_map/WorldMapConnection.h"
#include "world_map/WorldMapMarker.h"

namespace survivor {

using namespace platform;
using game::AutoplayAI;
namespace play = game::play;
using autoplay::Shown;
using autoplay::TRAVEL_WAIT_SECONDS;
using autoplay::WINDOW_WAIT_SECONDS;
using game::play::FindBelow;

bool autoplay::Shown(const GameObject* object) {
    return object != nullptr && object->activeInHierarchy() &&
           CanvasGroup::GroupAlpha(object) > 0.0f && CanvasGroup::GroupsAllowInteraction(object);
}

namespace {

constexpr int TAP_POINTER_ID = 27;
constexpr int STICK_POINTER_ID = 28;
// The stick is re-aimed at the next corner of the way this often.
constexpr int STEER_FRAMES = 5;
// A walk that gets no nearer by half a metre in this long is stuck; one
// that takes longer than the limit is given up.
constexpr float STUCK_SECONDS = 4.0f;
constexpr float WALK_LIMIT_SECONDS = 120.0f;
// Close enough to the place the tutorial asks for.
constexpr float REACH_MARGIN = 0.5f;
// Below this share of its health the survivor, walking by hand, heals with
// the item a HUD button holds, at most this often.
constexpr float HAND_HEAL_BELOW = 0.5f;
constexpr float HAND_HEAL_SECONDS = 3.0f;
// The survivor's own way out of a level may take this long before the
// driver walks out by hand.
constexpr float AI_LEAVE_SECONDS = 25.0f;
// A fight of the survivor's own play that brings no kill for this long is
// left behind.
constexpr float FIGHT_LIMIT_SECONDS = 40.0f;
// The way out by hand is tried this many times in one visit.
constexpr int MAX_LEAVE_ATTEMPTS = 6;
// The equipment's secondary slot, the only one automatic play heals from:
// the second of the HUD's equipment buttons.
constexpr int SECONDARY_EQUIPMENT_SLOT = 2;
// The equipment's main weapon slot, the first of the HUD's equipment
// buttons: the weapon in the survivor's hand.
constexpr int MAIN_EQUIPMENT_SLOT = 1;

// The loot level of the ranged weapon the slot holds when the survivor's own
// play may fight with it; -1 for anything else. The game rates an item by its
// loot level. A reload costs nothing (the weapon's user always has the
// ammunition for one), so every ranged weapon carried can be loaded.
int AutoplayRangedWeaponLevel(const game::InventorySlot* slot) {
    const auto* weapon = slot != nullptr && !slot->IsEmpty()
                             ? dynamic_cast<const game::RangeWeaponSO*>(slot->InventoryItem())
                             : nullptr;
    return weapon != nullptr && weapon->CanBeUsedByAutoplay() ? weapon->LootLevel() : -1;
}

// The HUD's touch button at `path`, when a finger could press it now.
TouchButton* HudButton(std::string_view path) {
    game::PlayerUI* hud = play::Hud();
    Transform* found = hud != nullptr ? hud->transform()->Find(std::string(path)) : nullptr;
    TouchButton* touch = found != nullptr ? found->GetComponent<TouchButton>() : nullptr;
    if (touch == nullptr || !Shown(found->gameObject()) || !touch->Interactable())
        return nullptr;
    return touch;
}

// The tutorial's current step, or null outside it.
const game::TutorialStep* TutorialStep() {
    const game::TutorialController* tutorial = game::TutorialController::Instance();
    if (tutorial == nullptr)
        return nullptr;
    const int index = tutorial->CurrentStepIndex();
    const auto& steps = tutorial->Steps();
    return index >= 0 && index < static_cast<int>(steps.size()) ? &steps[static_cast<size_t>(index)]
                                                                : nullptr;
}

// What the key lock still misses of each cost, by item, that the bag holds.
bool BagPaysTowards(game::RepairableKeyLock& lock, const game::Inventory& bag) {
    for (const game::ItemAndQuantity& cost : lock.RepairCosts()) {
        const game::InventoryItemSO* item = cost.InventoryItem();
        if (item == nullptr)
            continue;
        const int paid = lock.GetInventory().GetItemCount(item->Id());
        if (paid < cost.Quantity() && bag.GetItemCount(item->Id()) > 0)
            return true;
    }
    return false;
}

std::string MissionId(const game::MissionConfig* config) {
    return config != nullptr ? config->m_missionId : std::string();
}

}  // namespace

// --- Hands ------------------------------------------------------------------------

void AutoplayDriver::Watch::Tap(game::VantorButton& button, std::string_view what) {
    Debug::Log(Format("Autoplay: taps {0}", what));
    EventSystem::Click(button.gameObject());
}

bool AutoplayDriver::Watch::TapShown(GameObject* button, std::string_view what) {
    if (!Shown(button))
        return false;
    if (const auto* selectable = button->GetComponent<Selectable>();
        selectable != nullptr && !selectable->interactable())
        return false;
    Debug::Log(Format("Autoplay: taps {0}", what));
    EventSystem::Click(button);
    return true;
}

bool AutoplayDriver::Watch::PressHudButton(TouchButton* button) {
    if (button == nullptr)
        return false;
    LiftStick();
    button->Press(TAP_POINTER_ID);
    pressed = button;
    return true;
}

// The stick is read in the camera's frame, as the player sees the screen.
bool AutoplayDriver::Watch::HoldStick(const Vector3& towards) {
    game::PlayerUI* hud = play::Hud();
    GameObject* object = hud != nullptr ? hud->MovementJoystick() : nullptr;
    TouchJoystick* joystick = object != nullptr ? object->GetComponent<TouchJoystick>() : nullptr;
    if (joystick == nullptr || !Shown(object)) {
        LiftStick();
        return false;
    }
    const Vector3 direction = Vector3(towards.x, 0.0f, towards.z).normalized();
    Vector2 value(direction.x, direction.z);
    if (const Camera* camera = Camera::main()) {
        const Transform* view = camera->transform();
        const Vector3 right = Vector3(view->right().x, 0.0f, view->right().z).normalized();
        const Vector3 ahead = Vector3(view->forward().x, 0.0f, view->forward().z).normalized();
        value = Vector2(Vector3::Dot(direction, right), Vector3::Dot(direction, ahead));
    }
    joystick->Touch(STICK_POINTER_ID, value);
    stick = joystick;
    return true;
}

void AutoplayDriver::Watch::LiftStick() {
    if (TouchJoystick* joystick = stick.Get())
        joystick->Release();
    stick.Reset();
}

bool AutoplayDriver::Watch::AutoButtonShown() const {
    const game::PlayerUI* hud = play::Hud();
    if (hud == nullptr || !hud->HasMainPlayer() || !hud->gameObject()->activeInHierarchy())
        return false;
    GameObject* button = hud->AutoButton();
    const TouchButton* touch = button != nullptr ? button->GetComponent<TouchButton>() : nullptr;
    return touch != nullptr && Shown(button) && touch->Interactable();
}

bool AutoplayDriver::Watch::AutoplayRuns() const {
    const AutoplayAI* ai = autoplay.Get();
    return ai != nullptr && ai->IsPlaying();
}

bool AutoplayDriver::Watch::TapAutoButton(std::string_view why) {
    if (!AutoButtonShown())
        return false;
    GameObject* button = play::Hud()->AutoButton();
    PressHudButton(button->GetComponent<TouchButton>());
    ++summary.autoButtonTaps;
    ++levelTaps;
    aiWantsToLeave = false;
    aiStoppedAtExit = false;
    leavingSince = -1.0f;
    Debug::Log(Format("Autoplay: taps the auto button {0}", why));
    MarkProgress();
    return true;
}

bool AutoplayDriver::Watch::Dragged(game::InventoryUI* from, int fromSlot, game::InventoryUI* to,
                                    int toSlot) {
    game::ItemSlotUI* source = from != nullptr ? from->SlotView(fromSlot) : nullptr;
    game::ItemSlotUI* drop = to != nullptr ? to->SlotView(toSlot) : nullptr;
    if (source == nullptr || drop == nullptr || !EventSystem::BeginDrag(source->gameObject()))
        return false;
    EventSystem::Drag(EventSystem::currentEventData().position);
    return EventSystem::EndDrag(drop->gameObject());
}

// --- What the campaign looks at ---------------------------------------------------

bool AutoplayDriver::Watch::EnemyEngaged() const {
    const AutoplayAI* ai = autoplay.Get();
    const game::VisualController* vision = game::VisualController::Instance();
    if (ai == nullptr || vision == nullptr)
        return false;
    for (const auto& target : vision->VisualTargets()) {
        Component* component = target.Get();
        const game::NPCBrain* brain =
            component != nullptr ? component->GetComponent<game::NPCBrain>() : nullptr;
        if (ai->IsEngaged(brain))
            return true;
    }
    return false;
}

bool AutoplayDriver::Watch::IsGivenUp(const std::string& name) const {
    return std::find(givenUp.begin(), givenUp.end(), name) != givenUp.end();
}

void AutoplayDriver::Watch::GiveUp(const std::string& name, std::string_view why) {
    if (name.empty() || IsGivenUp(name))
        return;
    givenUp.push_back(name);
    Debug::Log(Format("Autoplay: gives up on {0} in this visit ({1})", name, why));
}

// What the survivor's own play leaves undone here: the body of an earlier
// life that still holds its items, then a key lock the bag can pay towards
// (the tutorial's own first).
AutoplayDriver::Watch::Goal AutoplayDriver::Watch::NextGoal() const {
    Goal goal;
    const game::Survivor* body = play::Body();
    const game::Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    if (bag == nullptr)
        return goal;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (game::DeadBodyInitBootstrap* dead :
             root->GetComponentsInChildren<game::DeadBodyInitBootstrap>()) {
            if (dead->HasFinished() && !dead->IsEmpty() &&
                dead->gameObject()->activeInHierarchy() && !IsGivenUp(dead->gameObject()->name()))
                return Goal{GoalKind::DeadBody, dead->gameObject(), dead->gameObject()->name()};
        }
    }
    std::string tutorialLock;
    if (const game::TutorialStep* step = TutorialStep();
        step != nullptr && step->m_type == game::TutorialStepTypes::RepairKeyLock)
        tutorialLock = step->m_target;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (game::RepairableKeyLock* lock :
             root->GetComponentsInChildren<game::RepairableKeyLock>()) {
            const std::string& name = lock->gameObject()->name();
            if (lock->IsRepaired() || !lock->gameObject()->activeInHierarchy() || IsGivenUp(name) ||
                !BagPaysTowards(*lock, *bag))
                continue;
            if (goal.kind == GoalKind::None || name == tutorialLock)
                goal = Goal{GoalKind::KeyLock, lock->gameObject(), name};
        }
    }
    return goal;
}

// The mission to travel to from the world map: where the body of an earlier
// life waits, else a mission never entered (the newest unlocked, the highest
// node first), else the one entered least in this run, deaths counting
// double, the highest node on ties. Only missions whose marker shows.
const game::MissionConfig* AutoplayDriver::Watch::ChooseMission(std::string& why) const {
    game::SurvivorPlayer* current = player.Get();
    if (current == nullptr)
        return nullptr;
    std::vector<const game::MissionConfig*> reachable;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (game::WorldMapMissionMarker* marker :
             root->GetComponentsInChildren<game::WorldMapMissionMarker>())
            if (marker->Mission() != nullptr && marker->Button() != nullptr &&
                Shown(marker->Button()->gameObject()) && !IsGivenUp(MissionId(marker->Mission())))
                reachable.push_back(marker->Mission());
    std::sort(reachable.begin(), reachable.end(), [](const auto* a, const auto* b) {
        return a->m_worldMapNodeIndex > b->m_worldMapNodeIndex;
    });
    // A squad member playing a mission in a match: the trip there joins it.
    if (game::Party party; game::PartySystem::GetActiveParty(party)) {
        std::vector<platform::GroupUser> members;
        for (const game::MissionConfig* mission : reachable)
            if (game::SurvivorUtils::GetPartyMembersInMission(mission, &party, true, members) > 0) {
                const platform::ApiUser& user = members.front().user;
                why = "squad member " + (user.displayName.empty() ? user.id : user.displayName) +
                      " plays it";
                return mission;
            }
    }
    for (const game::MissionConfig* mission : reachable)
        if (current->PlayerDeadBodyData().ThereIsDeadBodyInMission(mission->m_missionId)) {
            why = "the body of the last life lies there";
            return mission;
        }
    const auto& records = current->UserMissions().Missions();
    for (const game::MissionConfig* mission : reachable) {
        const bool entered =
            entries.count(mission->m_missionId) != 0 ||
            std::any_of(records.begin(), records.end(), [&](const auto& record) {
                return record != nullptr && record->MissionId() == mission->m_missionId;
            });
        if (!entered) {
            why = "never played";
            return mission;
        }
    }
    const auto count = [](const std::map<std::string, int>& of, const std::string& id) {
        const auto found = of.find(id);
        return found != of.end() ? found->second : 0;
    };
    const game::MissionConfig* best = nullptr;
    int bestScore = 0;
    for (const game::MissionConfig* mission : reachable) {
        const int score =
            count(entries, mission->m_missionId) + count(deathsIn, mission->m_missionId);
        if (best == nullptr || score < bestScore) {
            best = mission;
            bestScore = score;
        }
    }
    if (best != nullptr)
        why = Format("entered {0} times in this run", count(entries, best->m_missionId));
    return best;
}

// --- Walking by hand ----------------------------------------------------------------

bool AutoplayDriver::Watch::WalkArrived(const GameObject& to, float radius, Until until) const {
    const game::Survivor* body = play::Body();
    if (body == nullptr)
        return false;
    if (until == Until::Near)
        return play::FlatDistance(body->transform()->position(), to.transform()->position()) <=
               radius;
    const auto* user = body->GetComponent<game::ContextualActionUser>();
    const game::ContextualActionSource* active =
        user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    if (active == nullptr || play::Hud() == nullptr || !play::Hud()->HasContextualAction())
        return false;
    const GameObject* offered = active->gameObject();
    switch (until) {
        case Until::KeyLockOffered: {
            const auto* lock = offered->GetComponentInParent<game::RepairableKeyLock>();
            return lock != nullptr && lock->gameObject() == &to;
        }
        case Until::BodyOffered: {
            const auto* dead = offered->GetComponentInParent<game::DeadBodyInitBootstrap>();
            return dead != nullptr && dead->gameObject() == &to;
        }
        default:
            return true;
    }
}

// A player walking past trouble heals with the item on a HUD button once
// health runs low.
void AutoplayDriver::Watch::HealByHand() {
    const game::PlayerDamageTarget* health = play::Health();
    if (health == nullptr || health->IsDead() ||
        health->GetHealth() >= HAND_HEAL_BELOW * health->GetMaxHealth() ||
        Time::time() < nextHandHeal)
        return;
    game::EquipmentUIButton* button = play::EquipmentButtonHolding(play::Heals);
    TouchButton* touch = button != nullptr ? button->GetComponent<TouchButton>() : nullptr;
    if (touch == nullptr || !Shown(button->gameObject()) || !touch->Interactable())
        return;
    nextHandHeal = Time::time() + HAND_HEAL_SECONDS;
    Debug::Log("Autoplay: taps the healing item's button");
    PressHudButton(touch);
}

// Walks with the stick along the walkable way toward `to` (re-aimed every
// few frames at the way's next corner, as a player steers round walls)
// until it has arrived (`until`), the scene changes, an enemy comes after
// the survivor, it gets no nearer for a while, or it takes too long;
// `walkEnd` says which.
platform::Routine AutoplayDriver::Watch::WalkTo(Ref<GameObject> to, float radius, Until until) {
    const int v = visit;
    const float started = Time::time();
    float bestDistance = 1.0e9f;
    float nearerAt = started;
    int frame = 0;
    for (;;) {
        if (!SameVisit(v)) {
            walkEnd = WalkEnd::SceneChanged;
            co_return;
        }
        const game::Survivor* body = play::Body();
        GameObject* goal = to.Get();
        if (body == nullptr || goal == nullptr) {
            LiftStick();
            walkEnd = WalkEnd::Stuck;
            co_return;
        }
        if (WalkArrived(*goal, radius, until)) {
            LiftStick();
            walkEnd = WalkEnd::Arrived;
            co_return;
        }
        // Before the tutorial hands over the auto button nothing could fight.
        if (!ignoreEnemies && EnemyEngaged() && AutoButtonShown()) {
            LiftStick();
            walkEnd = WalkEnd::Interrupted;
            co_return;
        }
        const Vector3 from = body->transform()->position();
        const Vector3 point = goal->transform()->position();
        const float distance = play::FlatDistance(from, point);
        if (distance < bestDistance - 0.5f) {
            bestDistance = distance;
            nearerAt = Time::time();
            if (distance < closestToTarget - 1.0f) {
                closestToTarget = distance;
                MarkProgress();
            }
        }
        if (Time::time() - nearerAt > STUCK_SECONDS) {
            LiftStick();
            walkEnd = WalkEnd::Stuck;
            co_return;
        }
        if (Time::time() - started > WALK_LIMIT_SECONDS) {
            LiftStick();
            walkEnd = WalkEnd::TimedOut;
            co_return;
        }
        HealByHand();
        if (!pressed && frame++ % STEER_FRAMES == 0) {
            const Vector3 corner = play::SteerPoint(from, point);
            const Vector3 way(corner.x - from.x, 0.0f, corner.z - from.z);
            if (way.magnitude() > 0.001f)
                HoldStick(way);
        }
        co_await NextFrame{};
    }
}

// --- Goals --------------------------------------------------------------------------

// Out of the level's way there and back through its contextual button: a
// key lock gets the bag's materials dropped on its costs and, once they are
// all paid, its repair button; a body's loot window is answered like any
// loot window (take all).
platform::Routine AutoplayDriver::Watch::DoGoal(Goal goal) {
    const int v = visit;
    target = goal.name;
    closestToTarget = 1.0e9f;
    waitingOn = "the way to " + goal.name;
    Debug::Log(Format("Autoplay: walks to {0} to {1}", goal.name,
                      goal.kind == GoalKind::KeyLock ? "repair it" : "recover its items"));
    co_await WalkTo(goal.object, 0.0f,
                    goal.kind == GoalKind::KeyLock ? Until::KeyLockOffered : Until::BodyOffered);
    target.clear();
    if (walkEnd == WalkEnd::SceneChanged || walkEnd == WalkEnd::Interrupted)
        co_return;
    if (walkEnd != WalkEnd::Arrived) {
        GiveUp(goal.name, walkEnd == WalkEnd::Stuck ? "no way there" : "too far");
        co_return;
    }
    TouchButton* contextual = HudButton("ContextualActions/Contextual Button");
    if (contextual == nullptr) {
        GiveUp(goal.name, "the contextual button is not shown");
        co_return;
    }
    Debug::Log("Autoplay: taps the contextual button at " + goal.name);
    if (goal.kind == GoalKind::KeyLock)
        expecting = game::WindowTypes::RepairWindow;
    PressHudButton(contextual);
    waitingOn = "the window of " + goal.name;
    const float asked = Time::unscaledTime();
    if (goal.kind == GoalKind::KeyLock) {
        while (SameVisit(v) && Time::unscaledTime() - asked < WINDOW_WAIT_SECONDS &&
               play::OpenWindow<game::RepairWindow>(game::WindowTypes::RepairWindow) == nullptr)
            co_await NextFrame{};
        if (play::OpenWindow<game::RepairWindow>(game::WindowTypes::RepairWindow) == nullptr) {
            expecting = game::WindowTypes::None;
            GiveUp(goal.name, "its window did not open");
            co_return;
        }
        co_await RepairInWindow();
        expecting = game::WindowTypes::None;
        co_return;
    }
    // The body's loot window opens and is answered; the goal is done once
    // it has closed again.
    bool opened = false;
    while (SameVisit(v) && Time::unscaledTime() - asked < 4.0f * WINDOW_WAIT_SECONDS) {
        const bool open = play::OpenWindow<game::InventoryLootWindow>(
                              game::WindowTypes::TwoInventories) != nullptr;
        if (opened && !open)
            co_return;
        opened = opened || open;
        co_await NextFrame{};
    }
    if (!opened)
        GiveUp(goal.name, "its loot did not open");
}

// The repair window: each cost still missing gets the bag's stack of its
// item dragged onto it; when every cost is paid the repair button, else the
// window's close button (what was paid stays with the lock).
platform::Routine AutoplayDriver::Watch::RepairInWindow() {
    co_await NextFrame{};
    game::RepairWindow* window =
        play::OpenWindow<game::RepairWindow>(game::WindowTypes::RepairWindow);
    if (window == nullptr)
        co_return;
    const std::vector<game::RepairWindow::CostRow> costs = window->Costs();
    game::Inventory* bag = window->Bag();
    for (size_t row = 0; row < costs.size() && bag != nullptr; ++row) {
        if (costs[row].paid >= costs[row].needed || costs[row].item == nullptr)
            continue;
        for (int i = 0; i < bag->SlotCount(); ++i) {
            const game::InventorySlot* slot = bag->GetSlot(i);
            if (slot == nullptr || slot->InventoryItem() != costs[row].item)
                continue;
            if (Dragged(window->BagUI(), i, window->CostsUI(), static_cast<int>(row)))
                Debug::Log(Format("Autoplay: drops {0} on the repair's cost",
                                  game::ItemIdsName(costs[row].item->Id())));
            co_await NextFrame{};
            co_await NextFrame{};
            break;
        }
    }
    if (!window->IsActive())
        co_return;
    game::IRepairable* repairable = window->Repairable();
    if (repairable != nullptr && repairable->CanBeCompleted() &&
        window->RepairButton() != nullptr) {
        Tap(*window->RepairButton(), "the repair button");
        ++summary.keyLocksRepaired;
        MarkProgress();
    } else {
        if (!TapShown(FindBelow(*window, "Close"), "the repair window's close button"))
            Debug::LogWarning("[WARNING] Autoplay: the repair window has no close button");
    }
    co_await NextFrame{};
    co_await NextFrame{};
}

// --- A mission level ----------------------------------------------------------------

// A tap on the auto button takes effect over the next frames (pressed, let
// go, read by the survivor): the driver looks again once the survivor's
// play has started or stopped as the tap asked, or after a second.
platform::Routine AutoplayDriver::Watch::Settle() {
    const bool before = AutoplayRuns();
    const float tapped = Time::unscaledTime();
    while (AutoplayRuns() == before && Time::unscaledTime() - tapped < 1.0f)
        co_await NextFrame{};
}

// The tutorial's steps that come before the auto button: walk to the place it
// names; where it waits for items, the contextual button there.
platform::Routine AutoplayDriver::Watch::TutorialByHand() {
    const game::TutorialStep* step = TutorialStep();
    if (step == nullptr)
        co_return;
    if (step->m_type == game::TutorialStepTypes::ReachPoint) {
        Ref<GameObject> place = GameObject::Find(step->m_target);
        tutorialPlace = place;
        if (!place)
            co_return;
        target = step->m_target;
        waitingOn = "the tutorial's walk to " + step->m_target;
        Debug::Log("Autoplay: walks to " + step->m_target);
        co_await WalkTo(place, std::max(step->m_radius - REACH_MARGIN, REACH_MARGIN), Until::Near);
        target.clear();
        co_return;
    }
    // CollectItem: what it waits for lies where it sent the survivor last.
    Ref<GameObject> place = tutorialPlace;
    if (!place)
        co_return;
    waitingOn = "the tutorial's items at " + place->name();
    co_await WalkTo(place, REACH_MARGIN, Until::AnythingOffered);
    if (walkEnd != WalkEnd::Arrived)
        co_return;
    TouchButton* contextual = HudButton("ContextualActions/Contextual Button");
    if (contextual == nullptr)
        co_return;
    const game::Survivor* body = play::Body();
    const auto* user = body != nullptr ? body->GetComponent<game::ContextualActionUser>() : nullptr;
    const game::ContextualActionSource* source =
        user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    if (source != nullptr && source->Type() == game::ContextualActionTypes::Loot)
        ++summary.loots;
    Debug::Log("Autoplay: taps the contextual button at " +
               (source != nullptr ? source->gameObject()->name() : place->name()));
    PressHudButton(contextual);
    // The action runs and its window is answered meanwhile.
    const float asked = Time::time();
    while (Time::time() - asked < 2.0f)
        co_await NextFrame{};
}

// The bag's first stack that the survivor's automatic play heals with; -1 if
// none.
int AutoplayDriver::Watch::HealingStackForAutoplay() const {
    AutoplayAI* ai = autoplay.Get();
    const game::Survivor* body = play::Body();
    const game::Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    if (ai == nullptr || bag == nullptr)
        return -1;
    for (int i = 0; i < bag->SlotCount(); ++i) {
        const game::InventorySlot* slot = bag->GetSlot(i);
        const game::InventoryItemSO* item =
            slot != nullptr && !slot->IsEmpty() ? slot->InventoryItem() : nullptr;
        if (item == nullptr)
            continue;
        const auto& consumables = ai->Consumables();
        if (std::any_of(consumables.begin(), consumables.end(), [item](const auto& consumable) {
                return consumable.m_type == item->Id() && consumable.m_isHealingItem;
            }))
            return i;
    }
    return -1;
}

// Something is in the equipment's secondary slot already.
bool AutoplayDriver::Watch::SecondarySlotHolds() const {
    const game::Survivor* body = play::Body();
    const game::Inventory* equipment = body != nullptr ? body->GetEquipment() : nullptr;
    if (equipment == nullptr)
        return true;
    for (int i = 0; i < equipment->SlotCount(); ++i) {
        const game::InventorySlot* slot = equipment->GetSlot(i);
        if (slot != nullptr && slot->SlotType() == AutoplayAI::SECONDARY_SLOT)
            return !slot->IsEmpty();
    }
    return true;
}

// The bag's stack of the best ranged weapon the survivor's own play fights
// with (the highest loot level, the first met on ties) when it beats what the
// main weapon slot holds; -1 otherwise.
int AutoplayDriver::Watch::RangedWeaponStackToReady() const {
    const game::Survivor* body = play::Body();
    const game::Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    const game::Inventory* equipment = body != nullptr ? body->GetEquipment() : nullptr;
    if (bag == nullptr || equipment == nullptr)
        return -1;
    int bestLevel = AutoplayRangedWeaponLevel(equipment->GetSlot(MAIN_EQUIPMENT_SLOT));
    int best = -1;
    for (int i = 0; i < bag->SlotCount(); ++i) {
        const int level = AutoplayRangedWeaponLevel(bag->GetSlot(i));
        if (level > bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    return best;
}

// Readies the best ranged weapon carried in the main weapon slot before a
// fight, as a player does: the HUD menu's inventory entry, the bag's stack
// dragged onto the main weapon slot (what it held goes to the bag), the
// window closed. Nothing to do when the slot holds a ranged weapon as good as
// any in the bag, or the menu is not shown yet.
platform::Routine AutoplayDriver::Watch::ReadyRangedWeapon() {
    const int stack = RangedWeaponStackToReady();
    if (stack < 0)
        co_return;
    co_await OpenFromMenu("Menu/Background/Inventory", game::WindowTypes::SurvivalInventory);
    auto* window =
        play::OpenWindow<game::SurvivorInventoryWindow>(game::WindowTypes::SurvivalInventory);
    if (!opened || window == nullptr)
        co_return;
    const game::Inventory* bag = play::Body() != nullptr ? play::Body()->GetBag() : nullptr;
    const game::InventorySlot* slot = bag != nullptr ? bag->GetSlot(stack) : nullptr;
    const std::string what = slot != nullptr && slot->InventoryItem() != nullptr
                                 ? slot->InventoryItem()->name()
                                 : std::string("the ranged weapon");
    if (Dragged(window->BagUI(), stack, window->EquipmentUI(), MAIN_EQUIPMENT_SLOT))
        Debug::Log("Autoplay: readies " + what + " in the main weapon slot");
    co_await NextFrame{};
    co_await CloseOwnWindow(game::WindowTypes::SurvivalInventory);
}

// Readies a healing item for fights as a player does before a mission: the
// HUD menu's inventory entry, the bag's first stack that heals dragged onto
// the empty secondary slot, the window closed. Nothing to do when the
// secondary slot holds something, the bag holds nothing automatic play heals
// with, or the menu is not shown yet.
platform::Routine AutoplayDriver::Watch::ReadyHealingItem() {
    const int stack = HealingStackForAutoplay();
    if (stack < 0 || SecondarySlotHolds())
        co_return;
    co_await OpenFromMenu("Menu/Background/Inventory", game::WindowTypes::SurvivalInventory);
    auto* window =
        play::OpenWindow<game::SurvivorInventoryWindow>(game::WindowTypes::SurvivalInventory);
    if (!opened || window == nullptr)
        co_return;
    const game::Inventory* bag = play::Body() != nullptr ? play::Body()->GetBag() : nullptr;
    const game::InventorySlot* slot = bag != nullptr ? bag->GetSlot(stack) : nullptr;
    const std::string what =
        slot != nullptr && slot->InventoryItem() != nullptr
            ? Format("{0} x{1}", slot->InventoryItem()->name(), slot->Quantity())
            : std::string("the healing item");
    if (Dragged(window->BagUI(), stack, window->EquipmentUI(), SECONDARY_EQUIPMENT_SLOT))
        Debug::Log("Autoplay: readies " + what + " in the secondary slot");
    co_await NextFrame{};
    co_await CloseOwnWindow(game::WindowTypes::SurvivalInventory);
}

platform::Routine AutoplayDriver::Watch::OpenFromMenu(const char* entry, game::WindowTypes type) {
    const int v = visit;
    opened = false;
    if (!TapShown(play::FindShown("Menu Dropdown/Open Button"), "the HUD's menu"))
        co_return;
    waitingOn = "the HUD's menu";
    float asked = Time::unscaledTime();
    GameObject* button = nullptr;
    while (SameVisit(v) && Time::unscaledTime() - asked < WINDOW_WAIT_SECONDS) {
        const game::MenuDropdownWindow* menu =
            play::Hud() != nullptr ? play::Hud()->MenuDropdownWindow() : nullptr;
        button = play::FindShown(entry);
        if (menu != nullptr && !menu->Hide() && !menu->IsAnimating() && button != nullptr)
            break;
        button = nullptr;
        co_await NextFrame{};
    }
    expecting = type;
    const std::string name = entry;
    if (!TapShown(button, "the menu's " + name.substr(name.rfind('/') + 1))) {
        expecting = game::WindowTypes::None;
        co_return;
    }
    asked = Time::unscaledTime();
    while (SameVisit(v) && Time::unscaledTime() - asked < WINDOW_WAIT_SECONDS &&
           play::OpenWindow(type) == nullptr)
        co_await NextFrame{};
    opened = play::OpenWindow(type) != nullptr;
    if (!opened)
        expecting = game::WindowTypes::None;
}

platform::Routine AutoplayDriver::Watch::CloseOwnWindow(game::WindowTypes type) {
    const int v = visit;
    if (game::Window* window = play::OpenWindow(type)) {
        TapShown(FindBelow(*window, "Close"),
                 Format("the close button of the {0} window", game::ToString(type)));
        const float asked = Time::unscaledTime();
        while (SameVisit(v) && play::OpenWindow(type) != nullptr &&
               Time::unscaledTime() - asked < WINDOW_WAIT_SECONDS)
            co_await NextFrame{};
    }
    expecting = game::WindowTypes::None;
}

// The way out of a level: first the survivor's own play, which walks to an
// exit once nothing is left; then by hand into the nearest exit not given up.
platform::Routine AutoplayDriver::Watch::LeaveLevel() {
    const int v = visit;
    ++leaveAttempts;
    if (leaveAttempts == 1 && !leaveByHand && AutoButtonShown()) {
        TapAutoButton("to play on and leave");
        co_await Settle();
        co_return;
    }
    const game::SceneConnectionManager* connections = game::SceneConnectionManager::Instance();
    const game::Survivor* body = play::Body();
    game::WorldMapConnection* exit = nullptr;
    if (connections != nullptr && body != nullptr)
        for (const auto& ref : connections->Connections()) {
            game::WorldMapConnection* connection = ref.Get();
            if (connection == nullptr || IsGivenUp(connection->gameObject()->name()) ||
                !connection->gameObject()->activeInHierarchy())
                continue;
            if (exit == nullptr || play::FlatDistance(connection->transform()->position(),
                                                      body->transform()->position()) <
                                       play::FlatDistance(exit->transform()->position(),
                                                          body->transform()->position()))
                exit = connection;
        }
    if (exit == nullptr || leaveAttempts > MAX_LEAVE_ATTEMPTS) {
        waitingOn = "a way out of the level";
        const float since = Time::time();
        while (SameVisit(v) && Time::time() - since < 5.0f)
            co_await NextFrame{};
        // The exits are tried afresh: creatures in the way move on.
        std::erase_if(givenUp, [connections](const std::string& name) {
            if (connections == nullptr)
                return false;
            return std::any_of(connections->Connections().begin(), connections->Connections().end(),
                               [&name](const auto& ref) {
                                   return ref.Get() != nullptr &&
                                          ref.Get()->gameObject()->name() == name;
                               });
        });
        leaveAttempts = 0;
        co_return;
    }
    Ref<GameObject> object = exit->gameObject();
    co_await WalkIntoExit(object);
}

// Into an exit with the stick: stepping into it starts the walk out, and the
// world map follows; an exit that takes the survivor nowhere is given up.
platform::Routine AutoplayDriver::Watch::WalkIntoExit(Ref<GameObject> exit) {
    const int v = visit;
    if (!exit)
        co_return;
    const std::string name = exit->name();
    target = name;
    closestToTarget = 1.0e9f;
    waitingOn = "the way out through " + name;
    Debug::Log("Autoplay: walks out through " + name);
    co_await WalkTo(exit, 0.3f, Until::Near);
    target.clear();
    if (walkEnd == WalkEnd::SceneChanged || walkEnd == WalkEnd::Interrupted)
        co_return;
    const float since = Time::time();
    while (SameVisit(v) && Time::time() - since < TRAVEL_WAIT_SECONDS)
        co_await NextFrame{};
    if (SameVisit(v))
        GiveUp(name, walkEnd == WalkEnd::Arrived ? "no way out there" : "no way there");
}

// A mission level (the tutorial's too): the tutorial's first steps by hand,
// then the auto button; whenever the survivor's own play would leave while
// something it leaves undone waits (a key lock, a body), the auto button
// again to take over, that done by hand, and the way out last. An enemy
// after the survivor while it walks by hand gets the auto button too.
platform::Routine AutoplayDriver::Watch::PlayLevel() {
    const int v = visit;
    // What a visit learned stays when the campaign starts over within it.
    if (stateVisit != v) {
        stateVisit = v;
        levelTaps = 0;
        leaveAttempts = 0;
        leaveByHand = false;
        ignoreEnemies = false;
        fightSince = -1.0f;
        givenUp.clear();
        aiWantsToLeave = false;
        aiStoppedAtExit = false;
    }
    const game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    const game::MissionConfig* config = level != nullptr ? level->MissionConfig() : nullptr;
    // A visit counts once, however often the campaign starts over in it.
    if (config != nullptr && config->m_missionType != game::MissionTypes::Ftue &&
        countedVisit != v) {
        countedVisit = v;
        currentMission = config->m_missionId;
        ++entries[currentMission];
        ++summary.missionsPlayed;
        Debug::Log(Format("Autoplay: plays {0} ({1})", config->m_missionId, scene));
    }
    for (;;) {
        co_await NextFrame{};
        if (!SameVisit(v) || !MissionLevelLive())
            co_return;
        if (play::Health() == nullptr || play::Health()->IsDead()) {
            waitingOn = "the end of the survivor's life";
            continue;
        }
        if (AutoplayRuns()) {
            waitingOn = "the survivor's automatic play";
            // A fight without a kill for this long (an animal that keeps its
            // distance, an enemy out of reach) is left behind, out by hand.
            if (fightSince >= 0.0f && Time::time() - fightSince > FIGHT_LIMIT_SECONDS) {
                leaveByHand = true;
                ignoreEnemies = true;
                fightSince = -1.0f;
                TapAutoButton("to leave a fight it cannot finish");
                co_await Settle();
                continue;
            }
            // Its way out takes too long (an exit it cannot step into, a
            // corner it keeps walking into): out by hand instead.
            if (leavingSince >= 0.0f && Time::time() - leavingSince > AI_LEAVE_SECONDS) {
                leaveByHand = true;
                TapAutoButton("to walk out by hand");
                co_await Settle();
                continue;
            }
            // Once it would leave, the rest is done by hand: what it leaves
            // undone, then the walk out, steered round what its own way out
            // gets stuck on.
            if (aiWantsToLeave) {
                aiWantsToLeave = false;
                const Goal goal = NextGoal();
                leaveByHand = true;
                TapAutoButton(goal.kind != GoalKind::None ? "to take over for " + goal.name
                                                          : std::string("to walk out by hand"));
                co_await Settle();
                continue;
            }
            continue;
        }
        const game::TutorialStep* step = TutorialStep();
        if (step != nullptr && !AutoButtonShown() &&
            (step->m_type == game::TutorialStepTypes::ReachPoint ||
             step->m_type == game::TutorialStepTypes::CollectItem)) {
            co_await TutorialByHand();
            continue;
        }
        if (AutoButtonShown() && ((!ignoreEnemies && EnemyEngaged()) || levelTaps == 0)) {
            if (levelTaps == 0)
                co_await ReadyTrap();
            co_await ReadyRangedWeapon();
            if (!SameVisit(v))
                co_return;
            co_await ReadyHealingItem();
            if (!SameVisit(v))
                co_return;
            TapAutoButton(levelTaps == 0 ? "to play the level" : "to fight");
            co_await Settle();
            continue;
        }
        const Goal goal = NextGoal();
        if (goal.kind != GoalKind::None) {
            co_await DoGoal(goal);
            continue;
        }
        if (step != nullptr) {
            waitingOn = "the tutorial's next step";
            continue;
        }
        co_await LeaveLevel();
    }
}

// --- The campaign -------------------------------------------------------------------

platform::Routine AutoplayDriver::Watch::Campaign() {
    for (;;) {
        co_await NextFrame{};
        if (player.Get() == nullptr) {
            waitingOn = "the game's start";
            continue;
        }
        if (MissionLevelLive()) {
            co_await PlayLevel();
            continue;
        }
        const std::string& active = SceneManager::GetActiveScene().name();
        if (active == "City" && game::CityInitBootstrap::Active() != nullptr) {
            co_await PlayCity();
            continue;
        }
        if (active == "World Map") {
            co_await PlayWorldMap();
            continue;
        }
        waitingOn = "the scene '" + active + "'";
    }
}

}  // namespace survivor
