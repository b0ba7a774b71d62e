/*
 * Checks the spread controller through its public interface: segment draws, growth per burst, hold
 * and decay, values from a peer, vertical spread and loading from a template. Most tests adjust
 * the fixture's asset, build a controller with Make, then draw directions and turn them back into
 * angles and segment indices. Draws are random, so exact checks rely on angles pulled fully to the
 * segment middle. Frames advances the time that drives hold and decay.
 */
#include "player/SpreadController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "player/SpreadSO.h"

namespace game {
namespace {

using platform::AnimationCurve;
using platform::GameObject;
using platform::Vector3;

constexpr float kBase = 8.0f;     // degrees
constexpr float kMax = 40.0f;     // degrees at full spread
constexpr float kFrame = 0.125f;  // exact in binary, so hold frames count exactly

class SpreadControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A straight line makes degrees easy to predict: a normalised 0.5 gives 20 of the 40
        // degrees.
        asset.m_spreadCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        asset.m_angleSegments = 8;
        // Full pull removes the randomness within a segment, leaving only the order of segments
        // random.
        asset.m_howCloseToMidSegment = 1.0f;
        // At kFrame and normal time scale the hold lasts 4 frames, and each decay frame after it
        // takes off 0.5 * 0.125 = 0.0625.
        asset.m_delayToDecreaseSpread = 0.5f;
        asset.m_ratioPerSecondToDecreaseSpread = 0.5f;
    }

    // Segment count and delay are taken from the asset during Initialize, so a test must set them
    // before calling this. The closeness and vertical asset are looked up at each draw and may
    // change later.
    SpreadController* Make(int projectiles = 1, float base = kBase, const SpreadSO* so = nullptr) {
        GameObject* weapon = GameObject::Create("Rifle");
        auto* spread = weapon->AddComponent<SpreadController>();
        spread->SetSpreadSO(so != nullptr ? so : &asset);
        spread->Initialize(base, projectiles, kMax, 0.25f, nullptr);
        return spread;
    }

    // Horizontal angle of a drawn direction, degrees.
    static float Yaw(const Vector3& d) {
        return Vector3::SignedAngle(Vector3::forward(), d, Vector3::up());
    }
    // The segment a horizontal angle falls in, for a width and a count.
    static int SegmentOf(float angle, float width, int n) {
        // Shifts the angle so the spread starts at 0, then divides by the segment width: 1 degree
        // in a width of 8 with 4 segments gives floor(5 / 2) = 2.
        return static_cast<int>(std::floor((angle + width * 0.5f) / (width / n)));
    }

    // Controllers keep a plain pointer to this asset, and each test gets a fresh one because
    // GoogleTest builds a new fixture per test.
    SpreadSO asset;
};

TEST_F(SpreadControllerTest, EachCycleStartsInTheMiddleSegmentAndUsesEverySegmentOnce) {
    // Covers a single segment as well as odd and even counts; the expected first indices are 0, 1,
    // 2 and 4.
    const int counts[] = {1, 2, 5, 8};
    for (int n : counts) {
        SCOPED_TRACE(n);
        asset.m_angleSegments = n;
        SpreadController* spread = Make();
        // Nothing resets the sequences between rounds, so the later rounds show that a used-up
        // cycle renews itself with the middle segment first again.
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::vector<int> drawn;
            for (int i = 0; i < n; ++i) {
                const float yaw =
                    Yaw(spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY));
                const float segment = kBase / n;
                const int index = SegmentOf(yaw, kBase, n);
                // With 8 segments of 1 degree, index 0 must give -3.5 and index 4 must give 0.5.
                EXPECT_NEAR(yaw, -kBase * 0.5f + segment * (index + 0.5f), 1e-3f)
                    << "on the segment's middle";
                drawn.push_back(index);
            }
            EXPECT_EQ(drawn.front(), n / 2);
            // Once sorted, a cycle without repeats or gaps reads 0, 1, 2 up to n - 1.
            std::sort(drawn.begin(), drawn.end());
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(drawn[static_cast<size_t>(i)], i) << "cycle " << cycle;
        }
    }
}

