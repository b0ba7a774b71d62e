/*
 * Drives the trial components through the engine fixture, stepping frames by hand and checking the
 * state they leave in animators, the aim solver, audio, the path agent and renderers. Each test
 * builds its own objects and configures the component before the first frame, then advances with
 * Frames, whose optional second argument is the step in seconds. The blending tests pick round
 * steps so that the expected weights can be worked out by hand. Tests that need an animator graph
 * write JSON controllers under the fixture's root, point the controller folder there and set it to
 * assets/controllers at the end.
 */
#include "devtools/trials/AnimationTrials.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/actions/AnimatorHelper.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/ZombieVisualAspectConfigurator.h"
#include "creatures/ZombieVisualPresetSO.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/IKSolvers.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/navigation/RichAI.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/BlobShadowFoot.h"

using namespace game;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

class AnimationTrialsTest : public platform::testkit::EngineTest {};

// Compares component by component with a small tolerance, because positions and axes that pass
// through rotations and blends pick up rounding error.
void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(AnimationTrialsTest, TheRunEasesInAndOutAndFootstepsPlayLouderForHigherSteps) {
    GameObject* runner = GameObject::Create("Runner");
    auto* source = runner->AddComponent<platform::AudioSource>();
    GameObject* footObject = GameObject::Create("Foot");
    // The foot hangs under the runner before the first frame, so it is already in place when
    // AnimRunTest starts.
    footObject->transform()->SetParent(runner->transform());
    auto* foot = footObject->AddComponent<BlobShadowFoot>();
    auto* run = runner->AddComponent<AnimRunTest>();
    const platform::AudioClip step(0.2f);
    run->SetFootstepSound(&step);
    // With play-on-awake set, the run begins without a ToggleRun call, so the ToggleRun further
    // down is the one that stops it.
    run->SetPlayOnAwake(true);
    Frames(1, 0.1f);  // starts running, then eases 0.3 of the way
    EXPECT_TRUE(run->IsRunning());
    EXPECT_NEAR(run->Speed(), 0.3f, 1e-5f);
    Frames(2, 0.1f);
    // Each 0.1 s frame closes RUN_RATE * 0.1 = 0.3 of the gap to full speed, leaving 0.7 of it.
    // After three frames the speed is 1 - 0.343 = 0.657.
    EXPECT_NEAR(run->Speed(), 1.0f - 0.7f * 0.7f * 0.7f, 1e-5f);

    run->ToggleRun();
    // Stopping eases faster (0.8 of the way at 0.1 s) and snaps to 0 below 0.05.
    float expected = run->Speed();
    // From 0.657 the speed falls to about 0.131, then to about 0.026, which is under STOPPED_SPEED
    // and becomes 0. The third pass checks that it stays there.
    for (int i = 0; i < 3; ++i) {
        Frames(1, 0.1f);
        expected *= 0.2f;
        if (expected < AnimRunTest::STOPPED_SPEED)
            expected = 0.0f;
        EXPECT_NEAR(run->Speed(), expected, 1e-5f) << i;
    }
    EXPECT_EQ(run->Speed(), 0.0f);

    // The pairs fit a volume of twice the step height held to 0..1: 0.2 gives 0.4, 0.8 would give
    // 1.6 and is capped at 1, and a negative height gives 0.
    const struct {
        float height;
        float volume;
    } steps[] = {{0.2f, 0.4f}, {0.8f, 1.0f}, {-0.1f, 0.0f}};
    // Plays are counted from here, so sounds made during the earlier frames don't matter. The
    // silent step still has to raise the count.
    int plays = source->playCount();
    for (const auto& s : steps) {
        // The step is raised on the foot, not on the runner, so a new play also shows that
        // AnimRunTest is listening to its feet.
        foot->OnFootstep(s.height);
        EXPECT_EQ(source->playCount(), ++plays) << s.height;
        EXPECT_FLOAT_EQ(source->volume(), s.volume) << s.height;
        EXPECT_EQ(source->clip(), &step);
    }
    run->SetFootstepSound(nullptr);
    foot->OnFootstep(0.5f);
    EXPECT_EQ(source->playCount(), plays) << "no clip, no sound";
}

