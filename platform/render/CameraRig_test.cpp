/*
 * Steps a test engine frame by frame and checks which pose and lens the main camera ends up with,
 * and how impulses are felt at a listening point. The camera tests put a brain on the main camera,
 * add virtual cameras that compete by priority, run Frames, and then read the main camera's
 * transform. Setup therefore has to come before the frame that should show it. The impulse tests
 * fire a source and query CameraImpulse directly, with no camera involved; its impulses are shared
 * static state that outlives the call that fired them.
 */
#include "platform/render/CameraRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Logs every stage it sees, and adds its corrections at one stage.
class RecordingExtension : public CameraExtension {
public:
    // Called once per stage for each virtual camera update. The log entry is written before the
    // correction, and at every stage, so the order can be checked even where nothing is changed.
    // Corrections are accumulated onto the state rather than assigned, which lets several
    // extensions contribute to one frame.
    void PostPipelineStageCallback(VirtualCamera& /*camera*/, CameraStage stage, CameraState& state,
                                   float /*deltaTime*/) override {
        if (log != nullptr)
            log->emplace_back(id, stage);
        if (stage == correctAt) {
            state.positionCorrection += positionCorrection;
            state.orientationCorrection = state.orientationCorrection * orientationCorrection;
        }
    }

    int id = 0;
    // Not owned. Several extensions may share one log, which is how their relative order becomes
    // visible; null turns logging off.
    std::vector<std::pair<int, CameraStage>>* log = nullptr;
    CameraStage correctAt = CameraStage::Noise;
    // Left at zero, with the identity rotation below, an extension observes the stages without
    // changing the result.
    Vector3 positionCorrection;
    Quaternion orientationCorrection = Quaternion::identity();
};

// Shared setup for the rig tests. A test calls MakeBrain before it uses m_camera or MainPosition,
// because the pointer is null until then.
class CameraRigTest : public testkit::EngineTest {
protected:
    // The main camera: a 200 x 100 rect (aspect 2) and a brain blending
    // linearly over one second.
    CameraBrain* MakeBrain(CameraBlendStyle style = CameraBlendStyle::Linear) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        // Replaced on every call, so a test that resets the engine between cases has to call
        // MakeBrain again before it reads the main camera.
        m_camera = go->AddComponent<Camera>();
        m_camera->SetPixelRect({0, 0, 200, 100});
        CameraBrain* brain = go->AddComponent<CameraBrain>();
        brain->blendStyle = style;
        brain->blendTime = 1.0f;
        return brain;
    }
    // Creation order matters to callers: of two cameras with equal priority, the one made later
    // wins. The pose is set before the component is added, so the camera never exists at a
    // different place.
    VirtualCamera* MakeVirtualCamera(int priority, Vector3 position,
                                     Quaternion rotation = Quaternion::identity()) {
        GameObject* go = GameObject::Create("Virtual Camera");
        go->transform()->SetPositionAndRotation(position, rotation);
        VirtualCamera* camera = go->AddComponent<VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }
    Vector3 MainPosition() const { return m_camera->transform()->position(); }

    Camera* m_camera = nullptr;
};

}  // namespace

