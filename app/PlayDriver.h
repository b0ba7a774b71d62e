// Drives the shipped game headless as a player does: frames stepped until a
// condition holds, taps on the buttons of the HUD and the windows through the
// UI toolkit, the thumb on the HUD's stick, and a description of what the
// screen shows for failure messages. Play tests of whole runs (first start,
// missions, death and return) share it; none of it calls into game objects to
// skip a step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "flow/GameConfig.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/loot/LootTableSO.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/io/Application.h"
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
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/WorldMapConnection.h"

namespace game::play {

// The frame step of every play: the HUD's own.
inline constexpr float kStep = testing::kHudFrame;

// --- Frames ---

inline void Step(int frames) {
    platform::Engine::RunFrames(frames, kStep);
}
// Steps frames until `done` holds, at most `maxFrames`; whether it held.
template <class Condition>
bool StepUntil(Condition done, int maxFrames) {
    return platform::Engine::RunUntil(done, maxFrames, kStep);
}

// --- Where the game stands ---

inline std::string ActiveScene() {
    return platform::SceneManager::GetActiveScene().name();
}
inline SurvivorPlayer* Player() {
    return SurvivorPlayer::MainLocalPlayer();
}
inline Survivor* Body() {
    return Player() != nullptr ? Player()->GetSurvivor() : nullptr;
}
inline PlayerUI* Hud() {
    return PlayerUI::Instance();
}
// The scene is active, its loading is over and the main player is back.
inline bool Arrived(std::string_view scene) {
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return ActiveScene() == scene && loading != nullptr && !loading->IsRunning() &&
           Player() != nullptr;
}
// The window of a kind when it is open on screen, else null.
template <class W = Window>
W* OpenWindow(WindowTypes type) {
    W* window = WindowDirectory::GetWindowByType<W>(type);
    return window != nullptr && window->IsActive() ? window : nullptr;
}

// --- Finding what is shown ---

// Every root object of the loaded scenes, the persistent ones included.
inline std::vector<platform::GameObject*> AllRoots() {
    std::vector<platform::GameObject*> roots;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent())
        for (platform::GameObject* root : scene.GetRootGameObjects())
            roots.push_back(root);
    return roots;
}

namespace detail {
inline platform::GameObject* FindShownBelow(platform::Transform* at, std::string_view path) {
    if (platform::Transform* found = at->Find(path))
        if (found->gameObject()->activeInHierarchy())
            return found->gameObject();
    for (int i = 0; i < at->childCount(); ++i) {
        platform::Transform* child = at->GetChild(i);
        if (!child->gameObject()->activeInHierarchy())
            continue;
        if (platform::GameObject* found = FindShownBelow(child, path))
            return found;
    }
    return nullptr;
}
}  // namespace detail

// The first object shown (active in the hierarchy) at `path` ("Name" or
// "Parent/Child"), below any object of the loaded scenes; null if none.
inline platform::GameObject* FindShown(std::string_view path) {
    for (platform::GameObject* root : AllRoots()) {
        if (!root->activeInHierarchy())
            continue;
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        if (root->name() == head) {
            if (slash == std::string_view::npos)
                return root;
            if (platform::Transform* found = root->transform()->Find(path.substr(slash + 1)))
                if (found->gameObject()->activeInHierarchy())
                    return found->gameObject();
        }
        if (platform::GameObject* found = detail::FindShownBelow(root->transform(), path))
            return found;
    }
    return nullptr;
}