// Uses 0.05 s frames throughout: one frame moves the layer by 0.05 / 0.25 = 0.2, and the pole by
// 0.05 / 0.5 = 0.1 on the way in or 0.05 / 0.1 = 0.5 on the way out.
TEST_F(AnimationTrialsTest, TheBowsAimIkBlendsWithTheLayerAndItsPoleAtItsOwnPace) {
    GameObject* archer = GameObject::Create("Archer");
    auto* aim = archer->AddComponent<platform::AimIK>();
    auto* ik = archer->AddComponent<TestIK>();
    GameObject* bone = GameObject::Create("Bone");
    // Turning the bone a quarter round makes its forward differ from the solver's own +z axis, so
    // the axis checks before and after aiming can tell the two apart.
    bone->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // forward +x, up +y
    ik->SetBoneReference(bone->transform());
    Frames(1, 0.05f);
    EXPECT_EQ(ik->CurrentLayerWeight(), 0.0f);
    // Selector 1: the bone's own forward.
    ExpectNear(aim->Axis(), Vector3(1, 0, 0));

    ik->ToggleAim();
    EXPECT_TRUE(ik->Aiming());
    // Layer in over 0.25 s, pole in over 0.5 s, pole out over 0.1 s.
    const struct {
        int frames;
        float layer;
        // Frame counts add up from row to row: after 1, 4 and 6 frames the pole is at 0.1, 0.4 and
        // 0.6. The layer would reach 1.2 by the sixth frame but stops at 1.
        float pole;
    } ramp[] = {{1, 0.2f, 0.1f}, {3, 0.8f, 0.4f}, {2, 1.0f, 0.6f}};
    for (const auto& r : ramp) {
        Frames(r.frames, 0.05f);
        EXPECT_NEAR(ik->CurrentLayerWeight(), r.layer, 1e-4f);
        EXPECT_NEAR(ik->CurrentPoleWeight(), r.pole, 1e-4f);
        EXPECT_NEAR(aim->PositionWeight(), r.layer, 1e-4f);
        EXPECT_NEAR(aim->PoleWeight(), r.pole, 1e-4f);
    }
    // Fully aimed: the solver's own axis.
    ExpectNear(aim->Axis(), Vector3(0, 0, 1));
    // The pole axis blends by what is left of the pole weight. At weight 0.6 the factor is 0.4, so
    // y = -1 + 0.4 * 2 = -0.2, still nearer the downward end.
    const float poleBlend = 1.0f - 0.6f;
    ExpectNear(aim->PoleAxis(), Vector3::Lerp(Vector3(0, -1, 0), Vector3(0, 1, 0), poleBlend));

    // One frame out takes the layer from 1.0 to 0.8 and the pole from 0.6 to 0.1, the pole
    // dropping faster because its fade-out time is shorter.
    ik->ToggleLayer(false);
    Frames(1, 0.05f);
    EXPECT_NEAR(ik->CurrentLayerWeight(), 0.8f, 1e-4f);
    EXPECT_NEAR(ik->CurrentPoleWeight(), 0.1f, 1e-4f);

    // Off while reloading: the solver takes the complement of the layer.
    ik->SetIkOnWhileReloading(false);
    ik->SetManualSetPoleWeight(true);
    // Written straight to the solver, with manual mode already on. Otherwise the component would
    // replace it with its own pole weight in the next frame.
    aim->SetPoleWeight(0.33f);
    Frames(1, 0.05f);
    EXPECT_NEAR(ik->CurrentLayerWeight(), 0.6f, 1e-4f);
    // The layer has dropped another 0.2 to 0.6, so the solver's weight is 1 - 0.6 = 0.4.
    EXPECT_NEAR(aim->PositionWeight(), 0.4f, 1e-4f);
    EXPECT_NEAR(aim->PoleWeight(), 0.33f, 1e-4f) << "a manual pole weight is left alone";
}