// The steps build on each other, each starting from the state the one before it left. For
// instance, once the object of high is inactive and low is destroyed, tie is the only candidate
// remaining, although it was never touched itself.
TEST_F(CameraRigTest, HighestPriorityEnabledCameraIsLiveAndTiesGoToTheMostRecent) {
    CameraBrain* brain = MakeBrain(CameraBlendStyle::Cut);
    VirtualCamera* low = MakeVirtualCamera(5, {1, 0, 0});
    VirtualCamera* high = MakeVirtualCamera(20, {2, 0, 0});
    VirtualCamera* tie = MakeVirtualCamera(20, {3, 0, 0});
    // One change to the scene and the camera expected to be live one frame later.
    const struct Step {
        const char* what;
        std::function<void()> act;
        VirtualCamera* live;
    } steps[] = {
        {"the later of two equal priorities", [] {}, tie},
        {"a priority given counts as the latest activation", [&] { high->SetPriority(20); }, high},
        {"a disabled camera is out", [&] { high->SetEnabled(false); }, tie},
        {"re-enabled, it is the most recent again", [&] { high->SetEnabled(true); }, high},
        {"an inactive object is out", [&] { high->gameObject()->SetActive(false); }, tie},
        {"a higher priority wins", [&] { low->SetPriority(30); }, low},
        {"a destroyed camera is out", [&] { Object::DestroyImmediate(low->gameObject()); }, tie},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frames(1);
        EXPECT_EQ(brain->ActiveVirtualCamera(), step.live);
        ExpectNear(MainPosition(), step.live->transform()->position());
    }
    // With no candidate left the brain reports null and stops writing the pose, so the main camera
    // keeps the last position it was given, that of tie.
    tie->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(MainPosition(), {3, 0, 0});  // left where it was
}

