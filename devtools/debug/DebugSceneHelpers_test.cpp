/*
 * Tests the developer helpers: scene and physics tools, volume baking, shop reward bundles, the
 * loading tester and the click-to-move testers. Each group has a fixture that builds only the
 * world it needs, from bare objects to a shop, a set of tiny scenes or a camera above a floor.
 * Most tests call a tool directly and look at the objects, while the loading and click tests feed
 * state or input and then step frames, because their results arrive during updates.
 */
#include "devtools/debug/DebugSceneHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_hud/CameraRaycast.h"
#include "devtools/debug/DebugShopRewardInfo.h"
#include "devtools/debug/LoadingTester.h"
#include "devtools/debug/PointAndClickTesters.h"
#include "devtools/trials/TestWorldMapUI.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/shop/ShopTestSupport.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/RichAI.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture3D.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SystemInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Base for the tests that need only plain objects; the loading fixture builds on it too.
class DebugSceneHelpersTest : public platform::testkit::EngineTest {
protected:
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(DebugSceneHelpersTest, ADisabledObjectSaysSo) {
    GameObject* go = GameObject::Create("Crate");
    go->AddComponent<DebugObjectDisabled>();
    platform::LogCapture log;
    // Deactivating the object disables its components, which is what makes the log line appear.
    go->SetActive(false);
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "Crate DISABLED"));
}

TEST_F(DebugSceneHelpersTest, TheSystemFactsAreOneNamedLineEachInTheFacilitysOrder) {
    std::string expected;
    for (const platform::SystemInfo::Property& property : platform::SystemInfo::Properties())
        expected += property.name + ": " + property.value + "\n";
    const std::string text = SystemInfoDebug::GetSystemInfoFormat();
    EXPECT_EQ(text, expected);
    // rfind from position 0 matches only at the very start, so this is a prefix test: it pins the
    // first property, its value and the name of the second.
    EXPECT_EQ(text.rfind("deviceType: Handheld\nsystemMemorySize: ", 0), 0u) << text;
    EXPECT_NE(text.find("\ngraphicsMultiThreaded: False\n"), std::string::npos) << text;
}