TEST_F(AnimationTrialsTest, HandAndLookGoalsFollowTheirObjectsOnlyWhileActive) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        GameObject* body = GameObject::Create("Body");
        auto* animator = body->AddComponent<platform::Animator>();
        // The two branches yield pointers to sibling classes, which the conditional operator can't
        // reconcile by itself. Casting one to the base gives both a common type.
        IKControlSide* control =
            left ? static_cast<IKControlSide*>(body->AddComponent<IKControlLeft>())
                 : body->AddComponent<IKControlRight>();
        const auto goal =
            left ? platform::AvatarIKGoal::LeftHand : platform::AvatarIKGoal::RightHand;
        // The opposite hand is checked too, so a side that wrote to the wrong goal, or to both,
        // would fail.
        const auto other =
            left ? platform::AvatarIKGoal::RightHand : platform::AvatarIKGoal::LeftHand;
        GameObject* hand = GameObject::Create("Hand");
        hand->transform()->SetPosition(Vector3(1, 2, 3));
        hand->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        GameObject* look = GameObject::Create("Look");
        look->transform()->SetPosition(Vector3(0, 1, 9));
        control->SetHandObject(hand->transform());
        control->SetLookObject(look->transform());
        control->SetIkActive(true);
        Frames(1);
        EXPECT_EQ(animator->GetIKPositionWeight(goal), 1.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(goal), 1.0f);
        EXPECT_EQ(animator->GetIKPositionWeight(other), 0.0f);
        ExpectNear(animator->GetIKPosition(goal), Vector3(1, 2, 3));
        // A quaternion and its negation describe the same rotation, so the check is on the angle
        // between the two and not on their components.
        EXPECT_NEAR(Quaternion::Angle(animator->GetIKRotation(goal), Quaternion::Euler(0, 45, 0)),
                    0.0f, 1e-2f);
        EXPECT_EQ(animator->GetLookAtWeight(), 1.0f);
        ExpectNear(animator->GetLookAtPosition(), Vector3(0, 1, 9));

        // Both objects stay assigned, so the weights can only fall to zero because of the active
        // flag.
        control->SetIkActive(false);
        Frames(1);
        EXPECT_EQ(animator->GetIKPositionWeight(goal), 0.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(goal), 0.0f);
        EXPECT_EQ(animator->GetLookAtWeight(), 0.0f);
    }
}

TEST_F(AnimationTrialsTest, TheTontificadorWaitsForSetUpThenSwitchesTheAiAndLocksIt) {
    for (const bool tontificar : {true, false}) {
        SCOPED_TRACE(tontificar);
        GameObject* npc = GameObject::Create("Walker");
        auto* brain = npc->AddComponent<NPCBrain>();
        // Puts the AI in the opposite state to the one expected, so that the component has to
        // switch it in both cases.
        brain->ToggleAllAi(tontificar);
        auto* dummy = npc->AddComponent<TontificadorNPC>();
        dummy->SetTontificar(tontificar);
        // Capturing starts before the frame in which the warning is logged.
        platform::LogCapture log;
        Frames(1);
        EXPECT_EQ(brain->IsThinking(), !tontificar);
        EXPECT_TRUE(brain->AIChangesLocked());
        EXPECT_TRUE(
            log.Contains(platform::LogType::Warning, "[WARNING] Tontificador in use in: Walker"));
        // Tries to undo the switch without the key. The lock must make the call have no effect, so
        // the thinking state is the same as before it.
        brain->ToggleAllAi(tontificar);
        EXPECT_EQ(brain->IsThinking(), !tontificar) << "locked under the tontificador's key";
    }

    // Under an unfinished set-up nothing is switched yet.
    GameObject* npc = GameObject::Create("Waiting");
    auto* bootstrap = npc->AddComponent<NpcInitBootstrap>();
    // Without automatic initialization the set-up stays unfinished until StartInit, which gives
    // the test a stretch in which the component has to wait.
    bootstrap->SetAutoInitialize(false);
    auto* brain = npc->AddComponent<NPCBrain>();
    npc->AddComponent<TontificadorNPC>();
    platform::LogCapture log;
    Frames(3);
    EXPECT_FALSE(brain->AIChangesLocked());
    EXPECT_FALSE(log.Contains("Tontificador in use"));
    bootstrap->StartInit(nullptr);
    // The wait is bounded, so a set-up that never finishes fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 100 && !bootstrap->HasFinished(); ++i)
        Frames(1);
    ASSERT_TRUE(bootstrap->HasFinished());
    // One more frame lets the waiting routine notice the finished set-up and act on it.
    Frames(1);
    EXPECT_TRUE(brain->AIChangesLocked());
    // SetTontificar isn't called in this part, so the default of true applies and the AI ends up
    // off.
    EXPECT_FALSE(brain->IsThinking());
    EXPECT_TRUE(log.Contains("[WARNING] Tontificador in use in: Waiting"));
}