TEST_F(SpreadControllerTest, HowCloseToMidSegmentPullsTheAngleTowardTheMiddle) {
    struct Case {
        float howClose;
        float maxOffset;  // share of the half segment
        bool mustLeaveMiddle;
    };
    // The values 3 and -1 lie outside the range and must behave like 1 and 0, which shows that the
    // closeness is clamped.
    const Case cases[] = {{0.0f, 1.0f, true},
                          {0.5f, 0.5f, true},
                          {1.0f, 0.0f, false},
                          {3.0f, 0.0f, false},
                          {-1.0f, 1.0f, true}};
    asset.m_angleSegments = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.howClose);
        asset.m_howCloseToMidSegment = c.howClose;
        SpreadController* spread = Make();
        const float half = kBase / 4 * 0.5f;
        float largest = 0.0f;
        // About 100 draws per segment make it very unlikely that none comes near the edge of the
        // allowed range.
        for (int i = 0; i < 400; ++i) {
            const float yaw =
                Yaw(spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY));
            // A draw on the upper edge, or just past it through rounding, would count as segment 4
            // of 0 to 3; the clamp keeps it in the last one.
            const int index =
                SegmentOf(std::clamp(yaw, -kBase * 0.5f, kBase * 0.5f - 1e-4f), kBase, 4);
            // Here half is 1, so index 2 has its middle at -4 + 5 = 1.
            const float middle = -kBase * 0.5f + half * (2 * index + 1);
            largest = std::max(largest, std::abs(yaw - middle));
        }
        EXPECT_LE(largest, c.maxOffset * half + 1e-3f);
        if (c.mustLeaveMiddle) {
            EXPECT_GT(largest, 0.8f * c.maxOffset * half) << "spread over the allowed range";
        }
    }
}

TEST_F(SpreadControllerTest, ZeroSpreadLeavesTheShotDirectionUnchanged) {
    VerticalSpreadSO vertical;
    // The curve returns its input, so the vertical width is zero because the total width is, not
    // for want of a vertical asset.
    vertical.m_verticalSpreadModifer = AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 10.0f);
    asset.m_verticalSpread = &vertical;
    // Leaves the random angle unpulled, so only the zero width can keep the shot straight.
    asset.m_howCloseToMidSegment = 0.0f;
    SpreadController* spread = Make(1, 0.0f);
    const Vector3 aim = Vector3(0.3f, -0.2f, 1.0f).normalized();
    for (int i = 0; i < 10; ++i) {
        const Vector3 d = spread->GetShootDirection(aim, AxisRotationTypes::AxisY);
        // The horizontal result feeds the vertical draw, so both deviations together must leave
        // the aim unchanged.
        const Vector3 v = spread->GetShootDirection(d, AxisRotationTypes::AxisX);
        EXPECT_LT(Vector3::Angle(aim, v), 1e-3f);
    }
}

// The segment count was written on the shared asset, so a shotgun and a
// pistol on one asset divided by each other's count.
TEST_F(SpreadControllerTest, TwoControllersOnOneAssetKeepTheirOwnSegmentCount) {
    // The segment count now comes from the projectile number given to Make, not from
    // m_angleSegments.
    asset.m_multipleProjectilesPerShot = true;
    // The shotgun comes first so that the pistol's 2 is what the asset ends up with. Dividing by
    // that 2, the shotgun's index 7 would land at 26 degrees, far outside the 4 allowed on either
    // side.
    SpreadController* shotgun = Make(8);
    SpreadController* pistol = Make(2);
    EXPECT_EQ(asset.NumberOfSegmentsInUse(), 2) << "the asset records the last one written";
    EXPECT_EQ(shotgun->NumberOfSegmentsInUse(), 8);

    struct Case {
        SpreadController* spread;
        int n;
    };
    // The shotgun draws again after the pistol to show that the pistol's cycle didn't disturb its
    // own.
    for (const Case& c : {Case{shotgun, 8}, Case{pistol, 2}, Case{shotgun, 8}}) {
        SCOPED_TRACE(c.n);
        std::set<int> used;
        for (int i = 0; i < c.n; ++i) {
            const float yaw =
                Yaw(c.spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY));
            EXPECT_LE(std::abs(yaw), kBase * 0.5f) << "inside the spread";
            const float segment = kBase / c.n;
            const int index = SegmentOf(yaw, kBase, c.n);
            EXPECT_NEAR(yaw, -kBase * 0.5f + segment * (index + 0.5f), 1e-3f);
            used.insert(index);
        }
        // As many distinct segments as draws means one full cycle without repeats.
        EXPECT_EQ(static_cast<int>(used.size()), c.n);
    }
}

