/*
 * Drives SuperTrigger and its modules by calling OnTriggerEnter and OnTriggerExit directly with
 * colliders, so no physics step is involved. The first fixture pairs a trigger with recording
 * modules that share one journal, which shows both the filtering and the order of delivery. The
 * second puts the camera, look-at and events modules on one volume, and each of its tests reads
 * the effect on the camera manager, the look-at controller or a list. In both fixtures the modules
 * must exist before the SuperTrigger is added, because it collects them in Awake.
 */
#include "camera_hud/SuperTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/testing/EngineFixture.h"
#include "player/HumanLookAtIKController.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Becomes a mask bit through 1 << 9 = 512, so an object on layer 0, whose bit is 1, falls outside
// the mask.
constexpr int kPlayerLayer = 9;

// Writes what it hears, in order, into a shared journal.
class RecordingModule : public platform::Component, public ITriggerModule {
public:
    void ObjectEnteredInTrigger(GameObject* who) override {
        journal->push_back(label + " enter " + who->name());
    }
    void ObjectExitFromTrigger(GameObject* who) override {
        journal->push_back(label + " exit " + who->name());
    }
    std::string label;
    // Not owned: it points at the fixture's journal and must be set before the first event, since
    // both handlers dereference it unchecked.
    std::vector<std::string>* journal = nullptr;
};

class SuperTriggerTest : public platform::testkit::EngineTest {
protected:
    // A trigger box with one module on it and one on a child.
    SuperTrigger* MakeTrigger() {
        GameObject* volume = GameObject::Create("Volume");
        volume->AddComponent<platform::BoxCollider>();
        auto* first = volume->AddComponent<RecordingModule>();
        first->label = "a";
        first->journal = &journal;
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(volume->transform(), false);
        auto* second = child->AddComponent<RecordingModule>();
        second->label = "b";
        second->journal = &journal;
        // Added last, after the collider and both modules, because Awake looks for the collider
        // and gathers the modules. A module added later would not be in the list.
        auto* trigger = volume->AddComponent<SuperTrigger>();
        trigger->SetIncludeLayers(1 << kPlayerLayer);
        return trigger;
    }
    // An object with a collider, on a layer, with a tag.
    platform::Collider* MakeBody(const char* name, int layer, const char* tag) {
        GameObject* body = GameObject::Create(name);
        body->SetLayer(layer);
        body->SetTag(tag);
        return body->AddComponent<platform::SphereCollider>();
    }

    // Shared by both recording modules, so the position of an entry shows which module heard an
    // event first.
    std::vector<std::string> journal;
};