// Each object of the model loses only the first of its components of the
// kind; the others stay.
TEST_F(DebugSceneHelpersTest, ClearingPhysicsTakesTheFirstOfTheKindOnEveryObjectOfTheModel) {
    struct Case {
        const char* what;
        // A pointer to member lets one model and one table of expectations serve all three tools.
        void (ClearColliderTool::*clear)();
    };
    const Case cases[] = {
        {"colliders", &ClearColliderTool::ClearAllColliders},
        {"joints", &ClearColliderTool::ClearAllConfigurableJoints},
        {"rigid bodies", &ClearColliderTool::ClearAllRigidbodies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clearing destroys parts of the model, so each case builds a new one after a reset.
        platform::Engine::Reset();
        GameObject* model = GameObject::Create("Model");
        auto* first = model->AddComponent<platform::SphereCollider>();
        auto* second = model->AddComponent<platform::SphereCollider>();
        auto* body = model->AddComponent<platform::Rigidbody>();
        auto* hinge = model->AddComponent<platform::HingeJoint>();
        auto* character = model->AddComponent<platform::CharacterJoint>();
        GameObject* arm = Child(model, "Arm");
        auto* armCollider = arm->AddComponent<platform::SphereCollider>();
        GameObject* hand = Child(arm, "Hand");
        auto* handBody = hand->AddComponent<platform::Rigidbody>();
        auto* handJoint = hand->AddComponent<platform::CharacterJoint>();
        // Refs rather than plain pointers, because they are asked after the clearing whether their
        // component still exists. The order here must match that of alive below.
        const platform::Ref<platform::Component> kept[] = {
            first, second, body, hinge, character, armCollider, handBody, handJoint};
        (model->AddComponent<ClearColliderTool>()->*c.clear)();

        const std::string kind = c.what;
        const bool colliders = kind == "colliders";
        const bool joints = kind == "joints";
        const bool bodies = kind == "rigid bodies";
        // Clearing colliders takes entries 0 and 5, the first collider of the model and the one on
        // the arm. The second sphere and the character joint on the model survive every case, as
        // each object loses at most one component per call.
        const bool alive[] = {!colliders, true,       !bodies, !joints,
                              true,       !colliders, !bodies, !joints};
        for (size_t i = 0; i < std::size(kept); ++i)
            EXPECT_EQ(static_cast<bool>(kept[i]), alive[i]) << i;
    }
}

TEST_F(DebugSceneHelpersTest, APoseIsCopiedByNamesToTheFirstTransformOfEachName) {
    GameObject* source = GameObject::Create("Rig");
    GameObject* spine = Child(source, "Spine");
    GameObject* head = Child(spine, "Head");
    Child(source, "Tail");  // nothing of that name in the target
    // Each source transform differs from its default in its own way, so position, rotation and
    // scale are all seen to be copied.
    source->transform()->SetLocalPosition({1, 0, 0});
    spine->transform()->SetLocalPosition({0, 2, 0});
    spine->transform()->SetLocalRotation(platform::Quaternion::Euler(0, 90, 0));
    head->transform()->SetLocalScale({2, 2, 2});

    GameObject* target = GameObject::Create("Copy");
    // The target has an extra root above the rig, which shows that names are searched through the
    // whole target and need not sit at the same depth.
    GameObject* rig = Child(target, "Rig");
    GameObject* targetSpine = Child(rig, "Spine");
    GameObject* targetHead = Child(targetSpine, "Head");
    // This Head is nearer to the root than the one under Spine, but Spine comes first among the
    // children and its whole branch is searched before this one.
    GameObject* secondHead = Child(rig, "Head");

    auto* tool = GameObject::Create("Tool")->AddComponent<CopyTransformsInHeriarchy>();
    tool->SetSource(source->transform());
    tool->SetTarget(target->transform());
    platform::LogCapture log;
    tool->CopyTransformsPositionsAndRotationAndScale();

    EXPECT_EQ(rig->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(targetSpine->transform()->localPosition(), Vector3(0, 2, 0));
    EXPECT_NEAR(targetSpine->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(targetHead->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(secondHead->transform()->localScale(), Vector3(1, 1, 1)) << "only the first Head";
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "Changed transform of Head"));
    EXPECT_FALSE(log.Contains(platform::LogType::Log, "Changed transform of Tail"));
}

TEST_F(DebugSceneHelpersTest, AVolumeIsBakedFromTheBytesXFastestAndTooFewBytesBakeNothing) {
    auto* baker = GameObject::Create("Baker")->AddComponent<Create3DTexture>();
    EXPECT_EQ(baker->Size(), 64);
    EXPECT_EQ(baker->Path(), "Assets/tex3d.asset");
    baker->SetSize(2);
    // Eight bytes are exactly enough for a cube of side 2. The values differ so that a swapped
    // axis shows up in the texels below.
    baker->SetBinary({0, 10, 20, 30, 40, 50, 60, 255});
    baker->Bake();
    platform::Texture3D* volume = baker->Texture();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->width(), 2);
    EXPECT_EQ(volume->depth(), 2);
    EXPECT_EQ(volume->format(), platform::TextureFormat::Alpha8);
    EXPECT_EQ(volume->mipmapCount(), 1);
    EXPECT_EQ(volume->applyCount(), 1);
    // The byte index is x + 2 * (y + 2 * z): (0, 1, 0) reads byte 2, which is 20, and (0, 0, 1)
    // reads byte 4, which is 40.
    const struct Case {
        int x, y, z;
        int alpha;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 10}, {0, 1, 0, 20}, {0, 0, 1, 40}, {1, 1, 1, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(volume->GetPixel32(c.x, c.y, c.z).a, c.alpha) << c.x << c.y << c.z;
    // Entry 3 is texel (1, 1, 0), whose byte is 30. The colours are read here because the volume
    // itself keeps only alpha.
    EXPECT_FLOAT_EQ(baker->Pixels()[3].r, 30.0f / 255.0f) << "every channel holds the byte";

    // A side of 3 needs 27 bytes and only 8 are set, so the bake is refused.
    baker->SetSize(3);
    platform::LogCapture log;
    baker->Bake();
    EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
    EXPECT_EQ(baker->Texture(), volume) << "the last volume stays";
}

// Adds an initialised shop to the shop fixture, whose items, stock and safe the test reads.
class DebugShopRewardInfoTest : public testing::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        shop->Initialize(player);
    }
};