TEST_F(SpreadControllerTest, EachBurstRaisesTheSpreadByOneOverTheShotsRoundedToHundredths) {
    // The curve tops out at 0.5, so the degrees differ from value times maximum and a skipped
    // curve would show.
    asset.m_spreadCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    struct Case {
        int shots;
        std::vector<float> values;
    };
    // With 3 shots the steps are 0.333 to 0.33, 0.663 to 0.66, 0.993 to 0.99, and then 1.323
    // clamped to 1. With -4 shots the value would be -0.25 and is clamped to 0.
    const Case cases[] = {
        {10, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        {3, {0.33f, 0.66f, 0.99f, 1.0f}},
        {1, {1.0f, 1.0f}},
        {0, {0.0f}},  // an endless burst count falls back to no spread
        {-4, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        SpreadController* spread = Make();
        for (float expected : c.values) {
            spread->IncreaseSpread(c.shots);
            EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), expected);
            EXPECT_FLOAT_EQ(spread->CurrentSpread(), kMax * 0.5f * expected);
        }
        // EXPECT_FLOAT_EQ tolerates tiny differences; this exact comparison shows that full spread
        // is truly 1.
        EXPECT_EQ(spread->CurrentSpreadNormalized() == 1.0f, c.values.back() == 1.0f);
    }
}

TEST_F(SpreadControllerTest, TheSpreadHoldsForTheDelayInScaledTimeThenDecaysAndRestartsTheCycles) {
    struct Case {
        float timeScale;
        int holdFrames;
        float decayPerFrame;
    };
    // At half time scale a frame counts 0.0625 s, so the 0.5 s hold takes 8 frames and each decay
    // step is 0.03125.
    const Case cases[] = {{1.0f, 4, 0.0625f}, {0.5f, 8, 0.03125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        platform::Time::SetTimeScale(c.timeScale);
        SpreadController* spread = Make();
        Frames(20, kFrame);  // the first hold runs out and the cycles restart at 0
        ASSERT_TRUE(spread->ResetDone());
        // Two draws leave the horizontal cycle partly used, so the middle segment coming first at
        // the end proves a restart.
        spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY);
        spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY);

        // Two raises of one half bring the value to 1.
        spread->IncreaseSpread(2);
        spread->IncreaseSpread(2);
        EXPECT_FALSE(spread->ResetDone());
        // The value is still full after the frame that ends the hold, because that frame doesn't
        // decay.
        Frames(c.holdFrames, kFrame);
        EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.0f) << "held";
        Frames(2, kFrame);
        EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.0f - 2 * c.decayPerFrame);

        spread->IncreaseSpread(10);  // a burst during the decay: from there, hold rewound
        const float raised = spread->CurrentSpreadNormalized();
        // Rounding to hundredths shifts the sum by up to 0.005, hence the tolerance. At normal
        // scale 0.875 + 0.1 rounds near 0.975; at half scale the sum passes 1 and is clamped.
        EXPECT_NEAR(raised, std::min(1.0f, 1.0f - 2 * c.decayPerFrame + 0.1f), 0.006f);
        Frames(c.holdFrames, kFrame);
        EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), raised);

        // Far more than needed: the slower case takes 8 hold frames, at most 32 decay frames and
        // one more to reset.
        Frames(400, kFrame);
        EXPECT_EQ(spread->CurrentSpreadNormalized(), 0.0f);
        EXPECT_EQ(spread->CurrentSpread(), 0.0f);
        EXPECT_TRUE(spread->ResetDone());
        std::set<int> used;
        for (int i = 0; i < 8; ++i) {
            const int index = SegmentOf(
                Yaw(spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY)), kBase,
                8);
            if (i == 0) {
                EXPECT_EQ(index, 4) << "the first shot after a full decay goes to the middle";
            }
            used.insert(index);
        }
        EXPECT_EQ(used.size(), 8u);
    }
    // The time scale is a static setting, so it is put back for whatever runs next.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(SpreadControllerTest, APeersSpreadAboveOneStaysUntilTheNextLocalClamp) {
    SpreadController* spread = Make();
    Frames(20, kFrame);
    ASSERT_TRUE(spread->ResetDone());

    spread->OverwriteSpread(1.5f);  // at rest
    // At rest Update returns before the decay step, so the value stays however many frames pass.
    Frames(20, kFrame);
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.5f);
    EXPECT_FLOAT_EQ(spread->CurrentSpread(), kMax * 1.0f) << "the curve clamps its input";
    // 1.5 + 0.1 is clamped to 1, and the hold starts anew for the next step.
    spread->IncreaseSpread(10);
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.0f);

    spread->OverwriteSpread(1.5f);  // during the hold
    // These 4 frames use up the hold that IncreaseSpread rewound; overwriting didn't restart it.
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.5f);
    // 1.5 - 0.0625 is still above 1, so the clamp alone sets the result.
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.0f) << "the first decay step clamps";

    platform::LogCapture log;
    spread->OverwriteSpread(std::nanf(""));
    EXPECT_TRUE(log.Contains(platform::LogType::Warning, "not a number"));
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 1.0f) << "kept";
}

