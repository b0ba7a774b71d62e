/*
 * Builds small engine scenes around a CameraManager and checks what its calls do to the virtual
 * cameras, the brain, the shake controller, the audio listener and the drag camera. The base
 * fixture creates the main camera, the player and the shake controller; most tests then wake a
 * manager over a chosen list of cameras with MakeManager and step time with Frames before reading
 * results. The scene has to exist before the manager wakes, because waking takes the main camera
 * and switches CombatNear on. A map from type to virtual camera lets tests read priorities without
 * asking the manager. The derived fixture adds a game UI with a drag camera for the timed moves.
 */
#include "camera_hud/CameraManager.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "camera_hud/CameraShakeController.h"
#include "camera_hud/DragCamera.h"
#include "camera_hud/ImpulseListenerAtTarget.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Screen.h"
#include "player/Survivor.h"
#include "ui/GameUI.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// At this step a half-second blend lasts about 15 frames, and the two-frame wait of the
// camera-change check about 0.07 s.
constexpr float kFrame = 1.0f / 30.0f;
// A new camera type has to be added here by hand, with the size raised. Left out, it would be
// neither built by the tests that ask for the full set nor reset and checked by their loops.
constexpr std::array<CamerasTypes, 8> kAllTypes = {
    CamerasTypes::CombatDefault,   CamerasTypes::CommanderMode,
    CamerasTypes::CombatNear,      CamerasTypes::CombatFar,
    CamerasTypes::WorldMap,        CamerasTypes::Buildings,
    CamerasTypes::SceneTransition, CamerasTypes::CinematicOverTheShoulder};

// Compares axis by axis, so a failure shows which coordinate is off. The tolerance is absolute, in
// world units, and applies to each axis alone, not to the distance.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f,
                const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The main camera with its brain, a player, and a manager whose cameras are
// built in the order asked: each a virtual camera looking steeply down from
// 12 m behind what it follows, without damping; CombatNear follows the
// player and carries the impulse listener.
class CameraManagerTest : public platform::testkit::EngineTest {
protected:
    // The base set-up comes first because the lines after it create engine objects. The layout
    // test also calls this by hand after an engine reset, so it has to rebuild every pointer it
    // sets.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<platform::Camera>();
        brain = main->AddComponent<platform::CameraBrain>();
        // Long enough that one frame after a switch (0.033 s) the brain still reports a blend,
        // which the hand-over test relies on.
        brain->blendTime = 0.5f;
        mainCamera = main->transform();
        player = GameObject::Create("Player")->transform();
        shake = GameObject::Create("Shake")->AddComponent<CameraShakeController>();
    }

    // Pass no type twice: the map would keep the last camera of that type, while the manager's
    // GetCamera returns the first, and the two would disagree.
    CameraManager* MakeManager(std::vector<CamerasTypes> order) {
        GameObject* object = GameObject::Create("Cameras");
        // Inactive while it is being filled, so the manager wakes only when the object is
        // activated below. Waking earlier, Init would find no CombatNear entry to switch on.
        object->SetActive(false);
        auto* made = object->AddComponent<CameraManager>();
        for (CamerasTypes type : order) {
            GameObject* cam = GameObject::Create(ToString(type));
            // Starts as a child of the manager, as in a scene, which lets the ownership test see
            // that the manager takes it out of its hierarchy.
            cam->transform()->SetParent(object->transform(), false);
            cam->transform()->SetRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
            auto* virtualCamera = cam->AddComponent<platform::VirtualCamera>();
            // Priority 0 is the off state, so whatever is on after waking was switched on by the
            // manager.
            virtualCamera->SetPriority(0);
            platform::FramingBody* body = cam->AddComponent<platform::FramingBody>();
            body->cameraDistance = 12.0f;
            // Without damping the camera reaches its framing place in the same frame, so tests can
            // compare its position with Over exactly instead of waiting for it to settle.
            body->xDamping = body->yDamping = body->zDamping = 0.0f;
            cam->AddComponent<ImpulseListenerAtTarget>();
            // Only CombatNear gets the follow flag; after SetupPlayer the CombatFar camera of this
            // fixture therefore still follows nothing.
            made->AddCamera(CameraWithType(virtualCamera, type, type == CamerasTypes::CombatNear));
            cameras[type] = virtualCamera;
        }
        object->SetActive(true);
        return made;
    }

    // Reads the virtual camera itself, not the manager's view of it. A type that was not built
    // throws here rather than adding a null entry to the map.
    int Priority(CamerasTypes type) { return cameras.at(type)->priority(); }
    // Where a camera of the fixture stands over a point it frames.
    static Vector3 Over(Vector3 point) {
        // Pitched down 60 degrees, forward is about (0, -0.87, 0.5); twelve metres back along it
        // puts the camera about 10.4 above the point and 6 behind it on z.
        return point - Quaternion::Euler(60.0f, 0.0f, 0.0f) * Vector3::forward() * 12.0f;
    }

    // These pointers do not own their objects; the engine does. They are stale after an engine
    // reset until SetUp and MakeManager run again.
    platform::CameraBrain* brain = nullptr;
    platform::Transform* mainCamera = nullptr;
    platform::Transform* player = nullptr;
    CameraShakeController* shake = nullptr;
    std::map<CamerasTypes, platform::VirtualCamera*> cameras;
};

