// Drives the shipped game headless as a player does: frames stepped until a
// condition holds, taps on the buttons of the HUD and the windows through the
// UI toolkit, the thumb on the HUD's stick, and a description of what the
// screen shows for failure messages. Play tests of whole runs (first start,
// missions, death and return) share it; none of it calls into game objects to
// skip a step.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayView.h"
#include "app/SaveShow.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/PlayerUI.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "needs/RepairableKeyLock.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/FileSave.h"
#include "save/SaveGameProvider.h"
#include "screens/InventoryLootWindow.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "screens/RepairWindow.h"
#include "screens/SurvivorInventoryWindow.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/FtueWindows.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/WorldMapConnection.h"

namespace game::play {

// The frame step of every play: the HUD's own.
inline constexpr float kStep = testing::kHudFrame;

// The seed of a play: `fixed`, or the environment's PLAY_SEED when set, so
// another seed can be tried and a failure on it replayed.
inline std::int32_t PlaySeed(std::int32_t fixed) {
    const char* chosen = std::getenv("PLAY_SEED");
    return chosen != nullptr && *chosen != '\0' ? static_cast<std::int32_t>(std::atoi(chosen))
                                                : fixed;
}

// --- Frames ---

inline void Step(int frames) {
    platform::Engine::RunFrames(frames, kStep);
}
// Steps frames until `done` holds, at most `maxFrames`; whether it held.
template <class Condition>
bool StepUntil(Condition done, int maxFrames) {
    return platform::Engine::RunUntil(done, maxFrames, kStep);
}

// --- Taps ---

// A tap on a button of the UI through the event system (pointer down and up
// on it), then two frames; the game's buttons act on the release, so a tap
// is no click for the event system. False when there is nothing shown to
// tap or the widget does not take taps now.
inline bool Tap(const platform::Component* button) {
    if (button == nullptr || !button->gameObject()->activeInHierarchy())
        return false;
    if (const auto* selectable = button->GetComponent<platform::Selectable>())
        if (!selectable->interactable())
            return false;
    platform::EventSystem::Click(button->gameObject());
    Step(2);
    return true;
}
inline bool Tap(const platform::GameObject* button) {
    return button != nullptr && Tap(button->transform());
}
// A tap on the button shown at `path` (see FindShown).
inline bool Tap(std::string_view path) {
    return Tap(FindShown(path));
}

// Typing into a text field as on the touch keyboard: a tap gives it the
// focus, the text goes in, and the keyboard's done ends the edit. False when
// the field is not shown or takes no taps now.
inline bool TypeInto(platform::InputField* field, std::string_view text) {
    if (field == nullptr || !field->gameObject()->activeInHierarchy() || !field->interactable())
        return false;
    platform::EventSystem::Click(field->gameObject());
    field->SetText(text);
    field->DeactivateInputField();
    Step(1);
    return true;
}

// The texts of the toasts on screen now, oldest first.
inline std::vector<std::string> ShownToasts() {
    std::vector<std::string> texts;
    for (platform::GameObject* root : AllRoots())
        for (const MessageTemplateUI* toast : root->GetComponentsInChildren<MessageTemplateUI>())
            if (toast->gameObject()->activeInHierarchy() && toast->Text() != nullptr)
                texts.push_back(toast->Text()->text());
    return texts;
}

// One of the HUD's touch buttons at `path` below the HUD ("Weapons/Melee
// Button", "Actions/Auto Button") held for `frames`, then let go.
inline bool PressHud(std::string_view path, int frames = 2) {
    PlayerUI* hud = Hud();
    platform::Transform* found = hud != nullptr ? hud->transform()->Find(path) : nullptr;
    auto* touch = found != nullptr ? found->GetComponent<platform::TouchButton>() : nullptr;
    if (touch == nullptr || !found->gameObject()->activeInHierarchy())
        return false;
    touch->Press(5);
    Step(frames);
    touch->Release();
    Step(1);
    return true;
}
inline bool PressContextual() {
    return PressHud("ContextualActions/Contextual Button", 2);
}

// --- The stick ---

// The thumb on the HUD's stick at (x, y) (the ground's x and z); (0, 0)
// lifts it. False without a HUD stick.
inline bool HoldStick(float x, float y) {
    const PlayerUI* hud = Hud();
    platform::GameObject* stick = hud != nullptr ? hud->MovementJoystick() : nullptr;
    auto* touch = stick != nullptr ? stick->GetComponent<platform::TouchJoystick>() : nullptr;
    if (touch == nullptr)
        return false;
    if (x == 0.0f && y == 0.0f)
        touch->Release();
    else
        touch->Touch(3, platform::Vector2(x, y));
    return true;
}

// Steers the stick toward `to()` along the walkable path (re-aimed every few
// frames as the survivor goes) until `done` holds or `maxFrames` pass, then
// lifts the thumb and lets the survivor settle. Stops within `arrive` metres
// of the point when `done` never holds. Whether `done` held.
template <class Target, class Condition>
bool WalkToward(Target to, Condition done, int maxFrames, float arrive = 0.3f) {
    if (Body() == nullptr || !HoldStick(0, 0))
        return false;
    for (int frame = 0; frame < maxFrames && !done(); frame += 5) {
        if (Body() == nullptr)
            break;
        const platform::Vector3 from = Body()->transform()->position();
        const platform::Vector3 goal = to();
        if (std::hypot(goal.x - from.x, goal.z - from.z) < arrive)
            break;
        const platform::Vector3 point = SteerPoint(from, goal);
        const float dx = point.x - from.x;
        const float dz = point.z - from.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length > 0.001f)
            HoldStick(dx / length, dz / length);
        Step(5);
    }
    HoldStick(0, 0);
    Step(2);
    return done();
}
template <class Condition>
bool WalkToward(const platform::Vector3& point, Condition done, int maxFrames,
                float arrive = 0.3f) {
    return WalkToward([point] { return point; }, done, maxFrames, arrive);
}
template <class Condition>
bool WalkToward(const platform::GameObject& target, Condition done, int maxFrames,
                float arrive = 0.3f) {
    platform::Ref<platform::GameObject> ref(const_cast<platform::GameObject*>(&target));
    return WalkToward(
        [ref, last = target.transform()->position()]() mutable {
            if (ref.Get() != nullptr)
                last = ref.Get()->transform()->position();
            return last;
        },
        done, maxFrames, arrive);
}