// The eased weights follow 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. Position,
// angle and field of view must all use that same weight, so on the first eased frame they are x =
// 1.25, about 14.06 degrees and 46.25.
TEST_F(CameraRigTest, SwitchBlendsPoseAndLensAlongTheStyleCurve) {
    const struct Case {
        CameraBlendStyle style;
        float weights[4];  // after each 0.25 s frame of a 1 s blend
    } cases[] = {
        {CameraBlendStyle::Linear, {0.25f, 0.5f, 0.75f, 1.0f}},
        {CameraBlendStyle::EaseInOut, {0.15625f, 0.5f, 0.84375f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // Starts each style without the cameras of the previous one; otherwise the old priority 20
        // camera would still be competing.
        Engine::Reset();
        CameraBrain* brain = MakeBrain(c.style);
        VirtualCamera* from = MakeVirtualCamera(10, {0, 0, 0});
        from->lens.fieldOfView = 40.0f;
        Frames(1);
        // Made only after a frame has run with the first camera live, since a switch needs
        // something to blend from. The frame that notices the new camera already advances the
        // blend, hence a weight of 0.25 and not 0 after the first step.
        VirtualCamera* to = MakeVirtualCamera(20, {8, 0, 0}, Quaternion::Euler(0, 90, 0));
        to->lens.fieldOfView = 80.0f;
        for (int frame = 0; frame < 4; ++frame) {
            Frames(1, 0.25f);
            const float w = c.weights[frame];
            EXPECT_EQ(brain->ActiveVirtualCamera(), to);
            EXPECT_EQ(brain->IsBlending(), w < 1.0f);
            ExpectNear(MainPosition(), {8 * w, 0, 0});
            EXPECT_NEAR(
                Quaternion::Angle(m_camera->transform()->rotation(), Quaternion::identity()),
                90 * w, 0.05f);
            EXPECT_NEAR(m_camera->fieldOfView(), 40 + 40 * w, 1e-3f);
        }
        // At full weight the blend is over: the outgoing camera is dropped and the progress stays
        // at 1.
        EXPECT_EQ(brain->OutgoingVirtualCamera(), nullptr);
        EXPECT_EQ(brain->BlendProgress(), 1.0f);
    }
}

// Three separate reasons not to blend. In two of the cases the brain's style is EaseInOut with a
// one second blend, so a cut there can only come from the cleared state or from the absence of a
// live camera.
TEST_F(CameraRigTest, SwitchesThatCutAreAtTheNewPoseOnTheNextFrame) {
    const struct Case {
        const char* what;
        CameraBlendStyle style;
        bool clearPreviousState;
        bool noCameraBefore;
    } cases[] = {
        {"a cleared previous state", CameraBlendStyle::EaseInOut, true, false},
        {"the cut style", CameraBlendStyle::Cut, false, false},
        {"no live camera before the switch", CameraBlendStyle::EaseInOut, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        CameraBrain* brain = MakeBrain(c.style);
        VirtualCamera* first = MakeVirtualCamera(10, {0, 0, 0});
        Frames(1);
        // The extra frame lets the brain settle on having no live camera. Without it the switch
        // would happen straight from the camera just turned off, whose last pose can still serve
        // as the start of a blend.
        if (c.noCameraBefore) {
            first->SetEnabled(false);
            Frames(1);
        }
        VirtualCamera* next = MakeVirtualCamera(20, {5, 5, 0});
        // Clearing the flag asks for one frame without history. It has to be done before the frame
        // that makes the camera live.
        next->previousStateIsValid = !c.clearPreviousState;
        Frames(1);
        EXPECT_EQ(brain->ActiveVirtualCamera(), next);
        EXPECT_FALSE(brain->IsBlending());
        ExpectNear(MainPosition(), {5, 5, 0});
        EXPECT_TRUE(next->previousStateIsValid);  // set again by the pass
    }
}

// Linear blend from (0, 0, 0) to (8, 0, 0) in quarter steps. While the outgoing camera is enabled
// its current pose is read each frame, so moving it changes the blend midway.
TEST_F(CameraRigTest, OutgoingCameraMovesUntilDeactivatedThenItsPoseFreezes) {
    CameraBrain* brain = MakeBrain();
    VirtualCamera* from = MakeVirtualCamera(10, {0, 0, 0});
    Frames(1);
    MakeVirtualCamera(20, {8, 0, 0});
    Frames(1, 0.25f);
    EXPECT_EQ(brain->OutgoingVirtualCamera(), from);
    ExpectNear(MainPosition(), {2, 0, 0});

    // At weight 0.5 the blend lies halfway between (0, 4, 0) and (8, 0, 0), which is (4, 2, 0).
    from->transform()->SetPosition({0, 4, 0});
    Frames(1, 0.25f);
    ExpectNear(MainPosition(), {4, 2, 0});

    // The move to y = 100 comes after the disable and must not be seen. The frozen pose (0, 4, 0)
    // contributes a quarter, giving y = 1; a live read would give 25.
    from->SetEnabled(false);
    from->transform()->SetPosition({0, 100, 0});
    Frames(1, 0.25f);
    EXPECT_EQ(brain->OutgoingVirtualCamera(), nullptr);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(MainPosition(), {6, 1, 0});
}

// The camera that was live is already inactive when the brain looks for a successor, so the blend
// must start from its remembered pose. A quarter of the way from x = 8 to x = 0 is 6; jumping to
// the follow camera would give 0.
TEST_F(CameraRigTest, HandingBackBlendsFromTheLastPoseOfTheCameraSwitchedOff) {
    CameraBrain* brain = MakeBrain();
    VirtualCamera* follow = MakeVirtualCamera(10, {0, 0, 0});
    VirtualCamera* combat = MakeVirtualCamera(20, {8, 0, 0});
    Frames(1);
    combat->gameObject()->SetActive(false);
    Frames(1, 0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(MainPosition(), {6, 0, 0});
}

// Inheriting rewrites the virtual camera's own transform, rotation included, and not just the view
// shown. With the flag off, the camera goes live at the place where it was created.
TEST_F(CameraRigTest, InheritPositionStartsFromThePreviousLiveCamerasPose) {
    for (const bool inherit : {true, false}) {
        SCOPED_TRACE(inherit);
        Engine::Reset();
        MakeBrain(CameraBlendStyle::Cut);
        const Quaternion turned = Quaternion::Euler(0, 45, 0);
        MakeVirtualCamera(10, {3, 2, 1}, turned);
        Frames(1);
        VirtualCamera* next = MakeVirtualCamera(20, {50, 0, 0});
        next->inheritPosition = inherit;
        Frames(1);
        const Vector3 expected = inherit ? Vector3(3, 2, 1) : Vector3(50, 0, 0);
        ExpectNear(next->transform()->position(), expected);
        ExpectNear(MainPosition(), expected);
        EXPECT_EQ(next->transform()->rotation() == turned, inherit);
    }
}

// A framing body moves the camera only as far as needed to bring the target back into the dead
// zone. The zone sizes are fractions of the view, so they depend on the aspect: framed for the
// square camera, the zone would reach only 5 to each side, and the target at x = 8 would already
// drag the camera along.
TEST_F(CameraRigTest, FramingBodyStandsBehindTheTargetAndHoldsItInTheDeadZone) {
    // A square camera also tagged as main, found first: the view is framed
    // for the camera its brain drives (aspect 2), not for that one.
    GameObject* square = GameObject::Create("Square Camera");
    square->SetTag("MainCamera");
    square->AddComponent<Camera>()->SetPixelRect({0, 0, 100, 100});
    MakeBrain(CameraBlendStyle::Cut);
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, 0});
    camera->lens.fieldOfView = 90.0f;  // at depth 10 the view is 20 high, 40 wide
    FramingBody* body = camera->gameObject()->AddComponent<FramingBody>();
    // Without damping every correction is complete within its frame, so the expected positions are
    // exact.
    body->xDamping = body->yDamping = body->zDamping = 0.0f;
    body->deadZoneWidth = 0.5f;   // 10 either side at depth 10
    body->deadZoneHeight = 0.2f;  // 2 up or down
    GameObject* target = GameObject::Create("Target");
    camera->follow = target->transform();
    EXPECT_EQ(camera->Body(), body);

    // Each row starts from the camera position the previous row produced. With the target at x =
    // 15 and the zone reaching 10 to the side, the camera moves 5, and the target then sits at 0.5
    // + 10 / 40 = 0.75 of the view. At y = 3 it is 1 beyond the zone's 2, so the camera rises by
    // 1.
    const struct Step {
        Vector3 target;
        Vector3 camera;
        float viewportX;
    } steps[] = {
        {{0, 0, 0}, {0, 0, -10}, 0.5f},    // first frame: centred at the distance
        {{8, 0, 0}, {0, 0, -10}, 0.7f},    // inside the zone: still
        {{15, 0, 0}, {5, 0, -10}, 0.75f},  // out: back to the zone's edge
        {{15, 3, 0}, {5, 1, -10}, 0.75f},
        {{15, 3, 4}, {5, 1, -6}, 0.75f},  // depth has no dead zone
    };
    for (const Step& step : steps) {
        target->transform()->SetPosition(step.target);
        Frames(1);
        ExpectNear(camera->transform()->position(), step.camera);
        EXPECT_NEAR(m_camera->WorldToViewportPoint(step.target).x, step.viewportX, 1e-3f);
    }
}

TEST_F(CameraRigTest, FramingBodyHoldsTheTargetAtItsScreenXOnACutAndAfterAMove) {
    MakeBrain(CameraBlendStyle::Cut);
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, 0});
    camera->lens.fieldOfView = 90.0f;  // at depth 10 the view is 40 wide
    FramingBody* body = camera->gameObject()->AddComponent<FramingBody>();
    body->xDamping = body->yDamping = body->zDamping = 0.0f;
    GameObject* target = GameObject::Create("Target");
    camera->follow = target->transform();

    const struct Case {
        float screenX;
        float cameraX;  // with the target at x = 0
    } cases[] = {{0.5f, 0.0f}, {0.25f, 10.0f}, {0.75f, -10.0f}, {-1.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenX);
        body->screenX = c.screenX;
        // Discards the history of the previous case, so the body places the camera afresh for the
        // new screenX.
        camera->previousStateIsValid = false;
        target->transform()->SetPosition({0, 0, 0});
        Frames(1);
        ExpectNear(camera->transform()->position(), {c.cameraX, 0, -10});
        // A target that moves is brought back to the same place on screen.
        target->transform()->SetPosition({6, 0, 0});
        Frames(1);
        ExpectNear(camera->transform()->position(), {c.cameraX + 6, 0, -10});
        EXPECT_NEAR(m_camera->WorldToViewportPoint({6, 0, 0}).x, std::clamp(c.screenX, 0.0f, 1.0f),
                    1e-3f);
    }
}

