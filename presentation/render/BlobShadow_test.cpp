/*
 * Runs the shadow classes together in a small simulated scene and reads the results from the
 * manager's count, matrices and data. The fixture supplies a camera looking down and one manager
 * with mesh and material; tests add casters, step whole frames and then compare. The foot tests
 * drive heights through the same frame loop, so they cover the path from drawing to the step
 * event. The yaw and configurator tests call their methods directly without running frames.
 */
#include "presentation/render/BlobShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/math/PhysicsExt.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "presentation/render/BlobShadowConfigurator.h"
#include "presentation/render/BlobShadowFoot.h"
#include "presentation/render/BlobShadowManager.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// At this length 25 frames fit in the manager's cull interval of 0.5 s.
constexpr float kFrame = 0.02f;

class BlobShadowTest : public platform::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Looking straight down on the ground around the origin.
        GameObject* view = GameObject::Create("Main Camera");
        view->SetTag("MainCamera");
        view->AddComponent<platform::Camera>();
        view->transform()->SetPosition({0, 20, 0});
        view->transform()->SetEulerAngles({90, 0, 0});
        manager = GameObject::Create("Shadows")->AddComponent<BlobShadowManager>();
        // Without both a mesh and a material the manager would still count its shadows but return
        // before the instanced draw.
        manager->SetMesh(std::make_shared<platform::Mesh>("Blob"));
        manager->SetMaterial(std::make_shared<platform::Material>("Blob Shadow"));
    }

    // Makes an object with a shadow of type T at a position. With no probe given, the manager uses
    // its own ray if placement is on, and height 0 if it is off.
    template <class T = BlobShadow>
    static T* Caster(Vector3 position, GroundRaycaster* probe = nullptr) {
        GameObject* go = GameObject::Create("Caster");
        go->transform()->SetPosition(position);
        T* shadow = go->AddComponent<T>();
        shadow->SetRaycaster(probe);
        return shadow;
    }
    // A probe with its height and depth written in by hand, so a case can state ground and water
    // without building any.
    static GroundRaycaster* Probe(float height, float depth) {
        auto* probe = GameObject::Create("Probe")->AddComponent<GroundRaycaster>();
        probe->m_currentHeight = height;
        probe->m_currentDepth = depth;
        return probe;
    }

    BlobShadowManager* manager = nullptr;
};