TEST_F(DebugShopRewardInfoTest, ApplyingGrantsTheBundleAndLeavesTheDefinitionAsItWas) {
    const InventorySlot coins(InventorySlotType::All, coin, 10, Rarity::R1, 1.0f, nullptr);
    const InventorySlot ropes(InventorySlotType::All, rope, 3, Rarity::R1, 1.0f, nullptr);
    DebugShopRewardInfo asset;
    asset.SetRewardInfo(ShopRewardInfo(ChestRewardType::Metal, platform::Color(1, 0, 0, 1),
                                       {ShopReward(coins, false), ShopReward(ropes, false)}));
    asset.Apply();
    // Applied twice to show that the bundle can be granted again in full: 10 coins each time make
    // 20, and the ropes arrive as two separate entries of 3.
    asset.Apply();
    EXPECT_EQ(Stock(coin), 20);
    EXPECT_EQ(SafeContents(),
              (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 3}, {rope, 3}}));
    // The definition must still hold both rewards with their first quantities, so granting may not
    // use up the slots it was given.
    ASSERT_EQ(asset.RewardInfo().Rewards().size(), 2u);
    EXPECT_EQ(asset.RewardInfo().Rewards()[1].Slot().Quantity(), 3);
    EXPECT_EQ(asset.RewardInfo().ChestRewardType(), ChestRewardType::Metal);
}

// Sets up four small scenes and a loader that outlives them, so that whole scene changes can run
// without the real levels.
class LoadingTesterTest : public DebugSceneHelpersTest {
protected:
    void SetUp() override {
        DebugSceneHelpersTest::SetUp();
        // Every scene holds a bootstrap that takes any data and finishes.
        for (const char* scene : {"Home", "City", "World Map", "Empty"})
            WriteFile(std::string("scenes/") + scene + ".json",
                      R"({"objects": [ {"name": "Bootstrap", "components": [
                          {"type": "TestWorldMapUI"} ]} ]})");
        ASSERT_TRUE(platform::SceneManager::LoadScene("Home"));
        GameObject* flow = GameObject::Create("Flow");
        // The loader and the controller live on this object, so it has to survive the scene
        // changes; otherwise the loader pointer would dangle after the first load.
        GameObject::DontDestroyOnLoad(flow);
        flow->AddComponent<GameController>();
        // A start-up that failed (its object is off): the loadings place no
        // player.
        {
            // Keeps the messages of the deliberately failed start-up out of the test's output.
            platform::LogCapture quiet;
            GameObject* initObject = GameObject::Create("Game Init");
            auto* init = initObject->AddComponent<GameInitBootstrap>();
            initObject->SetActive(false);
            init->StartInit(nullptr);
        }
        loader = flow->AddComponent<LoadingInitBootstrap>();
    }
    // In the scene, with the loading over.
    bool RunUntilIn(const char* scene) {
        return platform::Engine::RunUntil(
            [this, scene] {
                // The name alone is not enough: on a reload of Home from Home it matches from the
                // first frame, and only the loader's state tells when the load is over.
                return platform::SceneManager::GetActiveScene().name() == scene &&
                       !loader->IsRunning();
            },
            300, 0.02f);
    }
    LoadingInitBootstrap* loader = nullptr;
};

TEST_F(LoadingTesterTest, TheFirstTesterStaysForTheRunAndReloadsWholeOrPartly) {
    auto* tester = GameObject::Create("Tester")->AddComponent<LoadingTester>();
    // Held by a Ref because the object is expected to be destroyed, and the check below has to
    // read that without touching freed memory.
    platform::Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<LoadingTester>();
    Frames(1);
    EXPECT_FALSE(second) << "a second tester removes its object";
    EXPECT_EQ(LoadingTester::Tester(), tester);

    // A whole reload goes back to the scene it started from, without a further call.
    tester->ReloadScene(false);
    EXPECT_EQ(tester->PreviousSceneName(), "Home");
    EXPECT_EQ(tester->PreviousDataContainer(), nullptr) << "no mission outside a level";
    EXPECT_EQ(loader->SceneToLoad(), "Home");
    ASSERT_TRUE(RunUntilIn("Home"));

    tester->ReloadScene(true);
    // A partial reload stops in the Empty scene and stays there until ContinuePartialLoading is
    // called; only then does it return to Home.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [this] { return loader->WaitingToContinuePartialLoading(); }, 300, 0.02f));
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Empty");
    tester->ContinuePartialLoading();
    ASSERT_TRUE(RunUntilIn("Home"));
    EXPECT_EQ(LoadingTester::Tester(), tester) << "kept across the loads";

    tester->LoadCity();
    ASSERT_TRUE(RunUntilIn("City"));
    tester->LoadWorldMap();
    ASSERT_TRUE(RunUntilIn("World Map"));
    // No result is checked for these two calls; the test only shows that they return, the second
    // one with a null mission.
    tester->ResetGame();
    tester->LoadMission(nullptr);
}