TEST_F(SpreadControllerTest, VerticalDeviationFollowsItsOwnCurveAboutTheSideAxis) {
    VerticalSpreadSO vertical;
    // A slope of 0.25 turns the total of 28 degrees into 7.
    vertical.m_verticalSpreadModifer = AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 25.0f);
    asset.m_verticalSpread = &vertical;
    asset.m_angleSegments = 2;
    SpreadController* spread = Make();
    spread->IncreaseSpread(2);  // 0.5 -> 20 degrees, 28 in all, 7 vertical
    const float width = 0.25f * (kBase + kMax * 0.5f);
    std::set<float> seen;
    for (int i = 0; i < 4; ++i) {
        // For a shot along x the side axis is z, so the turn leaves z at 0 and the pitch follows
        // from y alone.
        const Vector3 d = spread->GetShootDirection(Vector3::right(), AxisRotationTypes::AxisX);
        EXPECT_NEAR(d.z, 0.0f, 1e-5f) << "turned about the side axis only";
        const float pitch = std::asin(d.y) * platform::Mathf::Rad2Deg;
        // Two segments of 3.5 degrees have their middles at -1.75 and 1.75, a quarter of the
        // width.
        EXPECT_NEAR(std::abs(pitch), width / 4, 1e-3f) << "a segment middle";
        // Rounding to hundredths of a degree makes repeated draws of one segment compare equal
        // despite float noise.
        seen.insert(std::round(pitch * 100.0f));
    }
    EXPECT_EQ(seen.size(), 2u) << "both segments in every cycle";

    // Takes effect without another Initialize because the vertical asset is looked up on each
    // draw.
    asset.m_verticalSpread = nullptr;
    EXPECT_LT(Vector3::Angle(spread->GetShootDirection(Vector3::right(), AxisRotationTypes::AxisX),
                             Vector3::right()),
              1e-3f)
        << "no vertical asset, no vertical spread";
}