TEST_F(CameraManagerTest, SwitchingACameraSwitchesItsCompanionsByType) {
    // The table fixes the companion rules. CombatFar on switches CombatNear and CombatDefault off,
    // but switching it off touches no other camera; CombatDefault on leaves Buildings alone;
    // WorldMap clears SceneTransition both when switched on and when switched off; SceneTransition
    // and Buildings come on beside CombatNear.
    struct Case {
        CamerasTypes type;
        bool toggle;
        // The cameras on before the switch, and after it.
        std::vector<CamerasTypes> before, after;
    } cases[] = {
        {CamerasTypes::CombatFar,
         true,
         {CamerasTypes::CombatNear, CamerasTypes::CombatDefault},
         {CamerasTypes::CombatFar}},
        {CamerasTypes::CombatFar,
         false,
         {CamerasTypes::CombatFar, CamerasTypes::CombatNear, CamerasTypes::Buildings},
         {CamerasTypes::CombatNear, CamerasTypes::Buildings}},
        {CamerasTypes::CombatNear,
         true,
         {CamerasTypes::CombatFar, CamerasTypes::CombatDefault},
         {CamerasTypes::CombatNear}},
        {CamerasTypes::CombatDefault,
         true,
         {CamerasTypes::CombatFar, CamerasTypes::Buildings},
         {CamerasTypes::CombatDefault, CamerasTypes::Buildings}},
        {CamerasTypes::WorldMap,
         false,
         {CamerasTypes::WorldMap, CamerasTypes::SceneTransition},
         {}},
        {CamerasTypes::WorldMap, true, {CamerasTypes::SceneTransition}, {CamerasTypes::WorldMap}},
        {CamerasTypes::SceneTransition,
         true,
         {CamerasTypes::CombatNear},
         {CamerasTypes::CombatNear, CamerasTypes::SceneTransition}},
        {CamerasTypes::Buildings,
         true,
         {CamerasTypes::CombatNear},
         {CamerasTypes::CombatNear, CamerasTypes::Buildings}},
    };
    CameraManager* manager = MakeManager({kAllTypes.begin(), kAllTypes.end()});
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type) + (c.toggle ? " on" : " off"));
        // One manager serves all the cases, so the priorities left by the previous case are
        // cleared first.
        for (CamerasTypes type : kAllTypes)
            cameras[type]->SetPriority(0);
        // Switches the entry itself rather than going through the manager, so the starting set is
        // exactly the one listed, with no companion rule applied.
        for (CamerasTypes type : c.before)
            manager->GetCamera(type)->ToggleCamera(true);
        manager->ToggleCamera(c.type, c.toggle);
        // Looks at all eight cameras, so a switch that reaches a camera it should leave alone
        // fails too.
        for (CamerasTypes type : kAllTypes) {
            const bool on = std::find(c.after.begin(), c.after.end(), type) != c.after.end();
            EXPECT_EQ(Priority(type), on ? 10 : CameraManager::CAMERA_DISABLE_PRIORITY)
                << ToString(type);
        }
    }

    // Comes last because the block is not lifted again. The final case left CombatFar at 0, so a
    // priority of 0 after the call shows that the switch was ignored.
    manager->BlockChangeCamera(true);
    manager->ToggleCamera(CamerasTypes::CombatFar, true);
    EXPECT_EQ(Priority(CamerasTypes::CombatFar), 0) << "ignored while blocked";
}