constexpr int FLOOR_LAYER = 8;

// Sends clicks through a real camera and a real floor, so that the testers under test find their
// points by raycast.
class PointAndClickTest : public platform::physicstest::PhysicsTest {
protected:
    // The main camera 10 units above the origin looking down, a raycaster
    // seeing the floor layer, and the floor at height 0.
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 10, 0});
        // A pitch of 90 degrees turns the view straight down onto the floor.
        go->transform()->SetEulerAngles({90, 0, 0});
        m_camera = go->AddComponent<platform::Camera>();
        // The mask has one bit per layer, so layer 8 becomes 1 << 8, which is 256.
        go->AddComponent<CameraRaycast>()->SetFooLayerMask(1 << FLOOR_LAYER);
        // The box is 1 high and centred at -0.5, which puts its top face at height 0, where the
        // clicked points lie.
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, FLOOR_LAYER);
    }
    platform::RichAI* Agent(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<platform::Seeker>();
        auto* agent = go->AddComponent<platform::RichAI>();
        // The agents may search for a path but not walk, so they stay where they were placed while
        // their destinations are compared.
        agent->SetCanMove(false);
        return agent;
    }
    // The pointer over a world point of the floor, pressed and released.
    void ClickAt(Vector3 worldPoint) {
        // The world point is projected to the screen first, so the tester's ray through the
        // pointer should hit the floor at that same point.
        const Vector3 screen = m_camera->WorldToScreenPoint(worldPoint);
        platform::Input::SetMousePosition({screen.x, screen.y});
        platform::Input::SetMouseButton(0, true);
        // The press and the release each get a frame of their own, so that an update sees both
        // changes of the button.
        Frames(1);
        platform::Input::SetMouseButton(0, false);
        Frames(1);
    }
    platform::Camera* m_camera = nullptr;
};

TEST_F(PointAndClickTest, AReleaseOnTheFloorSendsEveryAgentOfTheSceneThere) {
    platform::RichAI* first = Agent("First", {0, 0, 0});
    platform::RichAI* second = Agent("Second", {3, 0, 0});
    auto* tester = GameObject::Create("Tester")->AddComponent<PointAndClickAIGeneric>();
    // Called after both agents exist, so that the list holds the two of them.
    tester->UpdateList();
    ASSERT_EQ(tester->Agents().size(), 2u);

    ClickAt({4, 0, 2});
    for (platform::RichAI* agent : {first, second}) {
        EXPECT_NEAR(agent->Destination().x, 4.0f, 1e-2f);
        EXPECT_NEAR(agent->Destination().z, 2.0f, 1e-2f);
        EXPECT_TRUE(agent->PathPending() || agent->HasPath()) << "a search at once";
    }
    // The pointer held or merely moved sends nobody.
    platform::Input::SetMousePosition({0, 0});
    // The pointer now rests in a corner with no button down; the first agent's destination must
    // stay at the point clicked before.
    Frames(2);
    EXPECT_NEAR(first->Destination().x, 4.0f, 1e-2f);
}

TEST_F(PointAndClickTest, APressSendsTheTestersOwnAgentToThePointHit) {
    platform::RichAI* agent = Agent("Agent", {0, 0, 0});
    // The tester sits on the agent's own object and directs that agent, in contrast to the generic
    // one, which directs a list.
    agent->gameObject()->AddComponent<RichAITester>();
    const Vector3 screen = m_camera->WorldToScreenPoint({-3, 0, 1});
    platform::Input::SetMousePosition({screen.x, screen.y});
    platform::Input::SetMouseButton(0, true);
    Frames(1);
    // Checked while the button is still down, which shows that this tester acts on the press and
    // does not wait for the release.
    EXPECT_NEAR(agent->Destination().x, -3.0f, 1e-2f);
    EXPECT_NEAR(agent->Destination().z, 1.0f, 1e-2f);
    platform::Input::SetMouseButton(0, false);
    Frames(1);
}

}  // namespace
}  // namespace game