// --- Windows and fights ---

// The stack shown in slot `fromSlot` of one inventory view dragged onto slot
// `toSlot` of another, with the pointer's drag events.
inline void DragSlot(InventoryUI* fromView, int fromSlot, InventoryUI* toView, int toSlot) {
    ItemSlotUI* from = fromView != nullptr ? fromView->SlotView(fromSlot) : nullptr;
    ItemSlotUI* to = toView != nullptr ? toView->SlotView(toSlot) : nullptr;
    ASSERT_TRUE(from != nullptr && to != nullptr) << "the drag's slots; " << DescribeScreen();
    ASSERT_TRUE(platform::EventSystem::BeginDrag(from->gameObject())) << DescribeScreen();
    platform::EventSystem::Drag(platform::EventSystem::currentEventData().position);
    ASSERT_TRUE(platform::EventSystem::EndDrag(to->gameObject())) << DescribeScreen();
    Step(2);
}

// The HUD's menu opened by its button, once it has settled with its
// inventory entry shown.
inline void OpenHudMenu() {
    ASSERT_TRUE(Tap("Menu Dropdown/Open Button")) << "the HUD's menu; " << DescribeScreen();
    ASSERT_TRUE(StepUntil(
        [] {
            const MenuDropdownWindow* menu = Hud()->MenuDropdownWindow();
            return menu != nullptr && !menu->Hide() && !menu->IsAnimating() &&
                   FindShown("Menu/Background/Inventory") != nullptr;
        },
        100))
        << "the menu opens with its inventory entry; " << DescribeScreen();
}

// The inventory window opened through the HUD menu's inventory entry.
inline void OpenInventoryWindow() {
    OpenHudMenu();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(Tap("Menu/Background/Inventory")) << DescribeScreen();
    ASSERT_TRUE(StepUntil(
        [] {
            return OpenWindow<SurvivorInventoryWindow>(WindowTypes::SurvivalInventory) != nullptr;
        },
        300))
        << "the inventory window; " << DescribeScreen();
}