TEST_F(CameraManagerTest, ATabletShapedScreenGetsTheTabletFieldOfView) {
    // The last two rows sit on either side of the limit: 1450 / 1000 = 1.45 still counts as a
    // tablet, 1460 / 1000 = 1.46 does not.
    struct Case {
        int width, height;
        float fov;
    } cases[] = {
        {1536, 2048, 30.0f},  // 0.75
        {2048, 1536, 30.0f},  // 1.33
        {2400, 1080, 25.0f},  // 2.22
        {1450, 1000, 30.0f},  // exactly the tablet aspect
        {1460, 1000, 25.0f},
    };
    GameObject* cam = GameObject::Create("Cam");
    auto* virtualCamera = cam->AddComponent<platform::VirtualCamera>();
    // An entry works without a manager, so the lens rule is tested on its own.
    CameraWithType tablet(virtualCamera, CamerasTypes::CombatNear);
    tablet.SetTabletFOV(30.0f, 25.0f);
    for (const Case& c : cases) {
        platform::Screen::SetResolution(c.width, c.height);
        // 60 is neither of the two configured values, so a lens left over from the previous row
        // cannot pass.
        virtualCamera->lens.fieldOfView = 60.0f;
        // The lens is chosen at the moment of switching on. The entry is already on after the
        // first row, and switching it on again must still apply the new screen shape.
        tablet.ToggleCamera(true);
        EXPECT_FLOAT_EQ(virtualCamera->lens.fieldOfView, c.fov) << c.width << "x" << c.height;
        EXPECT_TRUE(tablet.IsCameraEnabled());
    }
    // A second entry over the same virtual camera, which never had SetTabletFOV called, must leave
    // the lens as it finds it.
    CameraWithType plain(virtualCamera, CamerasTypes::CombatNear);
    virtualCamera->lens.fieldOfView = 60.0f;
    plain.ToggleCamera(true);
    EXPECT_FLOAT_EQ(virtualCamera->lens.fieldOfView, 60.0f) << "no tablet field of view";
    plain.ToggleCamera(false);
    EXPECT_FALSE(plain.IsCameraEnabled());
    // The resolution is static state, so it is put back for the tests that follow.
    platform::Screen::Reset();
}

TEST_F(CameraManagerTest, ACameraIsFoundByItsTypeInAListOutOfOrderOrShort) {
    const std::vector<std::vector<CamerasTypes>> layouts = {
        {CamerasTypes::CinematicOverTheShoulder, CamerasTypes::CombatFar, CamerasTypes::WorldMap,
         CamerasTypes::CombatNear},
        {CamerasTypes::CombatNear},
        {CamerasTypes::SceneTransition, CamerasTypes::Buildings, CamerasTypes::CombatDefault},
    };
    for (const std::vector<CamerasTypes>& layout : layouts) {
        SCOPED_TRACE(layout.size());
        // Without this, types of the previous layout would stay in the map and count as present:
        // CombatFar, for example, when the second layout holds CombatNear alone.
        cameras.clear();
        platform::Engine::Reset();
        SetUp();
        CameraManager* manager = MakeManager(layout);
        for (CamerasTypes type : kAllTypes) {
            for (auto& [held, camera] : cameras)
                camera->SetPriority(0);
            // A fresh capture for each type, so an error logged for an earlier one is not mistaken
            // for this one's.
            platform::LogCapture log;
            manager->ToggleCamera(type, true);
            const bool present = cameras.count(type) != 0;
            // Comparing the two truth values checks both directions: a missing type must log the
            // error and a present one must not.
            EXPECT_EQ(log.Contains("[ERROR] CameraManager: no camera of type " + ToString(type)),
                      !present)
                << ToString(type);
            for (auto& [held, camera] : cameras)
                EXPECT_EQ(camera->priority(), held == type ? 10 : 0)
                    << ToString(type) << " switched " << ToString(held);
        }
        platform::LogCapture log;
        // One past the last enumerator. The enum has a fixed underlying type, so the cast is well
        // defined, and ToString gives the number, which the message then shows.
        manager->ToggleCamera(static_cast<CamerasTypes>(8), true);
        EXPECT_TRUE(log.Contains("[ERROR] CameraManager: no camera of type 8"));
    }
}

