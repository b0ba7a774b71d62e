// The shipped game played headless into "City" (the tutorial skipped by the
// developer switch in the cached game configuration): a bunkhouse is built
// from the commander view and the survivor walks into it. Inside its walls
// the roof opens, the survivor is lit by the building's own probes, and the
// sun fades over two seconds of unscaled time to 40 % of its light; walking
// out closes the roof and brings the sun back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "city/Building.h"
#include "city/CityManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/time/Time.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/CustomLightProbeReader.h"
#include "presentation/world/MainLight.h"

namespace game {
namespace {

namespace p = play;

class BuildingLightingPlayTest : public p::CityClockPlayTest {
protected:
    // The city's building nearest to the survivor that carries its own
    // lighting; null when none.
    static BuildingLightmappedPrefab* NearestLitBuilding() {
        BuildingLightmappedPrefab* nearest = nullptr;
        float best = 0.0f;
        const platform::Vector3 at = p::Body()->transform()->position();
        for (const auto& item : CityManager::Instance()->SceneItems()) {
            const auto* building = dynamic_cast<const Building*>(item.Get());
            auto* lit =
                building != nullptr ? building->GetComponent<BuildingLightmappedPrefab>() : nullptr;
            if (lit == nullptr)
                continue;
            const float distance = (lit->transform()->position() - at).magnitude();
            if (nearest == nullptr || distance < best) {
                nearest = lit;
                best = distance;
            }
        }
        return nearest;
    }
};

TEST_F(BuildingLightingPlayTest, TheSurvivorEntersABuildingTheRoofOpensAndTheSunDims) {
    platform::LogCapture log(std::getenv("BUILDING_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);
    p::BuildBunkhouse();
    ASSERT_FALSE(HasFatalFailure());

    BuildingLightmappedPrefab* building = NearestLitBuilding();
    ASSERT_NE(building, nullptr) << p::DescribeScreen();
    EXPECT_TRUE(building->RoofIsVisible());
    MainLight* sun = MainLight::Instance();
    ASSERT_NE(sun, nullptr) << "the city has a sun";
    ASSERT_NE(sun->GetLight(), nullptr);
    const float before = sun->GetLight()->intensity();
    ASSERT_GT(before, 0.0f);
    CustomLightProbeReader* reader = p::Body()->GetComponent<CustomLightProbeReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->ProbeSource(), nullptr);

    // In through the open side, up to the walls.
    ASSERT_TRUE(p::WalkToward(
        *building->gameObject(), [building] { return !building->RoofIsVisible(); }, 900))
        << p::DescribeScreen();
    const float enteredAt = platform::Time::unscaledTime();
    EXPECT_TRUE(sun->IsInside());
    // The fades aim at the light of the sun's last refresh (its light as the
    // fade began, when nothing refreshed it yet).
    const float daylight = sun->LastIntensity();
    ASSERT_GT(daylight, 0.0f);
    EXPECT_EQ(reader->ProbeSource(), building) << "lit by the building's probes";
    // Half way through, the sun is still fading and already dimmer.
    ASSERT_TRUE(p::StepUntil(
        [enteredAt] { return platform::Time::unscaledTime() - enteredAt >= 1.0f; }, 200));
    EXPECT_TRUE(sun->IsFading());
    EXPECT_LT(sun->GetLight()->intensity(), before);
    ASSERT_TRUE(p::StepUntil([sun] { return !sun->IsFading(); }, 200));
    EXPECT_NEAR(platform::Time::unscaledTime() - enteredAt, MainLight::FADE_TIME, 0.1f);
    EXPECT_NEAR(sun->GetLight()->intensity(), daylight * MainLight::INTERIOR_INTENSITY_MULTIPLIER,
                1e-4f);
    EXPECT_FLOAT_EQ(reader->BlendFactor(), 1.0f);

    // Out again, well clear of the walls.
    const platform::Vector3 away =
        building->transform()->position() +
        (p::Body()->transform()->position() - building->transform()->position()).normalized() *
            6.0f;
    ASSERT_TRUE(p::WalkToward(
        away, [building] { return building->RoofIsVisible(); }, 600))
        << p::DescribeScreen();
    EXPECT_FALSE(sun->IsInside());
    ASSERT_TRUE(p::StepUntil([sun] { return !sun->IsFading(); }, 200));
    EXPECT_NEAR(sun->GetLight()->intensity(), daylight, 1e-4f);
    EXPECT_EQ(reader->ProbeSource(), nullptr) << "the scene's probes again";
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