TEST_F(SpreadControllerTest, WithoutAnAssetItWarnsAndLeavesShotsAlone) {
    platform::LogCapture log;
    GameObject* weapon = GameObject::Create("Pistol");
    auto* spread = weapon->AddComponent<SpreadController>();
    spread->Initialize(kBase, 1, kMax, 0.0f, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] The Spread SO is not setted in Pistol"));
    EXPECT_FALSE(spread->Initialized());
    spread->IncreaseSpread(1);
    // Readiness needs both the flag and an asset, so forcing the flag alone must change nothing.
    spread->SetInitialized(true);  // forced on, still no asset
    Frames(10, kFrame);
    EXPECT_EQ(spread->CurrentSpreadNormalized(), 0.0f);
    EXPECT_EQ(spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY),
              Vector3::forward());
    EXPECT_EQ(spread->GetSpreadByDistanceCurve(), nullptr);
}

TEST_F(SpreadControllerTest, ATemplateNamesItsAssetAndDrawsPushTheAimTarget) {
    WriteFile("definitions/spread/RifleVertical.json",
              R"({ "type": "VerticalSpreadSO", "m_verticalSpreadModifer": [[0, 0], [10, 5]] })");
    WriteFile("definitions/spread/Rifle.json", R"({ "type": "SpreadSO",
        "m_spreadCurve": [[0, 0], [1, 1]], "m_delayToDecreaseSpread": 0.25,
        "m_ratioPerSecondToDecreaseSpread": 2, "m_multipleProjectilesPerShot": false,
        "m_angleSegments": 3, "m_howCloseToMidSegment": 1,
        "m_verticalSpread": "spread/RifleVertical" })");
    WriteFile("templates/Rifle.json", R"({ "name": "Rifle", "components": [
        { "type": "SpreadController", "m_spreadSO": "spread/Rifle",
          "m_spreadAimIkNoiseDirectionMultiplier": [2, 3] } ] })");
    WriteFile("templates/Broken.json", R"({ "name": "Broken", "components": [
        { "type": "SpreadController", "m_spreadSO": "spread/Missing" } ] })");
    // Asset keys such as "spread/Rifle" are resolved below this folder, so it must be set before
    // the template is instantiated.
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    auto* spread = platform::Instantiate("Rifle")->GetComponent<SpreadController>();
    ASSERT_NE(spread, nullptr);
    ASSERT_NE(spread->Spread(), nullptr);
    EXPECT_EQ(spread->Spread()->AngleSegments(), 3);
    EXPECT_FLOAT_EQ(spread->Spread()->GetVerticalSpreadModifier(10.0f), 5.0f);
    EXPECT_FLOAT_EQ(spread->GetSpreadByDistanceCurve()->Evaluate(7.0f), 0.0f)
        << "the default by-distance line is flat";

    GameObject* owner = GameObject::Create("Owner");
    auto* aim = owner->AddComponent<platform::AimIK>();
    // The solver has no target transform here, so the push goes to its stored position.
    aim->SetTargetPosition({1.0f, 1.0f, 5.0f});
    spread->Initialize(6.0f, 1, 10.0f, 0.5f, aim);
    EXPECT_FLOAT_EQ(spread->SpreadMultiplierByDistance(), 0.5f);
    // A width of 6 in 3 segments puts index 1 between -1 and 1, with its middle at 0.
    const Vector3 d = spread->GetShootDirection(Vector3::forward(), AxisRotationTypes::AxisY);
    EXPECT_NEAR(Yaw(d), 0.0f, 1e-4f) << "middle of three segments";
    const Vector3 moved = aim->TargetPosition();
    EXPECT_NEAR(moved.x, 1.0f + 2.0f * d.x, 1e-5f);
    EXPECT_NEAR(moved.y, 1.0f + 3.0f * d.y, 1e-5f);
    EXPECT_FLOAT_EQ(moved.z, 5.0f);

    platform::LogCapture log;
    GameObject* broken = platform::Instantiate("Broken");
    // Either no object or one without an asset is accepted; in both cases the log must name the
    // missing key.
    if (broken != nullptr) {
        auto* noAsset = broken->GetComponent<SpreadController>();
        ASSERT_NE(noAsset, nullptr);
        EXPECT_EQ(noAsset->Spread(), nullptr);
    }
    EXPECT_TRUE(log.Contains("spread/Missing"));
    // The folder is a static setting as well and must not point at this test's files afterwards.
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

}  // namespace
}  // namespace game