TEST_F(CameraManagerTest, TheFollowCameraTracksThePlayerAndAHigherCameraTakesOverAndHandsBack) {
    CameraManager* manager = MakeManager({kAllTypes.begin(), kAllTypes.end()});
    // Above CombatNear's 10, so the rig prefers Buildings while CombatNear stays on; no companion
    // rule switches CombatNear off here.
    manager->GetCamera(CamerasTypes::Buildings)->SetEnabledPriority(20);
    manager->SetupPlayer(player);
    EXPECT_EQ(shake->Target(), player) << "a transform without a survivor is followed itself";
    platform::VirtualCamera* near = cameras[CamerasTypes::CombatNear];
    EXPECT_EQ(near->follow.Get(), player);
    EXPECT_EQ(near->lookAt.Get(), player);
    EXPECT_EQ(cameras[CamerasTypes::CombatFar]->follow.Get(), nullptr);

    // The manager checks the live camera two frames after a switch, so ActiveCamera and the shake
    // controller are read only after a third frame.
    Frames(3, kFrame);
    ASSERT_EQ(brain->ActiveVirtualCamera(), near) << "Init switched CombatNear on";
    EXPECT_EQ(manager->ActiveCamera(), near);
    EXPECT_EQ(shake->CurrentFrameTransposer(), near->Body());
    for (int step = 1; step <= 5; ++step) {
        player->SetPosition(Vector3(0.5f * step, 0.0f, 0.3f * step));
        Frames(1, kFrame);
        ExpectNear(mainCamera->position(), Over(player->position()));
    }

    manager->ToggleCamera(CamerasTypes::Buildings, true);
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), cameras[CamerasTypes::Buildings]);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Priority(CamerasTypes::CombatNear), 10) << "Buildings switches no other";
    // The brain changes camera in the first frame, but the manager learns of it only through its
    // delayed check, hence two more frames before asking it.
    Frames(2, kFrame);
    EXPECT_EQ(manager->ActiveCamera(), cameras[CamerasTypes::Buildings]);
    EXPECT_EQ(shake->CurrentFrameTransposer(), cameras[CamerasTypes::Buildings]->Body());

    // Buildings drops to 0 and CombatNear, never switched off, is the highest again at 10; nothing
    // has to switch it back on.
    manager->ToggleCamera(CamerasTypes::Buildings, false);
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), near);
    EXPECT_TRUE(brain->IsBlending());
    // The blend needs about 15 frames; the limit of 60 ends the run if it never finishes. These
    // frames also leave time for the manager's check to see CombatNear live again.
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return !brain->IsBlending(); }, 60, kFrame));
    ExpectNear(mainCamera->position(), Over(player->position()));
    EXPECT_EQ(manager->ActiveCamera(), near);
    EXPECT_EQ(shake->CurrentFrameTransposer(), near->Body());

    // These calls act on the manager's live camera, so they follow the hand-back, when that is
    // CombatNear.
    manager->DisableInheritPosition();
    EXPECT_FALSE(near->inheritPosition);
    manager->EnableInheritPosition();
    EXPECT_TRUE(near->inheritPosition);
}