TEST_F(AnimationTrialsTest, AClickSendsTheRootMotionWalkerThereAtTheSlowerOfPathAndAnimation) {
    platform::AnimatorController::SetFolder(Root() / "controllers");
    WriteFile("controllers/TrialSlowRun.json", R"({ "parameters": [
        { "name": "Moving", "type": "Bool" } ],
      "layers": [ { "name": "Base", "defaultState": "Run", "states": [
        { "name": "Run", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 1] } ] } ] })");
    WriteFile("controllers/TrialFastRun.json", R"({ "parameters": [
        { "name": "Moving", "type": "Bool" } ],
      "layers": [ { "name": "Base", "defaultState": "Run", "states": [
        { "name": "Run", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 20] } ] } ] })");
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // The camera looks straight down from above z = 10, so a click in the middle of the screen
    // hits the ground there. The ground box is 0.1 thick around y = 0, which puts the hit at y =
    // 0.05.
    cameraObject->transform()->SetPosition(Vector3(0, 30, 10));
    cameraObject->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<platform::BoxCollider>()->SetSize(Vector3(100, 0.1f, 100));
    platform::Input::SetMousePosition(
        platform::Vector2(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f));

    // The agent would speed up to 3 m/s: the slow run holds it to 1 m/s,
    // the fast one leaves it its own pace.
    const struct {
        const char* controller;
        float minHalfSecond;
        // The slow run covers 1 m/s * 0.5 s = 0.5 m, with a small margin. The fast run may reach
        // the agent's 3 m/s, at most 1.5 m, and the lower bound leaves room for speeding up.
        // Uncapped by the agent, its animation would cover 10 m.
        float maxHalfSecond;
    } cases[] = {{"TrialSlowRun", 0.48f, 0.52f}, {"TrialFastRun", 1.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        GameObject* walker = GameObject::Create("Walker");
        walker->AddComponent<platform::Seeker>();
        auto* agent = walker->AddComponent<platform::RichAI>();
        agent->SetMaxSpeed(3.0f);
        auto* animator = walker->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController(c.controller));
        walker->AddComponent<RootMotionTest>();
        Frames(1);
        EXPECT_FALSE(agent->CanMove()) << "the trial steps the agent itself";
        EXPECT_FALSE(animator->GetBool("Moving"));

        // The button is held for a single frame, so the destination is set once and not again on
        // later frames.
        platform::Input::SetMouseButton(0, true);
        Frames(1);
        platform::Input::SetMouseButton(0, false);
        EXPECT_NEAR((agent->Destination() - Vector3(0, 0.05f, 10)).magnitude(), 0.0f, 0.01f);
        // The path isn't expected in the same frame as the click, so the test allows up to ten
        // more frames for it.
        for (int i = 0; i < 10 && !agent->HasPath(); ++i)
            Frames(1);
        ASSERT_TRUE(agent->HasPath());
        Frames(2);
        EXPECT_TRUE(animator->GetBool("Moving"));
        // Measuring starts once the walker is under way, so the wait for the path doesn't count
        // against the distance.
        const float start = agent->Position().z;
        Frames(25);  // half a second
        const float walked = agent->Position().z - start;
        EXPECT_GE(walked, c.minHalfSecond);
        EXPECT_LE(walked, c.maxHalfSecond);
        // At the default 0.02 s step, 1000 frames are 20 s, about twice what the slow walker needs
        // for 10 m at 1 m/s.
        for (int i = 0; i < 1000 && !agent->ReachedEndOfPath(); ++i)
            Frames(1);
        Frames(1);
        EXPECT_FALSE(animator->GetBool("Moving")) << "arrived";
        // The walker goes before the next case starts, or it would still be in the scene and see
        // the second click.
        platform::Object::DestroyImmediate(walker);
    }
    platform::AnimatorController::SetFolder("assets/controllers");
}

TEST_F(AnimationTrialsTest, NpcButtonsDriveTheScenesFirstBrainAndItsFur) {
    platform::AnimatorController::SetFolder(Root() / "controllers");
    WriteFile("controllers/TrialNpc.json", R"({ "parameters": [
        { "name": "Moving", "type": "Bool" }, { "name": "ZVelocity", "type": "Float" } ],
      "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "length": 1, "loop": true } ] } ] })");
    GameObject* npc = GameObject::Create("Npc");
    auto* animator = npc->AddComponent<platform::Animator>();
    ASSERT_TRUE(animator->SetController("TrialNpc"));
    npc->AddComponent<AnimatorHelper>();
    npc->AddComponent<NPCBrain>();
    auto* settings = GameObject::Create("Camera")->AddComponent<PostProcessingSettings>();
    // No brain or settings are handed over, so the component has to find both in the scene.
    auto* test = GameObject::Create("Buttons")->AddComponent<NPCAnimTest>();
    Frames(1);
    ASSERT_EQ(test->Anim(), animator) << "the scene's first brain, through its helper";

    // Stop sits between Walk and Run, so it has a motion to cancel and Run has to start from rest.
    const struct {
        void (NPCAnimTest::*button)(bool);
        bool moving;
        float velocity;
    } motions[] = {{&NPCAnimTest::Walk, true, 0.5f},
                   {&NPCAnimTest::Stop, false, 0.0f},
                   {&NPCAnimTest::Run, true, 1.0f}};
    for (const auto& m : motions) {
        (test->*m.button)(false);  // a toggle turned off does nothing
        (test->*m.button)(true);
        EXPECT_EQ(animator->GetBool("Moving"), m.moving);
        EXPECT_FLOAT_EQ(animator->GetFloat("ZVelocity"), m.velocity);
    }
    // The rows act on the same settings in turn. FurOff is expected to leave alpha true after
    // FurAlpha, and FurClip then brings the fur back with alpha off.
    const struct {
        void (NPCAnimTest::*button)(bool);
        bool fur;
        bool alpha;
    } furs[] = {{&NPCAnimTest::FurAlpha, true, true},
                {&NPCAnimTest::FurOff, false, true},
                {&NPCAnimTest::FurClip, true, false}};
    for (const auto& f : furs) {
        (test->*f.button)(true);
        EXPECT_EQ(settings->HasFurFX(), f.fur);
        EXPECT_EQ(settings->FurAlpha(), f.alpha);
    }
    platform::AnimatorController::SetFolder("assets/controllers");
}