// Damping applies along the camera's own axes and not the world's. The camera is turned by 90
// degrees so that mixing the two up would give visibly different positions.
TEST_F(CameraRigTest, FramingBodyDampsPerAxisUnlessThePreviousStateIsInvalid) {
    MakeBrain(CameraBlendStyle::Cut);
    const Quaternion facingRight = Quaternion::Euler(0, 90, 0);
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, 0}, facingRight);
    FramingBody* body = camera->gameObject()->AddComponent<FramingBody>();
    body->cameraDistance = 10.0f;
    body->xDamping = 1.0f;  // camera right: world -z
    body->yDamping = 2.0f;
    body->zDamping = 0.0f;  // camera forward: world +x
    GameObject* target = GameObject::Create("Target");
    camera->follow = target->transform();
    Frames(1, 0.1f);
    ExpectNear(camera->transform()->position(), {-10, 0, 0});

    // The undamped goal is (-5, 10, -10). A damping time is the time in which 99% of a gap is
    // closed, so after one second the fraction left is 0.01^(1 / damping): 0.01 for x and 0.1 for
    // y. Those leave z at -9.9 and y at 9, while the depth axis arrives at once.
    target->transform()->SetPosition({5, 10, -10});
    Frames(10, 0.1f);  // one second: 99% of x's gap, 90% of y's
    ExpectNear(camera->transform()->position(), {-5, 9, -9.9f});

    // An invalid previous state skips the damping for a frame, so the remaining gaps close in a
    // single 0.1 s step.
    camera->previousStateIsValid = false;
    Frames(1, 0.1f);
    ExpectNear(camera->transform()->position(), {-5, 10, -10});
}