TEST_F(CameraManagerTest, ATeleportCutsTheViewToTheNewPlaceWithoutABlend) {
    CameraManager* manager = MakeManager({kAllTypes.begin(), kAllTypes.end()});
    manager->SetupPlayer(player);
    Frames(3, kFrame);
    platform::VirtualCamera* near = cameras[CamerasTypes::CombatNear];
    ASSERT_EQ(brain->ActiveVirtualCamera(), near);
    // Smooth following, so a glide would show.
    near->Body()->xDamping = near->Body()->zDamping = 1.0f;

    const Vector3 far(80.0f, 0.0f, -40.0f);
    // The player moves first and the manager is told afterwards, since the cut brings the camera
    // back at the place the player then has.
    player->SetPosition(far);
    manager->PlayerTeleported();
    // The camera is off for the rest of the frame of the teleport, so the view is read after it
    // has had time to return. Two frames are about 0.07 s, far too short for a damping of 1 or a
    // blend of 0.5 s to finish, so an exact position can only come from a cut.
    Frames(1, kFrame);
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), near);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(mainCamera->position(), Over(far));
    EXPECT_TRUE(near->gameObject()->activeSelf());
}

TEST_F(CameraManagerTest, TheAudioListenerStaysOnThePlayer) {
    CameraManager* manager = MakeManager({CamerasTypes::CombatNear});
    platform::Transform* listener = GameObject::Create("Listener")->transform();
    listener->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    manager->SetAudioListener(listener);
    // With a listener but no player, the manager must leave the listener where it stands.
    Frames(1, kFrame);
    ExpectNear(listener->position(), Vector3(1.0f, 2.0f, 3.0f), 1e-3f, "no player yet");
    manager->SetupPlayer(player);
    player->SetPosition(Vector3(4.0f, 0.0f, 2.0f));
    Frames(1, kFrame);
    ExpectNear(listener->position(), player->position());
}

TEST_F(CameraManagerTest, WithoutOneSetTheListenerAmongTheMainCamerasChildrenFollowsThePlayer) {
    GameObject* ears = GameObject::Create("Audio Listener");
    ears->AddComponent<platform::AudioListener>();
    // Hanging from the main camera, the listener is also carried along whenever that camera moves,
    // unlike the free-standing one in the test above.
    ears->transform()->SetParent(mainCamera, false);
    CameraManager* manager = MakeManager({CamerasTypes::CombatNear});
    // Init has already run on waking; each loading runs it again, so a repeated call has to work.
    manager->Init();
    EXPECT_EQ(manager->AudioListener(), ears->transform());
    manager->SetupPlayer(player);
    player->SetPosition(Vector3(4.0f, 0.0f, 2.0f));
    // Once the camera it hangs from has settled over the player.
    Frames(8, kFrame);
    ExpectNear(ears->transform()->position(), player->position());
}

TEST_F(CameraManagerTest, TheFollowCamerasTakeTheSurvivorsCameraTarget) {
    CameraManager* manager = MakeManager({CamerasTypes::CombatNear, CamerasTypes::CombatFar});
    GameObject* body = GameObject::Create("Survivor");
    auto* survivor = body->AddComponent<Survivor>();
    GameObject* target = GameObject::Create("Camera Target");
    target->transform()->SetParent(body->transform(), false);
    survivor->SetCameraTarget(target->transform());
    manager->SetupPlayer(body->transform());
    // Target stays the transform that was passed in; only the follow cameras and the shake
    // controller are bound to the survivor's camera target.
    EXPECT_EQ(manager->Target(), body->transform());
    EXPECT_EQ(cameras[CamerasTypes::CombatNear]->follow.Get(), target->transform());
    EXPECT_EQ(shake->Target(), target->transform());
}