TEST_F(SuperTriggerTest, CountsOnlyTaggedObjectsOnIncludedLayersOnce) {
    SuperTrigger* trigger = MakeTrigger();
    // Two means that the search covered the volume itself as well as its child.
    EXPECT_EQ(trigger->ModuleCount(), 2u);
    platform::Collider* player = MakeBody("Player", kPlayerLayer, "Player");
    // A second collider on the same object. The trigger lists objects rather than colliders, so
    // this one must add neither an entry nor an exit.
    platform::Collider* secondCollider =
        player->gameObject()->AddComponent<platform::BoxCollider>();
    platform::Collider* wrongLayer = MakeBody("Elsewhere", 0, "Player");
    platform::Collider* wrongTag = MakeBody("Zombie", kPlayerLayer, "Enemy");

    // Each of these two bodies fails exactly one condition: the first has the right tag on the
    // wrong layer, the second the right layer with the wrong tag.
    trigger->OnTriggerEnter(wrongLayer);
    trigger->OnTriggerEnter(wrongTag);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(trigger->AlreadyTriggered());

    trigger->OnTriggerEnter(player);
    trigger->OnTriggerEnter(secondCollider);
    // The zombie was never listed, so its exit is silent. The player's first exit takes the object
    // out, and the exit of its second collider then finds nothing to remove.
    trigger->OnTriggerExit(wrongTag);
    trigger->OnTriggerExit(player);
    trigger->OnTriggerExit(secondCollider);
    // Six calls with these colliders leave four lines: one entry and one exit, each heard by "a"
    // on the volume before "b" on the child.
    const std::vector<std::string> expected = {"a enter Player", "b enter Player", "a exit Player",
                                               "b exit Player"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(trigger->ObjectsInTrigger().empty());
}

TEST_F(SuperTriggerTest, AOnceOnlyTriggerStillReportsTheExitButNoSecondEntry) {
    SuperTrigger* trigger = MakeTrigger();
    trigger->SetTriggerOnce(true);
    platform::Collider* player = MakeBody("Player", kPlayerLayer, "Player");
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerExit(player);
    // The trigger has fired, so this entry is ignored and the player is not listed again. That is
    // why the exit after it is silent too, and the journal holds one round instead of two.
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerExit(player);
    const std::vector<std::string> expected = {"a enter Player", "b enter Player", "a exit Player",
                                               "b exit Player"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SuperTriggerTest, ATriggerWithoutAColliderIsReported) {
    // Must be constructed before the trigger, since the error is logged from Awake while the
    // component is being added.
    platform::LogCapture log;
    GameObject::Create("Bare")->AddComponent<SuperTrigger>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "You need the component"));
}

// A camera manager with the over-the-shoulder cinematic camera, a survivor
// with a look-at controller, and a trigger carrying the camera, look-at and
// events modules.
class TriggerModulesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<platform::Camera>();
        main->AddComponent<platform::CameraBrain>();
        GameObject* rig = GameObject::Create("Cameras");
        // The rig stays inactive while the manager and its cameras are put together, and is
        // switched on only after both cameras are registered.
        rig->SetActive(false);
        manager = rig->AddComponent<CameraManager>();
        for (CamerasTypes type :
             {CamerasTypes::CombatNear, CamerasTypes::CinematicOverTheShoulder}) {
            GameObject* cam = GameObject::Create(ToString(type));
            cam->transform()->SetParent(rig->transform(), false);
            auto* virtualCamera = cam->AddComponent<platform::VirtualCamera>();
            // Both cameras start at the same priority, so neither is preferred by the set-up
            // itself.
            virtualCamera->SetPriority(0);
            manager->AddCamera(CameraWithType(virtualCamera, type));
        }
        rig->SetActive(true);

        GameObject* body = GameObject::Create("Player");
        // No layer is set here and the trigger keeps its default mask of every layer, so the tag
        // alone makes this body count.
        body->SetTag("Player");
        player = body->AddComponent<platform::SphereCollider>();
        lookAt = body->AddComponent<HumanLookAtIKController>();
        target = GameObject::Create("Statue")->transform();
        target->SetPosition({3.0f, 2.0f, 1.0f});

        GameObject* volume = GameObject::Create("Volume");
        volume->AddComponent<platform::BoxCollider>();
        camera = volume->AddComponent<ChangeCameraTriggerModule>();
        look = volume->AddComponent<LookAtTriggerModule>();
        // Sets the handle directly, so no scene object has to be looked up by name.
        look->SetLookAtTarget(target);
        events = volume->AddComponent<EventsTriggerModule>();
        // Last again, so that Awake finds the three modules above.
        trigger = volume->AddComponent<SuperTrigger>();
    }
    bool CinematicOn() {
        return manager->GetCamera(CamerasTypes::CinematicOverTheShoulder)->IsCameraEnabled();
    }

    CameraManager* manager = nullptr;
    platform::Collider* player = nullptr;
    HumanLookAtIKController* lookAt = nullptr;
    platform::Transform* target = nullptr;
    ChangeCameraTriggerModule* camera = nullptr;
    LookAtTriggerModule* look = nullptr;
    EventsTriggerModule* events = nullptr;
    SuperTrigger* trigger = nullptr;
};