// The bag's stack `stack` dragged onto the equipment's slot `slot` as a
// player does it: the HUD menu's inventory entry, the drag in the inventory
// window, the window closed.
inline void EquipFromBag(int stack, int slot) {
    OpenInventoryWindow();
    if (::testing::Test::HasFatalFailure())
        return;
    auto* window = OpenWindow<SurvivorInventoryWindow>(WindowTypes::SurvivalInventory);
    DragSlot(window->BagUI(), stack, window->EquipmentUI(), slot);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(Tap(window->transform()->Find("Close"))) << DescribeScreen();
    ASSERT_TRUE(StepUntil([window] { return !window->IsActive(); }, 100)) << DescribeScreen();
    Step(5);
}

// Readies a healing item for fights as a player does before a mission: the
// bag's first stack that heals onto the empty secondary slot. Nothing to do
// when a healing item is on a HUD button already or the bag holds none.
inline void ReadyHealingItem() {
    if (EquipmentButtonHolding(Heals) != nullptr)
        return;
    const int stack = HealingStackInBag();
    if (stack < 0)
        return;
    // The secondary slot: the equipment's second HUD button.
    constexpr int kSecondary = 2;
    EquipFromBag(stack, kSecondary);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_NE(EquipmentButtonHolding(Heals), nullptr)
        << "the healing item is on a HUD button; " << DescribeScreen();
}

// The healing item's HUD button pressed while health is below `below` of
// its maximum and the item lasts. Its use plays an animation that a blow
// would spoil, so the survivor first steps back from `threat` (when given)
// to a few metres.
inline void HealWhenLow(const platform::Component* threat = nullptr, float below = 0.6f) {
    for (int use = 0; use < 3; ++use) {
        const PlayerDamageTarget* health = Health();
        if (health == nullptr || health->IsDead() ||
            health->GetHealth() >= below * health->GetMaxHealth())
            return;
        if (EquipmentButtonHolding(Heals) == nullptr && BagHoldsHealing()) {
            // The readied stack is used up: the next one from the bag.
            ReadyHealingItem();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EquipmentUIButton* button = EquipmentButtonHolding(Heals);
        if (button == nullptr)
            return;
        if (threat != nullptr) {
            platform::Ref<platform::GameObject> from(threat->gameObject());
            auto away = [&] {
                return from.Get() == nullptr ||
                       FlatDistance(from.Get()->transform()->position(), SurvivorAt()) > 5.0f;
            };
            if (!away()) {
                const platform::Vector3 way = SurvivorAt() - from.Get()->transform()->position();
                const platform::Vector3 dir = platform::Vector3(way.x, 0, way.z).normalized();
                HoldStick(dir.x, dir.z);
                StepUntil(away, 60);
                HoldStick(0, 0);
                Step(2);
            }
        }
        const float before = health->GetHealth();
        if (!PressHud("Weapons/" + button->gameObject()->name()))
            return;
        if (!StepUntil([&] { return Health()->IsDead() || Health()->GetHealth() > before; }, 150))
            return;
    }
}

// Walks up to the nearest living creature of kind T that `accept` takes and
// attacks it with the HUD's button at `button` (held `holdFrames`) from
// within `reach` metres until it dies, healing when health runs low and
// following it when it walks off.
template <class T, class Accept>
void KillNearest(const char* button, int holdFrames, float reach, const std::string& what,
                 Accept accept) {
    T* nearest = Nearest<T>([&](T* found) {
        return !found->IsDead() && found->gameObject()->activeInHierarchy() && accept(found) &&
               Reachable(found->transform()->position(), 1.0f);
    });
    ASSERT_NE(nearest, nullptr) << what << ": no creature to fight; " << DescribeScreen();
    platform::Ref<T> target(nearest);
    auto gone = [&] { return target.Get() == nullptr || target.Get()->IsDead(); };
    auto distance = [&] {
        return FlatDistance(target.Get()->transform()->position(), SurvivorAt());
    };
    int attacks = 0;
    int hits = 0;
    int chase = 0;
    for (int round = 0; round < 150 && !gone(); ++round) {
        ASSERT_FALSE(Health()->IsDead()) << what << ": the survivor died; " << DescribeScreen();
        HealWhenLow(target.Get());
        if (distance() > reach) {
            // One that walks off is followed: a long chase spends no rounds.
            if (distance() > reach + 1.0f && chase++ < 100)
                --round;
            WalkToward(
                *target.Get()->gameObject(), [&] { return gone() || distance() < reach - 0.2f; },
                60);
            continue;
        }
        // A nudge of the stick turns the survivor to it, then the attack.
        const platform::Vector3 way = target.Get()->transform()->position() - SurvivorAt();
        const platform::Vector3 dir = platform::Vector3(way.x, 0, way.z).normalized();
        HoldStick(dir.x, dir.z);
        Step(2);
        HoldStick(0, 0);
        const float before = target.Get()->GetHealth();
        // The contextual button stands in the attack button's place while
        // something near is offered: a step on, then try again.
        if (!PressHud(button, holdFrames)) {
            Step(5);
            continue;
        }
        Step(15);
        ++attacks;
        hits += gone() || target.Get()->GetHealth() < before ? 1 : 0;
    }
    ASSERT_TRUE(gone()) << what << ": " << hits << " hits of " << attacks << " attacks; it has "
                        << target.Get()->GetHealth() << " of " << target.Get()->GetMaxHealth()
                        << " at " << distance() << " m; " << DescribeScreen();
    Step(20);
}

// The contextual button on what it offers, the loot window that opens and
// its take-all button, then the window closed.
inline void TakeAllFromOfferedLoot(const std::string& what) {
    ASSERT_TRUE(PressContextual()) << what << ": the contextual button";
    ASSERT_TRUE(StepUntil(
        [] { return OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories) != nullptr; },
        300))
        << what << ": the loot window opens; " << DescribeScreen();
    auto* loot = OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories);
    ASSERT_TRUE(Tap(loot->TakeAllButton())) << what << ": take all; " << DescribeScreen();
    if (loot->IsActive()) {
        platform::Transform* close = loot->transform()->Find("Close");
        ASSERT_TRUE(Tap(close != nullptr ? close->gameObject() : nullptr))
            << what << ": the loot window's close button; " << DescribeScreen();
    }
    ASSERT_TRUE(StepUntil([loot] { return !loot->IsActive(); }, 50))
        << what << ": the loot window closes; " << DescribeScreen();
    Step(5);
}