// A game UI with its drag camera following a target, as the city sets it.
class CameraManagerDragTest : public CameraManagerTest {
protected:
    void SetUp() override {
        CameraManagerTest::SetUp();
        GameObject* ui = GameObject::Create("Game UI");
        drag = GameObject::Create("Drag")->AddComponent<DragCamera>();
        // The drag camera is given to the game UI and never to the manager, so the manager has to
        // reach it without help from the test.
        ui->AddComponent<GameUI>()->SetDragCamera(drag);
        dragTarget = GameObject::Create("Drag Target")->transform();
        // The height of 1 differs from the goals' height of 0, which shows that a move changes x
        // and z but keeps the target's own height: a goal of (10, 0, 20) ends at (10, 1, 20).
        dragTarget->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
        // Keeps the drag camera's own bounds and spring off the target.
        drag->BlockUserMove(true);
    }
    DragCamera* drag = nullptr;
    platform::Transform* dragTarget = nullptr;
};

TEST_F(CameraManagerDragTest, ATimedMoveGlidesTheDragCamerasTargetThere) {
    CameraManager* manager = MakeManager({CamerasTypes::CombatNear, CamerasTypes::CommanderMode});
    drag->ActiveDragCamera(true, dragTarget, false);
    const Vector3 goal(10.0f, 0.0f, 20.0f);

    // No frame runs before the check, so a move of time 0 has to finish inside the call.
    manager->SetCameraPosition(CamerasTypes::CommanderMode, goal, 0.0f);
    ExpectNear(dragTarget->position(), Vector3(10.0f, 1.0f, 20.0f), 1e-3f, "time 0 snaps at once");

    dragTarget->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    manager->SetCameraPosition(CamerasTypes::CommanderMode, goal, 0.2f);
    // Three steps make 0.15 s of the 0.2 s, so the target is still between start and goal; the two
    // steps below bring it to 0.25 s, past the end.
    Frames(3, 0.05f);
    EXPECT_GT(dragTarget->position().x, 0.0f);
    EXPECT_LT(dragTarget->position().x, 10.0f) << "under way after 0.15 s";
    Frames(2, 0.05f);
    ExpectNear(dragTarget->position(), Vector3(10.0f, 1.0f, 20.0f));
    // Displaced after the end: a routine still running would pull the target back to the goal.
    dragTarget->SetPosition(Vector3(1.0f, 1.0f, 1.0f));
    Frames(3, 0.05f);
    ExpectNear(dragTarget->position(), Vector3(1.0f, 1.0f, 1.0f), 1e-3f, "the move has ended");

    // The glide moves the same target whatever the type, but only if the manager has an entry of
    // that type; here it has none for WorldMap.
    manager->SetCameraPosition(CamerasTypes::WorldMap, goal, 0.0f);
    ExpectNear(dragTarget->position(), Vector3(1.0f, 1.0f, 1.0f), 1e-3f, "no WorldMap entry");
}

TEST_F(CameraManagerDragTest, ATimedMoveWaitsForTheDragCamerasTargetUpToFiveSeconds) {
    CameraManager* manager = MakeManager({CamerasTypes::CombatNear});
    const Vector3 goal(10.0f, 0.0f, 20.0f);
    // The drag camera has no target yet, so even a move of time 0 cannot finish in the call and
    // has to wait.
    manager->SetCameraPosition(CamerasTypes::CombatNear, goal, 0.0f);
    // Ten steps are 1 s, well inside the five-second wait, so the target given next is still
    // picked up.
    Frames(10, 0.1f);
    drag->ActiveDragCamera(true, dragTarget, false);
    Frames(1, 0.1f);
    ExpectNear(dragTarget->position(), Vector3(10.0f, 1.0f, 20.0f), 1e-3f, "moved once it had one");

    drag->ActiveDragCamera(false, nullptr, false);
    dragTarget->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    manager->SetCameraPosition(CamerasTypes::CombatNear, goal, 0.0f);
    // 52 steps are 5.2 s, just past the limit, so the move has been dropped before the target
    // returns.
    Frames(52, 0.1f);
    drag->ActiveDragCamera(true, dragTarget, false);
    Frames(2, 0.1f);
    ExpectNear(dragTarget->position(), Vector3(0.0f, 1.0f, 0.0f), 1e-3f, "gave up after 5 s");
}