TEST_F(AnimationTrialsTest, EachTestZombieGetsASeededLookAndStartsItsIdleAtARandomPoint) {
    platform::AnimatorController::SetFolder(Root() / "controllers");
    // The default state is Walk, so finding a zombie in Idle later shows that the component
    // started it.
    WriteFile("controllers/TrialZombie.json", R"({ "parameters": [],
      "layers": [ { "name": "Base", "defaultState": "Walk", "states": [
        { "name": "Walk", "length": 1, "loop": true },
        { "name": "Idle", "length": 1, "loop": true } ] } ] })");
    auto mesh = std::make_shared<platform::Mesh>("TrialZombieBody");
    mesh->AddBlendShape("Fat");
    ZombieVisualPresetSO presets;
    std::vector<VisualPreset> looks(1);
    // Seven distinct weights make it visible in the blend shape which entry a seed picked.
    for (float weight : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f})
        looks[0].blendShapeConfigs.push_back({{weight}});
    presets.SetVisualPresets(looks);
    auto* configurator =
        GameObject::Create("Configurator")->AddComponent<ZombieVisualAspectConfigurator>();
    // Zombies and their references come from the same builder and share one mesh, so a difference
    // in weight can only come from how they were configured.
    const auto makeZombie = [&mesh]() {
        GameObject* root = GameObject::Create("Zombie");
        EXPECT_TRUE(root->AddComponent<platform::Animator>()->SetController("TrialZombie"));
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform());
        auto* renderer = body->AddComponent<platform::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        return root;
    };
    std::vector<GameObject*> zombies = {makeZombie(), makeZombie(), makeZombie()};
    GameObject* host = GameObject::Create("Variations");
    // The host stays inactive until its zombies and preset are set, so the component can't start
    // without them.
    host->SetActive(false);
    auto* variations = host->AddComponent<ZombieVariationTestecr>();
    variations->SetZombies(zombies);
    variations->SetPreset(&presets);
    host->SetActive(true);

    platform::Random::InitState(21);
    // The tiny step moves a one-second idle by only 0.0001 of its length, well inside the 1e-3
    // tolerance on its start point.
    Frames(1, 0.0001f);
    // Per zombie a seed below 9999, then the idle's start, from the game's stream.
    platform::Random::InitState(21);
    for (GameObject* zombie : zombies) {
        // The upper bound of the integer range is excluded, so the highest seed is 9998, the same
        // as MAX_SEED.
        const int seed = platform::Random::Range(0, 9999);
        const float start = platform::Random::Range(0.0f, 1.0f);
        // Saves the stream right after this zombie's two draws, because building and configuring
        // the reference may draw from it or reseed it.
        const platform::Random::State stream = platform::Random::state();
        GameObject* reference = makeZombie();
        auto* referenceBody = reference->GetComponentInChildren<platform::SkinnedMeshRenderer>();
        configurator->ConfigureZombie(referenceBody, &presets, seed);
        // Without this, the next pass would read its seed from the wrong place in the stream and
        // the comparison would drift from the second zombie on.
        platform::Random::SetState(stream);
        auto* body = zombie->GetComponentInChildren<platform::SkinnedMeshRenderer>();
        EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), referenceBody->GetBlendShapeWeight(0));
        const platform::AnimatorStateInfo state =
            zombie->GetComponent<platform::Animator>()->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName("Idle"));
        EXPECT_NEAR(state.normalizedTime, start, 1e-3f);
    }
    platform::AnimatorController::SetFolder("assets/controllers");
}

}  // namespace
