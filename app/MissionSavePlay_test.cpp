// The shipped game played headless from a fresh data folder into "Mission1":
// a zombie killed there gives experience, and walking out through the level's
// exit onto the world map writes it to the save on disk while the map shows,
// before any later scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "app/PlayDriver.h"
#include "combat/ZombieDamageTarget.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "player/SurvivorPlayer.h"

namespace game {
namespace {

namespace p = play;

class ShippedMissionSavePlayTest : public p::ShippedGameTest {
protected:
    // The experience the save on disk holds, as `survivor save show` prints it.
    static float SavedExperience() {
        const nlohmann::json saved = p::ShownSave();
        const nlohmann::json* experience = nullptr;
        if (saved.is_object() && saved.contains("body") &&
            saved["body"].contains("m_serializablePlayer"))
            experience = &saved["body"]["m_serializablePlayer"]["m_experience"];
        EXPECT_TRUE(experience != nullptr && experience->is_number())
            << "the save holds the player's experience: " << saved.dump().substr(0, 500);
        return experience != nullptr && experience->is_number() ? experience->get<float>() : -1.0f;
    }
};

TEST_F(ShippedMissionSavePlayTest, ExperienceGainedInAMissionIsSavedWhenTheWorldMapStarts) {
    platform::LogCapture log(std::getenv("MISSION_SAVE_ECHO") != nullptr);
    // One seed, so a failure replays frame for frame.
    const platform::Random::ScopedSeed seed(p::PlaySeed(1));
    p::PlayTutorial();
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::ReadyHealingItem();
    ASSERT_FALSE(HasFatalFailure());

    const float before = p::Player()->Experience();
    p::KillNearest<ZombieDamageTarget>("Weapons/Melee Button", 3, 1.6f, "melee",
                                       [](ZombieDamageTarget*) { return true; });
    ASSERT_FALSE(HasFatalFailure());
    const float gained = p::Player()->Experience();
    ASSERT_GT(gained, before) << "the kill gives experience";

    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    // The debounced save's wait, then its write, while the map still shows.
    p::Step(30);
    ASSERT_EQ(p::ActiveScene(), "World Map") << p::DescribeScreen();
    EXPECT_FLOAT_EQ(SavedExperience(), gained)
        << "the experience of the kill reaches the disk on the world map";

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the trip logs no error:" << errors;
}

}  // namespace
}  // namespace game