TEST_F(CameraManagerTest, ASecondManagerDestroysItselfAndTheFirstTakesItsCamerasAlong) {
    CameraManager* first = MakeManager({CamerasTypes::CombatNear});
    GameObject* nearObject = cameras[CamerasTypes::CombatNear]->gameObject();
    EXPECT_EQ(nearObject->transform()->parent(), nullptr) << "taken out of the manager";
    EXPECT_EQ(CameraManager::Instance(), first);

    CameraManager* second = MakeManager({CamerasTypes::CombatFar});
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. It is
    // taken before the frame that removes the object.
    platform::Ref<GameObject> secondObject = second->gameObject();
    Frames(1, kFrame);
    EXPECT_FALSE(secondObject) << "the second manager is gone";
    EXPECT_EQ(CameraManager::Instance(), first);

    // The camera is no longer a child of the manager, so destroying the manager's object does not
    // take it along through the hierarchy; the manager has to destroy it.
    platform::Ref<GameObject> nearHeld = nearObject;
    platform::Object::Destroy(first->gameObject());
    Frames(1, kFrame);
    EXPECT_FALSE(nearHeld) << "the cameras go with their manager";
    // Capturing starts after the destruction, so the message must come from the queries below.
    platform::LogCapture log;
    EXPECT_EQ(CameraManager::Instance(), nullptr);
    EXPECT_EQ(CameraManager::PostProcessing(), nullptr);
    EXPECT_TRUE(log.Contains("Camera Manager not Initialized"));
}

TEST_F(CameraManagerTest, CamerasComeFromTheTemplateWithTheirTogglesAndLeaveTheirParent) {
    // Near sets its optional values away from the defaults (32, 24 and 15 instead of 30, 25 and
    // 10), so values that were not read would show. Far gives only the two required fields and
    // must end up with the default priority of 10.
    WriteFile("templates/Cameras.json", R"({ "name": "Cameras",
      "components": [ { "type": "CameraManager", "m_cameras": [
        { "m_virtualCamera": "Near", "m_type": "CombatNear", "m_followPlayer": true,
          "m_hasTabletFOV": true, "m_tabletFOV": 32, "m_defaultFOV": 24,
          "m_EnabledPriority": 15,
          "m_componentsToToggle": [ { "m_object": "Near", "m_component": "ImpulseListenerAtTarget" } ] },
        { "m_virtualCamera": "Far", "m_type": "CombatFar" } ] } ],
      "children": [
        { "name": "Near", "components": [ { "type": "VirtualCamera", "priority": 0 },
            { "type": "FramingBody" }, { "type": "ImpulseListenerAtTarget" } ] },
        { "name": "Far", "components": [ { "type": "VirtualCamera", "priority": 0 } ] } ] })");
    // Set before the template is built, because CombatNear is switched on, and its lens chosen,
    // while the manager wakes. 2400 / 1080 is about 2.22, wider than a tablet, so the lens gets
    // 24.
    platform::Screen::SetResolution(2400, 1080);
    GameObject* object = platform::Instantiate("Cameras");
    ASSERT_NE(object, nullptr);
    CameraManager* manager = object->GetComponent<CameraManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Cameras().size(), 2u);
    EXPECT_EQ(object->transform()->childCount(), 0);
    const CameraWithType* near = manager->GetCamera(CamerasTypes::CombatNear);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(near->VirtualCamera(), nullptr);
    EXPECT_TRUE(near->FollowPlayer());
    EXPECT_EQ(near->VirtualCamera()->priority(), 15) << "Init switched it on";
    EXPECT_FLOAT_EQ(near->VirtualCamera()->lens.fieldOfView, 24.0f);
    auto* listener = near->VirtualCamera()->GetComponent<ImpulseListenerAtTarget>();
    // CombatFar on switches its companion CombatNear off, and that in turn disables the component
    // listed in Near's toggles.
    manager->ToggleCamera(CamerasTypes::CombatFar, true);
    EXPECT_FALSE(listener->enabled());
    EXPECT_EQ(manager->GetCamera(CamerasTypes::CombatFar)->VirtualCamera()->priority(), 10);
    platform::Screen::Reset();
}

}  // namespace
}  // namespace game
