#include "flow/LevelTriggers.h"

#include <gtest/gtest.h>

#include <string>

#include "camera_hud/CameraManager.h"
#include "city/BuildingInteriorTrigger.h"
#include "combat/BasicDamageTarget.h"
#include "flow/ScenarioBuilding.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"
#include "player/FeetController.h"
#include "player/Survivor.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/PlanarReflectionSettings.h"
#include "presentation/world/BuildingLightmappedPrefab.h"

namespace game {
namespace {

class LevelTriggersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>();
        post = cameraObject->AddComponent<PostProcessingSettings>();
        cameras = platform::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    }

    // What a collider is made of: a survivor (local or not, dead or not)
    // with its collider on its own object or on a child of its rigid body,
    // or no survivor at all.
    struct Body {
        bool survivor;
        bool local;
        bool dead;
        bool colliderOnChild;
    };
    struct Made {
        platform::Collider* collider = nullptr;
        Survivor* survivor = nullptr;
        FeetController* feet = nullptr;
    };
    static Made Make(const Body& body) {
        Made made;
        platform::GameObject* root = platform::GameObject::Create("Body");
        root->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        made.feet = root->AddComponent<FeetController>();
        if (body.survivor) {
            made.survivor = root->AddComponent<Survivor>();
            made.survivor->SetIsLocalPlayer(body.local);
            platform::GameObject* target = platform::GameObject::Create("CameraTarget");
            target->transform()->SetParent(root->transform(), false);
            made.survivor->SetCameraTarget(target->transform());
            auto* damage = root->AddComponent<BasicDamageTarget>();
            damage->Initialize(10.0f);
            if (body.dead)
                damage->OverrideHealth(0.0f, false);
        }
        platform::GameObject* holder = root;
        if (body.colliderOnChild) {
            holder = platform::GameObject::Create("Capsule");
            holder->transform()->SetParent(root->transform(), false);
        }
        made.collider = holder->AddComponent<platform::BoxCollider>();
        return made;
    }

    PostProcessingSettings* post = nullptr;
    CameraManager* cameras = nullptr;
};