// The turn is written to the virtual camera's own transform as well as shown by the main camera.
TEST_F(CameraRigTest, LookAtTurnsTheCameraToItsTarget) {
    MakeBrain(CameraBlendStyle::Cut);
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, 0});
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    camera->lookAt = target->transform();
    Frames(1);
    ExpectNear(m_camera->transform()->forward(), {1, 0, 0});
    ExpectNear(camera->transform()->forward(), {1, 0, 0});
}

// Both follow and lookAt are set here. While the camera lags behind, the direction to the target
// differs from the 60 degree pitch, so aiming at it would tilt the view; the final angle must
// still be the one the camera was given.
TEST_F(CameraRigTest, AFramingBodyKeepsItsAngleWhileADampedCameraChasesItsLookAtTarget) {
    MakeBrain(CameraBlendStyle::Cut);
    const Quaternion steep = Quaternion::Euler(60, 0, 0);
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, 0}, steep);
    FramingBody* body = camera->gameObject()->AddComponent<FramingBody>();
    body->cameraDistance = 10.0f;
    GameObject* target = GameObject::Create("Target");
    camera->follow = target->transform();
    camera->lookAt = target->transform();
    Frames(1, 0.1f);
    // The target moves 0.2 per 0.1 s frame and stops at z = 9.8.
    for (int i = 0; i < 50; ++i) {
        target->transform()->SetPosition({0, 0, 0.2f * static_cast<float>(i)});
        Frames(1, 0.1f);
    }
    // Five seconds at rest let the damping settle before positions are compared. The camera should
    // then be 10 back along its forward, at about (0, 8.66, 4.8).
    Frames(50, 0.1f);
    ExpectNear(m_camera->transform()->forward(), steep * Vector3::forward());
    ExpectNear(camera->transform()->position(),
               target->transform()->position() - steep * Vector3::forward() * 10.0f);
}

