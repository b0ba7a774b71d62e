/*
 * Runs the trial components inside a live engine fixture and checks what they leave behind in the
 * hierarchy, the log, the active scene and the random sequence. Each test builds its own objects,
 * writing the templates and scene files it needs first, then triggers a component and steps frames
 * before looking at the result. The steps matter because removals, switches and delayed loads are
 * checked only after frames have run. Starting values are mostly chosen so that a missing effect
 * would show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "creatures/ZoneMesh.h"
#include "devtools/trials/FeatureTrials.h"
#include "flow/GameController.h"
#include "items/inventory/Inventory.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "screens/InventoryController.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

class FeatureTrialScenesTest : public platform::testkit::EngineTest {};

TEST_F(FeatureTrialScenesTest, EveryOpenMakesANewCopyAndOnlyTheLastOneCloses) {
    // The position and scale differ from zero and one on purpose: the checks below pass only if
    // opening a window resets both.
    WriteFile("templates/TrialWindow.json", R"({ "name": "TrialWindow", "position": [4, 5, 6],
        "scale": [2, 2, 2] })");
    GameObject* parent = GameObject::Create("Windows");
    // Moving the parent off the origin keeps local and world positions apart, so a window at local
    // zero stands at (10, 0, 0) in the world.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    auto* ui = GameObject::Create("ParentTestUI")->AddComponent<ParentTestUI>();
    ui->SetDefaultWindowParent(parent->transform());
    // Both windows use one template, so the two copies can be told apart by identity alone.
    ui->SetWindows("TrialWindow", "TrialWindow");
    auto* controller = GameObject::Create("Controller")->AddComponent<InventoryController>();
    ui->SetInventoryController(controller);

    Inventory survivor;
    Inventory bag;
    ui->OpenInventoryWindow(&survivor, &bag);
    EXPECT_EQ(controller->MainInventory(), &survivor);
    EXPECT_EQ(controller->SecondaryInventory(), &bag);
    GameObject* first = ui->CurrentWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), parent->transform());
    EXPECT_EQ(first->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(first->transform()->localScale(), Vector3::one());

    // Opens without closing the first, which stays under the parent but is no longer the current
    // window.
    ui->OpenChestWindow();
    GameObject* second = ui->CurrentWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ui->CloseCurrentWindow();
    // Lets the removal take effect before the children are counted.
    Frames(1);
    EXPECT_EQ(parent->transform()->childCount(), 1) << "the first copy stays open";
    EXPECT_EQ(parent->transform()->GetChild(0), first->transform());
    ui->CloseCurrentWindow();  // nothing left to close through it
    Frames(1);
    EXPECT_EQ(parent->transform()->childCount(), 1);

    // Takes in the log while a template that does not exist is asked for; the failed open must
    // return null and leave no current window.
    platform::LogCapture quiet;
    EXPECT_EQ(ui->OpenWindow("NoSuchWindow"), nullptr);
    EXPECT_EQ(ui->CurrentWindow(), nullptr);
}

TEST_F(FeatureTrialScenesTest, TheSamplerLogsWhetherTheZoneHoldsItAndMovesIntoIt) {
    GameObject* zoneObject = GameObject::Create("Zone");
    auto mesh = std::make_shared<platform::Mesh>("zone");
    // A flat square from 0 to 2 in x and z.
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}});
    // Two triangles sharing the diagonal from corner 0 to corner 2 fill the square, and both are
    // wound the same way round.
    mesh->SetTriangles({0, 3, 2, 0, 2, 1}, 0);
    zoneObject->AddComponent<platform::MeshFilter>()->SetMesh(mesh);
    auto* zone = zoneObject->AddComponent<ZoneMesh>();
    // A fixed seed makes the points drawn in the last loop the same on every run.
    zone->SetSeed(5);
    auto* sampler = GameObject::Create("Sampler")->AddComponent<TestGridSampler>();
    sampler->SetTestMesh(zone);

    // The first point floats at height 7 yet counts as inside, since only x and z matter. The
    // second is level with the zone, but its x of 3 lies beyond the edge at 2.
    const struct {
        Vector3 position;
        const char* line;
    } cases[] = {
        {Vector3(1, 7, 1), "##### Contains Point 2D: True"},
        {Vector3(3, 0, 1), "##### Contains Point 2D: False"},
    };
    for (const auto& c : cases) {
        sampler->transform()->SetPosition(c.position);
        // A new capture for each case, so that the count below covers this switch alone.
        platform::LogCapture log;
        sampler->SetDebug(true);
        // A second frame gives a switch that failed to clear itself the chance to log again, which
        // the entry count would reveal.
        Frames(2);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(log.Entries().size(), 1u) << "one line per switch";
        EXPECT_FALSE(sampler->Debug());
    }
    for (int i = 0; i < 5; ++i) {
        // Goes back outside before every draw, so being inside afterwards can only come from the
        // move, not from the pass before.
        sampler->transform()->SetPosition(Vector3(9, 9, 9));
        sampler->SetDebug2(true);
        Frames(1);
        EXPECT_FALSE(sampler->Debug2());
        EXPECT_TRUE(zone->ContainsPoint2D(sampler->transform()->position()));
    }
}

TEST_F(FeatureTrialScenesTest, ACleanStartDropsTheControllersRootAndLoadsTheSceneShortlyAfter) {
    // The order gives the scenes their indices: First is 0 and Second is 1, the index both
    // components are told to load.
    WriteFile("scenes/BuildOrder.txt", "First\nSecond\n");
    WriteFile("scenes/First.json", R"({ "objects": [ { "name": "InFirst" } ] })");
    WriteFile("scenes/Second.json", R"({ "objects": [ { "name": "InSecond" } ] })");
    // Both components must show the same clean start, so they share the setup and the final
    // checks.
    for (const bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "splash" : "clean singletons");
        // Each pass ends in Second, so the next has to return to First before it builds anything.
        ASSERT_TRUE(platform::SceneManager::LoadScene("First"));
        GameObject* root = GameObject::Create("Managers");
        GameObject* controller = GameObject::Create("Game Controller");
        // As a child of another object, the controller shows whether the removal climbs to the
        // root: destroying the controller alone would leave Managers to be found.
        controller->transform()->SetParent(root->transform());
        // A controller alone: it finds no game to start, and says so.
        platform::LogCapture quiet;
        controller->AddComponent<GameController>();
        GameObject* message = GameObject::Create("Loading");
        // Hidden at first, so that the splash turning it on can be seen.
        message->SetActive(false);
        auto* group = GameObject::Create("Buttons")->AddComponent<platform::CanvasGroup>();
        GameObject* host = GameObject::Create("Trial");
        if (splash) {
            auto* ui = host->AddComponent<TestSplashUI>();
            ui->SetWidgets(message, group);
            Frames(1);
            EXPECT_EQ(GameController::Instance(), nullptr);
            // The controller is already gone by now; this call starts the delayed load, and until
            // it comes the message shows and the buttons are dimmed and locked.
            ui->LoadScene(1);
            EXPECT_TRUE(message->activeSelf());
            EXPECT_FLOAT_EQ(group->alpha(), TestSplashUI::LOADING_ALPHA);
            EXPECT_FALSE(group->interactable());
        } else {
            host->AddComponent<TestCleanSingletons>()->SetTargetScene(1);
            Frames(1);
            EXPECT_EQ(GameController::Instance(), nullptr);
        }
        EXPECT_EQ(GameObject::Find("Managers"), nullptr) << "the whole root goes";
        Frames(5, 0.04f);  // 0.2 s
        EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "First");
        // Three more steps make 0.32 s since the root was looked for, so the change of scene has
        // to fall after 0.2 s and no later than that.
        Frames(3, 0.04f);
        EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Second");
    }
}

TEST_F(FeatureTrialScenesTest, AGrenadeBurstsOnlyWhereThePointersRayMeetsItsLayers) {
    // The effect neither plays on waking nor emits over time, so it does nothing unasked.
    WriteFile("templates/TrialBlast.json", R"({ "name": "TrialBlast", "components": [
        { "type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 0 } ] })");
    auto* particles = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // The middle of the screen sends the ray straight ahead from the camera, which is left in its
    // starting pose, towards the boxes placed along z.
    platform::Input::SetMousePosition(
        platform::Vector2(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f));
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0, 0, 20));
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(10, 10, 1));
    GameObject* far = GameObject::Create("Far");
    far->transform()->SetPosition(Vector3(0, 0, 150));
    // An accepted layer, but the near face is at 149.5, beyond the range of 100. When the wall's
    // layer is refused, this box would still cause a burst if the range were ignored.
    far->SetLayer(9);
    far->AddComponent<platform::BoxCollider>()->SetSize(Vector3(10, 10, 1));
    auto* grenades = GameObject::Create("Grenades")->AddComponent<LWRPTest>();
    GameObject* blast = Prefabs::Get("TrialBlast");
    ASSERT_NE(blast, nullptr);
    grenades->SetExplosion(blast, nullptr);
    Frames(1);

    // Layers 4, 9 and 15 only, within 100 units; both angles are drawn
    // whether or not anything is hit.
    const struct {
        int wallLayer;
        bool bursts;
    } cases[] = {{0, false}, {8, false}, {15, true}, {4, true}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallLayer);
        // Clears what the previous case left, since the count below would otherwise still find its
        // entry.
        particles->CleanUp();
        wall->SetLayer(c.wallLayer);
        // Notes the third number of this seed, then rewinds. If the throw takes exactly two draws,
        // the next value is that third number, in the cases that miss as well as those that hit.
        platform::Random::InitState(3);
        platform::Random::value();
        platform::Random::value();
        const float next = platform::Random::value();
        platform::Random::InitState(3);
        grenades->ThrowGrenade();
        // Effects are filed under the template's instance id, so an entry there means that this
        // blast was asked for.
        EXPECT_EQ(particles->ParticleObjectReferences().count(blast->GetInstanceID()),
                  c.bursts ? 1u : 0u);
        EXPECT_EQ(platform::Random::value(), next);
    }
}

TEST_F(FeatureTrialScenesTest, CombiningKeepsThePartsAndReplacesTheLastCombinedMesh) {
    GameObject* body = GameObject::Create("Body");
    auto* combiner = body->AddComponent<TestSkinnedMeshCombiner>();
    GameObject* skeleton = GameObject::Create("Root");
    skeleton->transform()->SetParent(body->transform());
    GameObject* hip = GameObject::Create("Hip");
    hip->transform()->SetParent(skeleton->transform());
    combiner->SetSkeleton(skeleton->transform());
    std::vector<platform::SkinnedMeshRenderer*> parts;
    // Two parts of three vertices each, bound to the same bone, so a full merge has six.
    for (const char* name : {"Torso", "Legs"}) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(body->transform());
        auto mesh = std::make_shared<platform::Mesh>(name);
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2}, 0);
        auto* renderer = part->AddComponent<platform::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        renderer->SetBones({hip->transform()});
        parts.push_back(renderer);
    }

    combiner->Combine();
    platform::SkinnedMeshRenderer* first = combiner->LastRenderer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sharedMesh()->vertexCount(), 6);
    ASSERT_NE(first->sharedMaterial().shader(), nullptr);
    EXPECT_EQ(first->sharedMaterial().shader()->name(), TestSkinnedMeshCombiner::DEFAULT_SHADER);
    // Gives a removal time to happen before the parts are checked.
    Frames(1);
    for (platform::SkinnedMeshRenderer* part : parts)
        EXPECT_FALSE(part->IsPendingDestroy()) << "the parts stay";

    // Again: the parts are merged anew, and the previous merge goes.
    const platform::Ref<GameObject> firstObject(first->gameObject());
    combiner->Combine();
    platform::SkinnedMeshRenderer* second = combiner->LastRenderer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Had the first result been taken in as another part, there would be 6 + 6 = 12 vertices.
    EXPECT_EQ(second->sharedMesh()->vertexCount(), 6) << "the previous merge is not merged in";
    Frames(1);
    // Asked through the Ref, which reads as null once its object is destroyed; the raw pointer
    // could not tell.
    EXPECT_EQ(firstObject.Get(), nullptr);
    EXPECT_EQ(combiner->LastRenderer(), second);
}

}  // namespace