// What the screen shows, for failure messages: the active scene, the open
// windows and the texts on display (cut to `maxChars`).
inline std::string DescribeScreen(size_t maxChars = 1500) {
    std::string out = "scene '" + ActiveScene() + "'";
    std::string windows;
    std::string texts;
    for (platform::GameObject* root : AllRoots()) {
        for (const Window* window : root->GetComponentsInChildren<Window>())
            if (window->IsActive())
                windows +=
                    (windows.empty() ? "" : ", ") + std::string(ToString(window->WindowType()));
        for (const platform::Text* text : root->GetComponentsInChildren<platform::Text>())
            if (!text->text().empty() && text->enabled())
                texts += (texts.empty() ? "" : " | ") + text->gameObject()->name() + ": '" +
                         text->text() + "'";
    }
    out += "; windows open: " + (windows.empty() ? std::string("none") : windows);
    if (Body() != nullptr) {
        const platform::Vector3 at = Body()->transform()->position();
        out += "; survivor at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
               std::to_string(at.z) + ")";
    }
    out += "; texts: " + texts;
    if (out.size() > maxChars)
        out = out.substr(0, maxChars) + "...";
    return out;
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

// Where to steer for `to` from `from`: the next corner of the walkable path
// round walls and fences, as a player steers; straight at `to` without a
// navigation mesh or a path.
inline platform::Vector3 SteerPoint(const platform::Vector3& from, const platform::Vector3& to) {
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    std::vector<platform::Vector3> corners;
    if (mesh == nullptr || !mesh->IsBuilt() || !mesh->FindPath(from, to, corners))
        return to;
    for (const platform::Vector3& corner : corners)
        if (std::hypot(corner.x - from.x, corner.z - from.z) > 0.4f)
            return corner;
    return to;
}

// The walkable path from the survivor ends within `within` metres of `to`.
inline bool Reachable(const platform::Vector3& to, float within) {
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    std::vector<platform::Vector3> corners;
    if (Body() == nullptr || mesh == nullptr ||
        !mesh->FindPath(Body()->transform()->position(), to, corners) || corners.empty())
        return false;
    return std::hypot(corners.back().x - to.x, corners.back().z - to.z) <= within;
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

// The HUD's contextual button offers a source on an object with a T (a
// chest's LootableInventory, a key lock, a gather source, a body).
template <class T>
bool Offered() {
    const Survivor* body = Body();
    const auto* user = body != nullptr ? body->GetComponent<ContextualActionUser>() : nullptr;
    const ContextualActionSource* active =
        user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    return active != nullptr && active->gameObject()->GetComponentInParent<T>() != nullptr &&
           Hud() != nullptr && Hud()->HasContextualAction();
}

// The city's first-visit prompt to allow notifications, answered "Cancel".
inline void AnswerTheNotificationsPrompt() {
    ASSERT_TRUE(StepUntil([] { return OpenWindow(WindowTypes::DualOption) != nullptr; }, 300))
        << "city: the notifications prompt; " << DescribeScreen();
    ASSERT_TRUE(Tap("Cancel")) << "city: the prompt's cancel; " << DescribeScreen();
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

// From the city on foot out to the world map, a tap on the mission's marker
// and on its window's travel button, until the mission's level is built.
inline void TravelFromCityTo(const std::string& missionId) {
    // The city settles first: the survivor stands at its place.
    Step(50);
    WalkOutToTheWorldMap("City");
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string marker = missionId + " Marker/Button";
    ASSERT_TRUE(StepUntil([&marker] { return FindShown(marker) != nullptr; }, 100))
        << "world map: the marker " << marker << "; " << DescribeScreen();
    ASSERT_TRUE(Tap(marker)) << "world map: " << DescribeScreen();
    auto* info = OpenWindow<MissionInfoWindow>(WindowTypes::CampaignInfo);
    ASSERT_NE(info, nullptr) << "world map: the mission's window; " << DescribeScreen();
    ASSERT_TRUE(info->Mission() != nullptr && info->Mission()->m_missionId == missionId);
    ASSERT_TRUE(Tap(info->TravelButton())) << "world map: the travel button; " << DescribeScreen();
    ASSERT_TRUE(StepUntil(
        [&missionId] {
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            return Arrived(missionId) && level != nullptr && level->HasFinished() &&
                   Body() != nullptr && Hud() != nullptr;
        },
        3000))
        << "mission: the level is built; " << DescribeScreen();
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
        platform::AssetDatabase::Reset();
    }

    static std::filesystem::path Assets() { return SURVIVOR_ASSETS_DIR; }

    // Points the platform at the shipped content and at `data`, created
    // empty, with every static of a previous game cleared.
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
        platform::PlayerPrefs::ResetForTests();
        platform::Input::Reset();
        platform::EventSystem::Reset();
        PlayerInitBootstrap::ResetStatics();
        ServerEntities::ResetAll();
        // What the app's start gives the loot tables' shared state.
        LootTableSO::RunOnStart();
        platform::Input::AddPlayer(0);
    }
    // Ends the game as an app quits and clears what it left in statics;
    // StartFresh then begins another on a clean engine.
    static void EndGame() {
        platform::Engine::Quit();
        PlayerInitBootstrap::ResetStatics();
        platform::Engine::Reset();
        ServerEntities::ResetAll();
        MissionDirectory::Reset();
        GameConfig::ResetActiveGameConfig();
        platform::PlayerPrefs::ResetForTests();
        platform::Input::Reset();
        platform::EventSystem::Reset();
        platform::AssetDatabase::Reset();
    }
};

}  // namespace game::play