// The stages form the outer loop and the extensions the inner one, in the order they were added.
// Corrections made at Noise and at Finalize both reach the main camera, while the virtual camera's
// transform stays uncorrected; otherwise they would pile up from frame to frame.
TEST_F(CameraRigTest, ExtensionsSeeEveryStageInOrderAndCorrectOnlyTheMainCamera) {
    MakeBrain(CameraBlendStyle::Cut);
    VirtualCamera* camera = MakeVirtualCamera(10, {1, 2, 3});
    std::vector<std::pair<int, CameraStage>> log;
    auto* first = camera->gameObject()->AddComponent<RecordingExtension>();
    first->id = 1;
    first->log = &log;
    first->positionCorrection = {0, 1, 0};
    auto* second = camera->gameObject()->AddComponent<RecordingExtension>();
    second->id = 2;
    second->log = &log;
    second->correctAt = CameraStage::Finalize;
    second->orientationCorrection = Quaternion::Euler(0, 90, 0);
    auto* off = camera->gameObject()->AddComponent<RecordingExtension>();
    off->id = 3;
    off->log = &log;
    // A disabled extension is skipped entirely, so id 3 must not show up in the log.
    off->SetEnabled(false);
    Frames(1);

    const std::vector<std::pair<int, CameraStage>> expected = {
        {1, CameraStage::Body},     {2, CameraStage::Body},     {1, CameraStage::Aim},
        {2, CameraStage::Aim},      {1, CameraStage::Noise},    {2, CameraStage::Noise},
        {1, CameraStage::Finalize}, {2, CameraStage::Finalize},
    };
    EXPECT_EQ(log, expected);
    ExpectNear(MainPosition(), {1, 3, 3});
    ExpectNear(m_camera->transform()->forward(), {1, 0, 0});
    ExpectNear(camera->transform()->position(), {1, 2, 3});
    ExpectNear(camera->transform()->forward(), {0, 0, 1});
}

// The main camera starts somewhere else on purpose: a ray built from that old pose would start
// near (5, 5, 5) and point along +x. The origin at z = -9.5 is the rig's -10 plus the near plane
// of 0.5, so the lens has been applied too.
TEST_F(CameraRigTest, ScreenRaysAfterAFrameUseThePoseTheRigDecided) {
    MakeBrain(CameraBlendStyle::Cut);
    m_camera->transform()->SetPositionAndRotation({5, 5, 5}, Quaternion::Euler(0, 90, 0));
    VirtualCamera* camera = MakeVirtualCamera(10, {0, 0, -10});
    camera->lens.nearClipPlane = 0.5f;
    Frames(1);
    const Ray ray = Camera::main()->ScreenPointToRay({100, 50, 0});
    ExpectNear(ray.origin(), {0, 0, -9.5f});
    ExpectNear(ray.direction(), {0, 0, 1});
}