// Follows one caster at a time through the fade formula, with base opacity 0.8 and the default
// distances of 0.75 and growth of 0.5.
TEST_F(BlobShadowTest, HeightAboveTheGroundFadesAndGrowsTheShadow) {
    struct Case {
        const char* what;
        bool raycast;
        float y;
        float probeHeight;  // NaN: no probe, the manager's own ray
        float probeDepth;
        float alpha, size, offset, groundY;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // In the water case the caster is level with the ground, so depth alone counts: f is 2 * 0.3 =
    // 0.6, opacity 0.8 * 0.4 and size 1 + 0.6 * 0.5 = 1.3. Offsets are 0 in the submerged cases
    // although f is not. The last case has a probe at height 3 that must be ignored, since
    // placement is off.
    const Case cases[] = {
        {"on the ground", true, 1.0f, 1.0f, 0.0f, 0.8f, 1.0f, 0.0f, 1.0f},
        {"0.375 above", true, 1.375f, 1.0f, 0.0f, 0.4f, 1.25f, 0.5f, 1.0f},
        {"far above: gone, grown by half", true, 4.0f, 1.0f, 0.0f, 0.0f, 1.5f, 1.0f, 1.0f},
        {"0.375 below the ground", true, 0.625f, 1.0f, 0.0f, 0.4f, 1.25f, 0.0f, 1.0f},
        {"standing in water 0.3 deep", true, 1.0f, 1.0f, 0.3f, 0.8f * 0.4f, 1.3f, 0.0f, 1.0f},
        {"the manager's ray on a 2-high block", true, 2.375f, none, 0.0f, 0.4f, 1.25f, 0.5f, 2.0f},
        {"without placement the ground is 0", false, 0.375f, 3.0f, 0.5f, 0.4f, 1.25f, 0.5f, 0.0f},
    };
    // Its top is at height 2, under x = -3, where the case without a probe puts its caster; the
    // probed ones stand at x = 3, clear of it.
    Box("Block", {-3, 1, 0}, {2, 2, 2}, PhysicsExt::TERRAIN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->m_raycast = c.raycast;
        const bool probed = !std::isnan(c.probeHeight);
        BlobShadow* shadow = Caster({probed ? 3.0f : -3.0f, c.y, 0},
                                    probed ? Probe(c.probeHeight, c.probeDepth) : nullptr);
        shadow->m_alpha = 0.8f;
        // Registering brings the cull forward to the next frame, so two frames are enough for the
        // caster to be culled and drawn.
        platform::Engine::RunFrames(2, kFrame);
        ASSERT_EQ(manager->Count(), 1);
        const platform::Vector4 data = manager->DataArray()[0];
        EXPECT_NEAR(data.x, c.alpha, 1e-5f);
        EXPECT_NEAR(data.y, c.size, 1e-5f);
        EXPECT_NEAR(shadow->Offset(), c.offset, 1e-5f);
        EXPECT_NEAR(manager->Matrices()[0].m13, c.groundY, 1e-4f);
        platform::Object::Destroy(shadow->gameObject());
        // The frame lets the destruction take effect, so the next case again finds a single
        // shadow.
        platform::Engine::RunFrames(1, kFrame);
    }
}

// Both casters end at a yaw of 90 degrees, one by its own rotation and the other by its root's 60
// plus the relative 30.
TEST_F(BlobShadowTest, TheInstanceTurnsWithTheCasterOrItsRootAndCarriesItsScale) {
    BlobShadow* own = Caster({1, 0, 2});
    own->transform()->SetEulerAngles({0, 90, 0});
    own->transform()->SetLocalScale({2, 1, 3});
    BlobShadow* rooted = Caster({-1, 0, -2});
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetEulerAngles({0, 60, 0});
    rooted->SetRootTransform(root->transform());
    rooted->m_overrideRoot = true;
    rooted->m_relativeRotation = 30.0f;
    platform::Engine::RunFrames(2, kFrame);
    ASSERT_EQ(manager->Count(), 2);
    // With a cosine of 0 the x scale drops out of m00, whatever its size. An m11 of 1 shows that
    // the height entry keeps its identity value.
    for (const platform::Matrix4x4& m : {manager->Matrices()[0], manager->Matrices()[1]}) {
        EXPECT_NEAR(m.m00, 0.0f, 1e-5f);  // both turned a quarter
        EXPECT_NEAR(m.m11, 1.0f, 1e-5f);
    }
    // The first matrix belongs to the caster registered first. Its sine is 1, so m02 is the z
    // scale 3 and m20 is minus the x scale 2.
    const platform::Matrix4x4& m = manager->Matrices()[0];
    EXPECT_NEAR(m.m02, 3.0f, 1e-5f);
    EXPECT_NEAR(m.m20, -2.0f, 1e-5f);
    EXPECT_NEAR(m.m03, 1.0f, 1e-5f);
    EXPECT_NEAR(m.m23, 2.0f, 1e-5f);
    const auto draws = platform::Graphics::InstancedDraws();
    ASSERT_FALSE(draws.empty());
    // One draw holds both shadows, and its data array is cut to the same length, not passed at its
    // full size of 1023.
    EXPECT_EQ(draws.back().count(), 2);
    EXPECT_EQ(draws.back().castShadows, platform::ShadowCastingMode::Off);
    EXPECT_FALSE(draws.back().receiveShadows);
    EXPECT_EQ(draws.back().properties.GetVectorArray("_DataArray").size(), 2u);
}

// Compares the direct cosine and sine with those worked out through degrees, above all in poses
// where yaw is hard to define.
TEST_F(BlobShadowTest, TheInstancesTurnIsTheCosineAndSineOfEulerYInAnyPose) {
    struct Case {
        const char* what;
        platform::Quaternion rotation;
        bool rooted;  // the rotation on a root, 30 degrees added
    };
    const auto euler = [](float x, float y, float z) {
        return platform::Quaternion::Euler(x, y, z);
    };
    const platform::Quaternion tilted = euler(35, 120, 20);
    // At a pitch of 90 degrees either way the forward axis has no horizontal part, so yaw cannot
    // be read from it alone. The doubled quaternion stands for the same turn as the unit one, so
    // its length must cancel out.
    const Case cases[] = {
        {"upright", euler(0, 0, 0), false},
        {"turned back", euler(0, 200, 0), false},
        {"leaning and rolled", euler(35, -70, 20), false},
        {"steeply pitched", euler(75, 40, -10), false},
        {"upside down", euler(180, 25, 0), false},
        {"pitched straight down: gimbal lock", euler(90, 50, 30), false},
        {"pitched straight up, rolled", euler(-90, -15, 40), false},
        {"an unnormalised rotation",
         platform::Quaternion(2 * tilted.x, 2 * tilted.y, 2 * tilted.z, 2 * tilted.w), false},
        {"on a tilted root", tilted, true},
        {"on a root in gimbal lock", euler(90, 10, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlobShadow* shadow = Caster({0, 0, 0});
        if (c.rooted) {
            GameObject* root = GameObject::Create("Root");
            root->transform()->SetRotation(c.rotation);
            shadow->SetRootTransform(root->transform());
            shadow->m_overrideRoot = true;
            shadow->m_relativeRotation = 30.0f;
        } else {
            shadow->transform()->SetRotation(c.rotation);
        }
        float cosYaw = 0.0f;
        float sinYaw = 0.0f;
        shadow->YawCosSin(cosYaw, sinYaw);
        // Comparing cosine and sine, not angles, makes 200 and -160 degrees count as the same yaw.
        const float yaw = shadow->EulerY() * platform::Mathf::Deg2Rad;
        EXPECT_NEAR(cosYaw, std::cos(yaw), 1e-5f);
        EXPECT_NEAR(sinYaw, std::sin(yaw), 1e-5f);
    }
}

// Sets two limits against each other: the visible list may hold more than 1023 shadows, but the
// draw stops there.
TEST_F(BlobShadowTest, OnlyShadowsInTheCameraViewAreDrawnAndAtMost1023) {
    std::vector<BlobShadow*> shadows;
    Caster({60, 0, 0});  // far out of view
    // A grid of 20 columns by 55 rows, x from -5 to 4.5 and z from -3 to 2.4, all near the middle
    // of the view.
    for (int i = 0; i < 1100; ++i)
        shadows.push_back(Caster({static_cast<float>(i % 20) * 0.5f - 5.0f, 0,
                                  static_cast<float>(i / 20) * 0.1f - 3.0f}));
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_EQ(manager->VisibleCount(), 1100u);
    ASSERT_EQ(manager->Count(), BlobShadowManager::MAX_INSTANCES);
    // Drawing follows the order of registration, with the distant caster culled. The last instance
    // is therefore grid index 1022, column 2 of row 51, at x = -4 and z = 2.1.
    const Vector3 last = shadows[BlobShadowManager::MAX_INSTANCES - 1]->transform()->position();
    EXPECT_FLOAT_EQ(manager->Matrices()[BlobShadowManager::MAX_INSTANCES - 1].m03, last.x);
    EXPECT_FLOAT_EQ(manager->Matrices()[BlobShadowManager::MAX_INSTANCES - 1].m23, last.z);

    // An inactive shadow is left out at the next cull.
    shadows[0]->SetIsActive(false);
    // Switching the flag does not bring the cull forward as registering does, so 0.6 s is run to
    // be sure of passing the 0.5 s interval.
    platform::Engine::RunFrames(static_cast<int>(0.6f / kFrame), kFrame);
    EXPECT_EQ(manager->VisibleCount(), 1099u);
}

// Adds and removes a shadow between two regular culls and expects the count to follow without
// waiting for the interval.
TEST_F(BlobShadowTest, RegisteringOrLeavingIsSeenByTheNextFramesCull) {
    Caster({0, 0, 0});
    platform::Engine::RunFrames(2, kFrame);
    ASSERT_EQ(manager->Count(), 1);
    // Well inside the half second between culls.
    BlobShadow* late = Caster({1, 0, 0});
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_EQ(manager->Count(), 2);
    late->SetEnabled(false);
    // Checked before another frame runs: disabling takes the shadow out at once.
    EXPECT_FALSE(late->IsRegistered());
    platform::Engine::RunFrames(1, kFrame);
    EXPECT_EQ(manager->Count(), 1);
    platform::Object::Destroy(late->gameObject());
    platform::Engine::RunFrames(1, kFrame);
    // The destroyed shadow must leave no entry behind, and having been disabled first must not
    // upset that.
    EXPECT_EQ(manager->RegisteredCount(), 1u);
}

// A shadow whose caster, told its height, switches another shadow off, as
// a step's effects may.
class SwitchingShadow : public BlobShadow {
public:
    // The manager calls this in the middle of its draw loop. The reference is cleared afterwards,
    // so the switch happens once.
    void SetStepHeight(float /*height*/) override {
        if (BlobShadow* other = m_other.Get())
            other->SetEnabled(false);
        m_other.Reset();
    }
    platform::Ref<BlobShadow> m_other;
};

// Disabling the second of three shadows while the first is being placed shrinks the visible list
// from 3 to 2 and moves the third to index 1, which the loop visits next.
TEST_F(BlobShadowTest, AShadowSwitchedOffWhileTheShadowsArePlacedIsLeftOutAndNoneIsDrawnTwice) {
    auto* first = Caster<SwitchingShadow>({-1, 0, 0});
    BlobShadow* second = Caster({0, 0, 0});
    Caster({1, 0, 0});
    first->m_other = second;
    platform::Engine::RunFrames(2, kFrame);
    ASSERT_FALSE(second->IsRegistered());
    ASSERT_EQ(manager->Count(), 2);
    // The x positions tell the instances apart: -1 and 1 remain, and a repeated or stale entry
    // would show here.
    EXPECT_FLOAT_EQ(manager->Matrices()[0].m03, -1.0f);
    EXPECT_FLOAT_EQ(manager->Matrices()[1].m03, 1.0f);
}

// Covers both ends of the shared instance: a later manager removes its own object and leaves the
// first in place, and destroying the first clears it.
TEST_F(BlobShadowTest, ASecondManagerGoesAndTheInstanceClearsWhenDestroyed) {
    GameObject* second = GameObject::Create("More Shadows");
    second->AddComponent<BlobShadowManager>();
    platform::Engine::RunFrames(1, kFrame);
    EXPECT_EQ(BlobShadowManager::Instance(), manager);
    EXPECT_EQ(GameObject::Find("More Shadows"), nullptr);
    platform::Object::Destroy(manager->gameObject());
    platform::Engine::RunFrames(1, kFrame);
    EXPECT_EQ(BlobShadowManager::Instance(), nullptr);
    // Without a manager a shadow simply stays unregistered.
    EXPECT_FALSE(Caster({0, 0, 0})->IsRegistered());
}

// Feeds a foot one height per frame and compares the reported lifts. Placement is off, so the
// height the foot receives is its y position itself.
TEST_F(BlobShadowTest, AFootStepsWhenItComesDownAfterLiftingFarEnoughAtMostEvery015Seconds) {
    struct Case {
        const char* what;
        std::vector<float> heights;  // one per frame of 0.02 s
        std::vector<float> steps;    // the lifts reported
    };
    // In the first case the step comes at 0.04 with the peak of 0.1, and the further drop to 0
    // falls within the spacing. In the last, the landing 0.04 s after the first step is refused,
    // while the one 0.2 s after it counts.
    const Case cases[] = {
        {"a lift of 0.1, then down", {0.0f, 0.05f, 0.1f, 0.04f, 0.0f}, {0.1f}},
        {"a lift that never reaches 0.035", {0.0f, 0.03f, 0.02f, 0.0f, 0.03f, 0.0f}, {}},
        {"coming down above 0.05 is no step yet", {0.0f, 0.2f, 0.1f, 0.06f}, {}},
        {"two steps 0.04 s apart count once",
         {0.2f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f},
         {0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* foot = Caster<BlobShadowFoot>({0, 0, 0});
        std::vector<float> steps;
        foot->FootstepCallback.Subscribe(this, [&](float height, BlobShadowFoot* who) {
            EXPECT_EQ(who, foot);
            steps.push_back(height);
        });
        // Lets the manager pick up the new foot before the sequence starts, so no height in it is
        // missed.
        platform::Engine::RunFrames(1, kFrame);
        for (float h : c.heights) {
            foot->transform()->SetPosition({0, h, 0});
            platform::Engine::RunFrames(1, kFrame);
        }
        // Exact comparison works because the peak is one of the heights passed in, not a computed
        // value.
        EXPECT_EQ(steps, c.steps);
        platform::Object::Destroy(foot->gameObject());
        platform::Engine::RunFrames(1, kFrame);
    }
}

// Uses the same lift of 0.1 throughout, so that the bone's direction alone decides the result.
TEST_F(BlobShadowTest, ABoneCheckedFootStepsOnlyWhenTheBoneLiesAlongTheReference) {
    struct Case {
        const char* what;
        bool inverseKinematics;
        Vector3 boneForward;
        bool steps;
    };
    // A dot product of at least 0.95 is needed. Against straight up, 0.9 and 0.8 both fail;
    // against the slope normal (0, 0.8, 0.6) the same bone gives 0.64 + 0.36 = 1 and passes.
    const Case cases[] = {
        {"bone forward pointing up", false, {0, 1, 0}, true},
        {"bone tilted past the threshold", false, {0, 0.9f, 0.43589f}, false},
        {"aligned with the slope, not with up", false, {0, 0.8f, 0.6f}, false},
        {"with IK the slope is the reference", true, {0, 0.8f, 0.6f}, true},
    };
    // Needed for the slope case: with placement off the manager would hand the foot a normal
    // pointing straight up.
    manager->m_raycast = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* bone = GameObject::Create("Foot Bone");
        // The up vector is built at right angles to the forward one, because the usual up would be
        // parallel to a bone that points upward.
        bone->transform()->SetRotation(platform::Quaternion::LookRotation(
            c.boneForward, Vector3::Cross(c.boneForward, Vector3::right())));
        GroundRaycaster* probe = Probe(0.0f, 0.0f);
        probe->m_currentNormal = Vector3(0, 0.8f, 0.6f);
        auto* foot = Caster<BlobShadowFoot>({0, 0, 0}, probe);
        // No bone override is set, so the foot checks its parent, and by default it uses the
        // parent's forward axis.
        foot->transform()->SetParent(bone->transform(), true);
        foot->m_checkBoneRotation = true;
        foot->m_inverseKinematics = c.inverseKinematics;
        int steps = 0;
        foot->FootstepCallback.Subscribe(this, [&](float, BlobShadowFoot*) { ++steps; });
        // The first height settles the foot on the ground; 0.1 then 0 is a full step, above the
        // minimum lift of 0.035.
        for (float h : {0.0f, 0.1f, 0.0f}) {
            foot->transform()->SetPosition({0, h, 0});
            platform::Engine::RunFrames(1, kFrame);
        }
        EXPECT_EQ(steps, c.steps ? 1 : 0);
        platform::Object::Destroy(bone);
        platform::Object::Destroy(probe->gameObject());
        platform::Engine::RunFrames(1, kFrame);
    }
}

// Goes through the nine intensities and checks the plain factor and the shared block built from
// it.
TEST(BlobShadowConfiguratorTest, EachIntensityStandsForItsFactor) {
    using Intensity = BlobShadowConfigurator::Intensity;
    const std::pair<Intensity, float> cases[] = {
        {Intensity::Intensity_025, 0.25f}, {Intensity::Intensity_050, 0.5f},
        {Intensity::Intensity_1, 1.0f},    {Intensity::Intensity_125, 1.25f},
        {Intensity::Intensity_15, 1.5f},   {Intensity::Intensity_175, 1.75f},
        {Intensity::Intensity_2, 2.0f},    {Intensity::Intensity_25, 2.5f},
        {Intensity::Intensity_3, 3.0f},
    };
    for (const auto& [intensity, factor] : cases) {
        EXPECT_FLOAT_EQ(BlobShadowConfigurator::Factor(intensity), factor);
        // The property name is spelled out here, so a change to the constant in the class would
        // make this fail.
        EXPECT_FLOAT_EQ(BlobShadowConfigurator::Properties(intensity).GetFloat("_Intensity"),
                        factor);
    }
}

}  // namespace
}  // namespace game