// The city is loaded and its own start-up is over.
inline void ArriveInCity(const char* when) {
    ASSERT_TRUE(
        StepUntil([] { return Arrived("City") && CityInitBootstrap::Active() != nullptr; }, 3000))
        << "city " << when << ": " << DescribeScreen();
}

// The first start into the tutorial level, then its script played through
// as a player plays it (the intro's controls, the chest's loot, the closing
// window, the bridge's key lock repaired with the bag's materials) to the
// world map, which goes on to the city.
inline void PlayTutorial() {
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([] { return Arrived("FTUE Level"); }, 3000))
        << "first start: " << DescribeScreen();
    ASSERT_FALSE(Player()->IsFtueCompleted());

    // The intro dialog, then the controls chosen and shown.
    ASSERT_TRUE(StepUntil(
        [] {
            return OpenWindow<FtueSelectControlsWindow>(WindowTypes::FtueSelectControls) != nullptr;
        },
        1500))
        << "tutorial: the controls window opens; " << DescribeScreen();
    ASSERT_TRUE(
        Tap(OpenWindow<FtueSelectControlsWindow>(WindowTypes::FtueSelectControls)->SimpleButton()))
        << "tutorial: the simple controls button; " << DescribeScreen();
    ASSERT_TRUE(StepUntil(
        [] {
            return OpenWindow<FtueDisplayControlsWindow>(WindowTypes::FtueDisplayControls) !=
                   nullptr;
        },
        60))
        << "tutorial: the controls are shown; " << DescribeScreen();
    ASSERT_TRUE(Tap(
        OpenWindow<FtueDisplayControlsWindow>(WindowTypes::FtueDisplayControls)->CloseButton()));

    // The walk to the chest and its loot.
    platform::GameObject* chest = platform::GameObject::Find("Tutorial Chest Point");
    ASSERT_NE(chest, nullptr) << "tutorial: " << DescribeScreen();
    ASSERT_TRUE(WalkToward(
        *chest, [] { return Offered<LootableInventory>(); }, 1500))
        << "tutorial: the chest is offered; " << DescribeScreen();
    TakeAllFromOfferedLoot("tutorial chest");
    if (::testing::Test::HasFatalFailure())
        return;

    // The bridge's dialog, then the closing window.
    ASSERT_TRUE(StepUntil(
        [] { return OpenWindow<FtueFinalWindow>(WindowTypes::FtueFinalWindow) != nullptr; }, 1500))
        << "tutorial: the closing window; " << DescribeScreen();
    ASSERT_TRUE(Tap(OpenWindow<FtueFinalWindow>(WindowTypes::FtueFinalWindow)->CloseButton()));

    // The bridge's key lock: its repair window, the bag's materials, the
    // repair button.
    platform::GameObject* bridge = platform::GameObject::Find("Bridge Key Lock");
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(WalkToward(
        *bridge, [] { return Offered<RepairableKeyLock>(); }, 3000))
        << "tutorial: the key lock is offered; " << DescribeScreen();
    ASSERT_TRUE(PressContextual());
    ASSERT_TRUE(StepUntil(
        [] { return OpenWindow<RepairWindow>(WindowTypes::RepairWindow) != nullptr; }, 300))
        << "tutorial: the repair window; " << DescribeScreen();
    auto* repair = OpenWindow<RepairWindow>(WindowTypes::RepairWindow);
    Step(2);
    const std::vector<RepairWindow::CostRow> costs = repair->Costs();
    Inventory* bag = Body()->GetBag();
    for (size_t row = 0; row < costs.size(); ++row)
        for (int i = 0; i < bag->SlotCount(); ++i)
            if (bag->GetSlot(i)->InventoryItem() == costs[row].item) {
                // The bag's stack dragged onto the cost's slot.
                DragSlot(repair->BagUI(), i, repair->CostsUI(), static_cast<int>(row));
                if (::testing::Test::HasFatalFailure())
                    return;
                break;
            }
    ASSERT_TRUE(Tap(repair->RepairButton())) << "tutorial: the repair button; " << DescribeScreen();
    ASSERT_TRUE(Player()->IsFirstFtueSceneCompleted())
        << "tutorial: the bridge is repaired; " << DescribeScreen();

    // The tutorial level ends on the world map, which goes on to the city.
    ASSERT_TRUE(StepUntil([] { return Arrived("World Map"); }, 1500))
        << "tutorial: the world map; " << DescribeScreen();
    ArriveInCity("after the tutorial");
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_TRUE(Player()->IsFtueCompleted());
}