// Exercises deserialization on bare components that belong to no game object.
TEST_F(CameraRigTest, ComponentsAreRegisteredAndReadTheirFields) {
    for (const char* name : {"CameraBrain", "VirtualCamera", "FramingBody", "ImpulseSource"})
        EXPECT_TRUE(ComponentRegistry::Has(name)) << name;

    // Returns the collected error text, empty when all went well. The error list is new on each
    // call, so one bad document does not affect the next check. Finish is what reports fields
    // nobody read, and therefore has to follow Deserialize.
    const auto read = [](Component& component, const char* text) {
        ContentErrors errors;
        nlohmann::json root;
        EXPECT_TRUE(ParseJsonText(text, "rig.json", root, errors));
        JsonReader reader(root, "rig.json", "", errors);
        component.Deserialize(reader);
        reader.Finish();
        return errors.ToString();
    };
    CameraBrain brain;
    EXPECT_EQ(read(brain, R"({"blendStyle": "Linear", "blendTime": 0.5, "ignoreTimeScale": true})"),
              "");
    EXPECT_EQ(brain.blendStyle, CameraBlendStyle::Linear);
    EXPECT_EQ(brain.blendTime, 0.5f);
    EXPECT_TRUE(brain.ignoreTimeScale);
    // An unknown style name is reported and the value read earlier is kept.
    EXPECT_NE(read(brain, R"({"blendStyle": "Smooth"})"), "");
    EXPECT_EQ(brain.blendStyle, CameraBlendStyle::Linear);

    VirtualCamera camera;
    EXPECT_EQ(read(camera, R"({"priority": 30, "fieldOfView": 35, "orthographic": true,
                               "orthographicSize": 12, "inheritPosition": true})"),
              "");
    EXPECT_EQ(camera.priority(), 30);
    EXPECT_EQ(camera.lens.fieldOfView, 35.0f);
    EXPECT_TRUE(camera.lens.orthographic);
    EXPECT_EQ(camera.lens.orthographicSize, 12.0f);
    EXPECT_TRUE(camera.inheritPosition);

    // An unknown field is an error but does not stop the known ones from being applied.
    FramingBody body;
    EXPECT_EQ(read(body, R"({"cameraDistance": 7, "deadZoneWidth": 0.3,
                             "trackedObjectOffset": [0, 1, 0], "distance": 3})"),
              "rig.json: distance: unknown field");
    EXPECT_EQ(body.cameraDistance, 7.0f);
    EXPECT_EQ(body.trackedObjectOffset, Vector3(0, 1, 0));

    ImpulseSource source;
    EXPECT_EQ(read(source, R"({"channel": 4, "decayTime": 0.1, "impactRadius": 2})"), "");
    EXPECT_EQ(source.channel, 4);
    EXPECT_EQ(source.decayTime, 0.1f);
}

// ---------------------------------------------------------------------------

namespace {

// Shared setup for the impulse tests. Time has to advance before an offset can be checked, because
// the wave depends on the age of the impulse.
class CameraImpulseTest : public testkit::EngineTest {
protected:
    // Fires along velocity at the origin; one oscillation per second, so at
    // ages 0.25 + k/2 the wave is at its peaks.
    ImpulseSource* MakeSource(float attack, float sustain, float decay) {
        GameObject* go = GameObject::Create("Impulse");
        ImpulseSource* source = go->AddComponent<ImpulseSource>();
        source->frequency = 1.0f;
        source->attackTime = attack;
        source->sustainTime = sustain;
        source->decayTime = decay;
        source->impactRadius = 5.0f;
        source->dissipationDistance = 10.0f;
        source->rotationGain = 0.0f;
        return source;
    }
    // Drops the rotation, for tests that only care about the offset. The default mask has every
    // bit set and so listens to all channels.
    static bool Felt(Vector3 at, Vector3& offset, bool distance2D = false, int mask = ~0) {
        Quaternion rotation;
        return CameraImpulse::GetImpulseAt(at, distance2D, mask, offset, rotation);
    }
};

}  // namespace

TEST_F(CameraImpulseTest, OscillatesAlongTheVelocityInsideItsEnvelopeThenExpires) {
    MakeSource(0.5f, 1.0f, 1.0f)->GenerateImpulse({0, 2, 0});
    const struct Sample {
        int frames;  // of 0.25 s since the last sample
        float offsetY;
    } samples[] = {
        {1, 1.0f},   // 0.25: half-way up the attack
        {4, 2.0f},   // 1.25: sustained
        {2, -1.5f},  // 1.75: a quarter into the decay, at a trough
        {2, 0.5f},   // 2.25
    };
    for (const Sample& s : samples) {
        Frames(s.frames, 0.25f);
        SCOPED_TRACE(Time::time());
        Vector3 offset;
        EXPECT_TRUE(Felt({0, 0, 0}, offset));
        ExpectNear(offset, {0, s.offsetY, 0});
    }
    Frames(1, 0.25f);  // 2.5: over
    EXPECT_FALSE(CameraImpulse::HasActiveImpulses());
    // Filled with other values first, to show that a query that finds nothing still overwrites
    // both outputs with zero and identity.
    Vector3 offset(9, 9, 9);
    Quaternion rotation = Quaternion::Euler(10, 0, 0);
    EXPECT_FALSE(CameraImpulse::GetImpulseAt({0, 0, 0}, false, ~0, offset, rotation));
    EXPECT_EQ(offset, Vector3::zero());
    EXPECT_EQ(rotation, Quaternion::identity());
}