TEST_F(LevelTriggersTest, EachTriggerCountsOnlyTheCollidersItsRuleNames) {
    struct Case {
        const char* name;
        Body body;
        bool detaches;
        bool changesLut;
        bool setsWater;
        bool entersBuilding;
    };
    const Case cases[] = {
        {"local survivor, body collider", {true, true, false, true}, true, true, false, true},
        {"local survivor, own collider", {true, true, false, false}, true, true, true, true},
        {"remote survivor", {true, false, false, true}, false, false, false, true},
        {"dead local survivor", {true, true, true, true}, true, false, false, true},
        {"crate with feet", {false, false, false, false}, false, false, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Made made = Make(c.body);
        platform::GameObject* volume = platform::GameObject::Create("Volume");
        auto* detach = volume->AddComponent<DetachCameraTrigger>();
        auto* lut = volume->AddComponent<LUTChanger>();
        lut->m_customLut = "lut_" + std::to_string(index++);
        auto* water = volume->AddComponent<WaterTrigger>();
        auto* building = volume->AddComponent<ScenarioBuilding>();
        auto* interior = volume->AddComponent<BuildingInteriorTrigger>();
        interior->Initialize(building);

        detach->OnTriggerEnter(made.collider);
        lut->OnTriggerEnter(made.collider);
        water->OnTriggerEnter(made.collider);
        interior->OnTriggerEnter(made.collider);

        if (made.survivor != nullptr) {
            EXPECT_EQ(!made.survivor->IsCameraTargetConnected(), c.detaches);
        }
        EXPECT_EQ(post->Lut() == lut->m_customLut, c.changesLut);
        EXPECT_EQ(made.feet->m_isOverWater, c.setsWater);
        EXPECT_EQ(building->OccupiedTriggers() == 1, c.entersBuilding);
    }
}

TEST_F(LevelTriggersTest, LeavingTheWaterClearsTheFlagOfTheSurvivorsFeet) {
    const Made made = Make({true, true, false, false});
    auto* water = platform::GameObject::Create("Water")->AddComponent<WaterTrigger>();
    auto* wood = water->gameObject()->AddComponent<WoodTrigger>();
    water->OnTriggerEnter(made.collider);
    wood->OnTriggerEnter(made.collider);
    ASSERT_TRUE(made.feet->m_isOverWater && made.feet->m_isOverWood);
    water->OnTriggerExit(made.collider);
    EXPECT_FALSE(made.feet->m_isOverWater);
    EXPECT_TRUE(made.feet->m_isOverWood);
    wood->OnTriggerExit(made.collider);
    EXPECT_FALSE(made.feet->m_isOverWood);
}

TEST_F(LevelTriggersTest, TheRoofStaysOpenUntilTheLastInteriorVolumeIsLeft) {
    platform::GameObject* house = platform::GameObject::Create("House");
    house->SetActive(false);
    auto* roof = house->AddComponent<BuildingLightmappedPrefab>();
    platform::GameObject* ceiling = platform::GameObject::Create("Ceiling");
    ceiling->transform()->SetParent(house->transform(), false);
    roof->SetRoofObjects(ceiling, nullptr, nullptr);
    BuildingInteriorTrigger* rooms[2];
    for (auto*& room : rooms) {
        platform::GameObject* volume = platform::GameObject::Create("Room");
        volume->transform()->SetParent(house->transform(), false);
        room = volume->AddComponent<BuildingInteriorTrigger>();
    }
    auto* building = house->AddComponent<ScenarioBuilding>();
    building->m_activateSpecialCamera = true;
    auto* buildingCamera =
        platform::GameObject::Create("Buildings Camera")->AddComponent<platform::VirtualCamera>();
    buildingCamera->SetPriority(0);
    cameras->AddCamera(CameraWithType(buildingCamera, CamerasTypes::Buildings));
    const auto buildingCameraOn = [cameras = cameras] {
        return cameras->GetCamera(CamerasTypes::Buildings)->IsCameraEnabled();
    };
    house->SetActive(true);
    ASSERT_EQ(rooms[0]->Owner(), building);
    ASSERT_EQ(rooms[1]->Owner(), building);

    const Made survivor = Make({true, true, false, true});
    rooms[0]->OnTriggerEnter(survivor.collider);
    EXPECT_FALSE(ceiling->activeSelf());
    EXPECT_TRUE(buildingCameraOn());
    rooms[1]->OnTriggerEnter(survivor.collider);
    rooms[0]->OnTriggerExit(survivor.collider);
    EXPECT_FALSE(ceiling->activeSelf());
    EXPECT_TRUE(buildingCameraOn());
    rooms[1]->OnTriggerExit(survivor.collider);
    EXPECT_TRUE(ceiling->activeSelf());
    EXPECT_FALSE(buildingCameraOn());
}

TEST_F(LevelTriggersTest, AReflectionChangerLeftEarlyTurnsBackWithoutAJump) {
    auto* settings =
        platform::GameObject::Create("Reflection")->AddComponent<PlanarReflectionSettings>();
    auto* changer = platform::GameObject::Create("Cave")->AddComponent<ReflectionLevelChanger>();
    changer->m_desiredReflectionLevel = 9.0f;
    Frames(1, 0.0f);
    const Made anything = Make({false, false, false, false});

    changer->OnTriggerEnter(anything.collider);
    Frames(3, 0.1f);
    EXPECT_NEAR(settings->Offset(), 2.7f, 1e-4f);
    changer->OnTriggerExit(anything.collider);
    Frames(1, 0.1f);
    EXPECT_NEAR(settings->Offset(), 1.8f, 1e-4f);
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(settings->Offset(), 0.0f);
    EXPECT_FALSE(changer->IsChanging());
}

}  // namespace
}  // namespace game