// The city's first-visit prompt to allow notifications, answered "Cancel".
inline void AnswerTheNotificationsPrompt() {
    ASSERT_TRUE(StepUntil([] { return OpenWindow(WindowTypes::DualOption) != nullptr; }, 300))
        << "city: the notifications prompt; " << DescribeScreen();
    ASSERT_TRUE(Tap("Cancel")) << "city: the prompt's cancel; " << DescribeScreen();
}

// A developer start into "City": the tutorial counted as done in the cached
// game configuration, the splash, the city with its notifications prompt
// answered, then the survivor and the HUD up.
inline void StartInCity() {
    platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ArriveInCity("after the start");
    if (::testing::Test::HasFatalFailure())
        return;
    AnswerTheNotificationsPrompt();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(StepUntil([] { return Body() != nullptr && Hud() != nullptr; }, 300))
        << DescribeScreen();
}

// The survivor walks into the scene's exit until the world map is loaded.
inline void WalkOutToTheWorldMap(const std::string& from) {
    SceneConnectionManager* connections = SceneConnectionManager::Instance();
    ASSERT_TRUE(connections != nullptr && !connections->Connections().empty())
        << from << ": no exit; " << DescribeScreen();
    WorldMapConnection* exit = connections->Connections().front().Get();
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(WalkToward(
        *exit->gameObject(), [&from] { return ActiveScene() != from; }, 4000))
        << from << ": walking into the exit leaves; " << DescribeScreen();
    ASSERT_TRUE(StepUntil([] { return Arrived("World Map"); }, 1500))
        << "the world map after " << from << ": " << DescribeScreen();
}