// Runs both settings on one trigger. Every round ends with an exit, which takes the player off the
// list so that the next round's entry counts again.
TEST_F(TriggerModulesTest, DefaultsSwitchTheCinematicCameraOnAndLeaveItOnAtExit) {
    struct Case {
        bool toggleOffOnExit;
        bool onAfterExit;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.toggleOffOnExit ? "toggle off on exit" : "defaults");
        // The first case leaves the camera on, so it is switched off here; otherwise the check
        // after entry in the second case would pass without the module doing anything.
        manager->GetCamera(CamerasTypes::CinematicOverTheShoulder)->ToggleCamera(false);
        camera->SetToggleOffOnTriggerExit(c.toggleOffOnExit);
        trigger->OnTriggerEnter(player);
        EXPECT_TRUE(CinematicOn());
        trigger->OnTriggerExit(player);
        EXPECT_EQ(CinematicOn(), c.onAfterExit);
    }
}

TEST_F(TriggerModulesTest, SetDefaultsSwitchesTheCameraOffAtEntry) {
    // Switched on beforehand so that the entry has something to switch off.
    manager->GetCamera(CamerasTypes::CinematicOverTheShoulder)->ToggleCamera(true);
    camera->SetSetDefaults(true);
    trigger->OnTriggerEnter(player);
    EXPECT_FALSE(CinematicOn());
}

TEST_F(TriggerModulesTest, ACustomCameraIsSwitchedOnAndOffByItsObject) {
    GameObject* custom = GameObject::Create("Custom Camera");
    // Starts inactive, so the active state after entry can only come from the module.
    custom->SetActive(false);
    camera->SetVirtualCamera(custom->AddComponent<platform::VirtualCamera>());
    // With the manager's cameras turned off for this module, the entry must leave the cinematic
    // camera alone, which is checked below.
    camera->SetUseCameraManagerCameras(false);
    camera->SetUseCustomCamera(true);
    camera->SetToggleOffOnTriggerExit(true);
    trigger->OnTriggerEnter(player);
    EXPECT_TRUE(custom->activeSelf());
    EXPECT_FALSE(CinematicOn());
    trigger->OnTriggerExit(player);
    EXPECT_FALSE(custom->activeSelf());
}

TEST_F(TriggerModulesTest, TheEnteringHumanLooksAtTheTargetUntilItLeaves) {
    // The same human passes through twice, so the second round also shows that the first exit left
    // no look-at state that disturbs it.
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving target" : "fixed point");
        look->SetIsTargetGoingToMove(moving);
        trigger->OnTriggerEnter(player);
        EXPECT_FLOAT_EQ(lookAt->TargetWeight(), 1.0f);
        // A moving target is handed over as a transform to follow. A fixed one is handed over as a
        // position only, here the statue's x = 3 and z = 1, and the transform stays null.
        EXPECT_EQ(lookAt->LookAtTransformTarget(), moving ? target : nullptr);
        if (!moving) {
            EXPECT_FLOAT_EQ(lookAt->DesiredLookAtPosition().x, 3.0f);
            EXPECT_FLOAT_EQ(lookAt->DesiredLookAtPosition().z, 1.0f);
        }
        trigger->OnTriggerExit(player);
        EXPECT_FLOAT_EQ(lookAt->TargetWeight(), 0.0f);
        EXPECT_EQ(lookAt->LookAtTransformTarget(), nullptr);
    }
}

TEST_F(TriggerModulesTest, EventsRunInOrderOnEntryOnly) {
    std::vector<int> ran;
    // The lambdas hold ran by reference, so it has to outlive the trigger calls below.
    events->AddEvent([&ran] { ran.push_back(1); });
    events->AddEvent([&ran] { ran.push_back(2); });
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerExit(player);
    // Had the exit raised the events as well, the list would read 1, 2, 1, 2.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace game