// Full strength reaches out to the impact radius of 5 and then fades linearly over another 10, so
// distance 10 gives 0.5 and 15 gives nothing. The 2D distance ignores y: (0, 20, 3) counts as 3
// away. Channels are bits, so masks 2 and 3 hear channel 2, but 1 and 4 do not.
TEST_F(CameraImpulseTest, FallsOffWithDistanceAndListensOnlyToItsChannels) {
    ImpulseSource* source = MakeSource(0.0f, 1.0f, 1.0f);
    source->channel = 2;
    source->GenerateImpulseAt({0, 0, 0}, {1, 0, 0});
    Frames(1, 0.25f);
    const struct Case {
        Vector3 listener;
        bool distance2D;
        int mask;
        float strength;  // < 0: not felt
    } cases[] = {
        {{3, 0, 0}, false, ~0, 1.0f}, {{5, 0, 0}, false, 2, 1.0f},
        {{10, 0, 0}, false, 3, 0.5f}, {{15, 0, 0}, false, ~0, -1.0f},
        {{0, 20, 3}, true, ~0, 1.0f}, {{0, 20, 3}, false, ~0, -1.0f},
        {{0, 0, 0}, false, 1, -1.0f}, {{0, 0, 0}, false, 4, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.listener.x << "," << c.listener.y << "," << c.listener.z << " 2D "
                     << c.distance2D << " mask " << c.mask);
        Vector3 offset;
        EXPECT_EQ(Felt(c.listener, offset, c.distance2D, c.mask), c.strength >= 0.0f);
        ExpectNear(offset, {std::max(c.strength, 0.0f), 0, 0});
    }
}

// An impulse keeps the gains its source had when it was fired. The first stays at x = 1 although
// the amplitude gain is doubled afterwards; the second gets 0.5 * 2 = 1 along y, and with that
// amplitude a rotation gain of 10 turns the view by 10 degrees at the peak.
TEST_F(CameraImpulseTest, SeveralImpulsesAddUpAndTurnTheViewByTheRotationGain) {
    ImpulseSource* source = MakeSource(0.0f, 1.0f, 1.0f);
    source->GenerateImpulseAt({0, 0, 0}, {1, 0, 0});
    source->amplitudeGain = 2.0f;
    source->rotationGain = 10.0f;
    source->GenerateImpulseAt({0, 0, 0}, {0, 0.5f, 0});
    Frames(1, 0.25f);
    Vector3 offset;
    Quaternion rotation;
    EXPECT_TRUE(CameraImpulse::GetImpulseAt({0, 0, 0}, false, ~0, offset, rotation));
    ExpectNear(offset, {1, 1, 0});
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::identity()), 10.0f, 0.01f);
}

// These impulses last ten seconds and no frame is run, so they cannot have expired by themselves
// when the checks find none.
TEST_F(CameraImpulseTest, ImpulsesAreForgottenWithTheEngineAndByClear) {
    ImpulseSource* source = MakeSource(0.0f, 5.0f, 5.0f);
    source->GenerateImpulse({1, 0, 0});
    EXPECT_TRUE(CameraImpulse::HasActiveImpulses());
    Engine::Reset();
    EXPECT_FALSE(CameraImpulse::HasActiveImpulses());

    MakeSource(0.0f, 5.0f, 5.0f)->GenerateImpulse({1, 0, 0});
    CameraImpulse::Clear();
    EXPECT_FALSE(CameraImpulse::HasActiveImpulses());
}