// The mission's level is loaded and built, with the survivor and the HUD.
inline bool MissionLevelBuilt(const std::string& missionId) {
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    return Arrived(missionId) && level != nullptr && level->HasFinished() && Body() != nullptr &&
           Hud() != nullptr;
}

// On the world map, a tap on the mission's marker and on its window's travel
// button.
inline void TapTravelOnTheWorldMap(const std::string& missionId) {
    const std::string marker = missionId + " Marker/Button";
    ASSERT_TRUE(StepUntil([&marker] { return FindShown(marker) != nullptr; }, 100))
        << "world map: the marker " << marker << "; " << DescribeScreen();
    ASSERT_TRUE(Tap(marker)) << "world map: " << DescribeScreen();
    auto* info = OpenWindow<MissionInfoWindow>(WindowTypes::CampaignInfo);
    ASSERT_NE(info, nullptr) << "world map: the mission's window; " << DescribeScreen();
    ASSERT_TRUE(info->Mission() != nullptr && info->Mission()->m_missionId == missionId);
    ASSERT_TRUE(Tap(info->TravelButton())) << "world map: the travel button; " << DescribeScreen();
}

// On the world map, the travel to the mission, until its level is built.
inline void TravelFromWorldMapTo(const std::string& missionId) {
    TapTravelOnTheWorldMap(missionId);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(StepUntil([&missionId] { return MissionLevelBuilt(missionId); }, 3000))
        << "mission: the level is built; " << DescribeScreen();
}

// From the city on foot out to the world map, then to the mission.
inline void TravelFromCityTo(const std::string& missionId) {
    // The city settles first: the survivor stands at its place.
    Step(50);
    WalkOutToTheWorldMap("City");
    if (::testing::Test::HasFatalFailure())
        return;
    TravelFromWorldMapTo(missionId);
}

// --- What the play left ---

// The save on disk as `survivor save show` prints it; null when it does not
// read. The shipped scene's provider writes it compressed, the online one
// (a run with a server) plain.
inline nlohmann::json ShownSave(FileSaveModes mode = FileSaveModes::Compressed) {
    const std::string path =
        FileSave::GetCompleteAndUniquePath(SaveGameProvider::SAVE_GAME, mode, false, false);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(survivor::ShowSave(path, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

// The error lines of the log, one per line, indented; empty when none.
inline std::string LoggedErrors(const platform::LogCapture& log) {
    std::string errors;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.type == platform::LogType::Error)
            errors += "\n  " + entry.message;
    return errors;
}

// --- The fixture ---

// A fresh engine on the shipped content and a fresh data folder, the
// device's own player added as the runner adds it; played on a phone, so
// the HUD's stick and buttons are the input.
class ShippedGameTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartFresh(Root() / "data");
    }
    void TearDown() override {
        EndGame();
        EngineTest::TearDown();
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
        platform::Application::SetPersistentDataPath({});
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }

    static std::filesystem::path Assets() { return SURVIVOR_ASSETS_DIR; }

    // Points the platform at the shipped content and at `data`, created
    // empty; called on a fresh engine (Engine::Reset has cleared what a
    // previous game left in class-wide state).
    static void StartFresh(const std::filesystem::path& data) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        platform::Application::SetDataPath(Assets());
        platform::Application::SetPersistentDataPath(data);
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        platform::SceneManager::SetScenesFolder(Assets() / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(Assets() / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(Assets() / "definitions");
        platform::AnimatorController::SetFolder(Assets() / "controllers");
        platform::RemoteConfig::LoadPublishedValues(Assets() / "config" / "RemoteConfig.json");
        platform::LayerSettings::Load(Assets() / "config" / "Layers.json");
        platform::Input::AddPlayer(0);
    }
    // Ends the game as an app quits; the engine's reset clears what it left
    // in class-wide state, and StartFresh then begins another.
    static void EndGame() {
        platform::Engine::Quit();
        platform::Engine::Reset();
    }
};

}  // namespace game::play
