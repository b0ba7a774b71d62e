// The shipped game played headless into "Mission1" (the tutorial skipped by
// the developer switch in the cached game configuration): a zombie killed
// there is written into the level's saved state, which reaches the save on
// disk once the survivor walks out onto the world map; travelling back into
// the mission loads the level from that state, and the killed zombie is not
// alive again while the level's other creatures are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/PlayDriver.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/NPCSpawnPoint.h"
#include "flow/LevelConfigData.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

namespace p = play;

class LevelStatePlayTest : public p::ShippedGameTest {
protected:
    // The local id of a zombie's networked entity; empty without one.
    static std::string LocalIdOf(const ZombieDamageTarget* zombie) {
        const auto* entity = zombie->GetComponent<ServerEntity>();
        return entity != nullptr ? entity->LocalId() : std::string();
    }
    // The living zombies of the scene under `localId`.
    static int LivingZombiesNamed(const std::string& localId) {
        int count = 0;
        for (platform::GameObject* root :
             platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (ZombieDamageTarget* zombie : root->GetComponentsInChildren<ZombieDamageTarget>())
                count += !zombie->IsDead() && LocalIdOf(zombie) == localId ? 1 : 0;
        return count;
    }
    static int LivingZombies() {
        int count = 0;
        for (platform::GameObject* root :
             platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (ZombieDamageTarget* zombie : root->GetComponentsInChildren<ZombieDamageTarget>())
                count += !zombie->IsDead() ? 1 : 0;
        return count;
    }
    // Mission1's saved entity records in the save on disk, as `survivor save
    // show` prints them.
    static nlohmann::json SavedMission1Entities() {
        const nlohmann::json saved = p::ShownSave();
        if (!saved.is_object() || !saved.contains("body"))
            return nlohmann::json::array();
        for (const nlohmann::json& mission : saved["body"]["m_userMissions"]["m_missions"])
            if (mission.value("m_missionId", std::string()) == "Mission1" &&
                !mission["m_levelsData"].empty())
                return mission["m_levelsData"][0]["m_entities"];
        return nlohmann::json::array();
    }
};

TEST_F(LevelStatePlayTest, AZombieKilledInAMissionIsStillDeadWhenTheMissionLoadsAgain) {
    platform::LogCapture log(std::getenv("LEVEL_STATE_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    p::ArriveInCity("after the start");
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());

    // The nearest zombie the spawn points placed, killed with the HUD's
    // attack button.
    const ZombieDamageTarget* nearest = p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
        return !z->IsDead() && z->gameObject()->activeInHierarchy() && !LocalIdOf(z).empty() &&
               p::Reachable(z->transform()->position(), 1.0f);
    });
    ASSERT_NE(nearest, nullptr) << p::DescribeScreen();
    const std::string killed = LocalIdOf(nearest);
    p::KillNearest<ZombieDamageTarget>(
        "Weapons/Melee Button", 3, 1.6f, "melee",
        [&killed](ZombieDamageTarget* z) { return LocalIdOf(z) == killed; });
    ASSERT_FALSE(HasFatalFailure());
    MatchEntityData record;
    ASSERT_TRUE(LevelInitBootstrap::Active()->LevelData()->GetEntity(killed, record));
    EXPECT_TRUE(record.DiedInRecord()) << record.ToString();

    // Out onto the world map: the level's state is in the save on disk.
    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(30);
    const nlohmann::json entities = SavedMission1Entities();
    EXPECT_TRUE(std::any_of(entities.begin(), entities.end(),
                            [&killed](const nlohmann::json& e) {
                                return e.value("localId", std::string()) == killed &&
                                       e.value("health", 1.0f) <= 0.0f;
                            }))
        << killed << " in " << entities.dump().substr(0, 2000);

    // Back into the mission by its marker and its window's travel button.
    const std::string marker = "Mission1 Marker/Button";
    ASSERT_TRUE(p::StepUntil([&marker] { return p::FindShown(marker) != nullptr; }, 100))
        << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(marker)) << p::DescribeScreen();
    auto* info = p::OpenWindow<MissionInfoWindow>(WindowTypes::CampaignInfo);
    ASSERT_NE(info, nullptr) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(info->TravelButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil(
        [] {
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            return p::Arrived("Mission1") && level != nullptr && level->HasFinished() &&
                   p::Body() != nullptr;
        },
        3000))
        << "the mission loads again; " << p::DescribeScreen();

    // The level's creatures come alive again around the survivor; walking to
    // where the killed one fell wakes its spawn point, which makes nothing.
    ASSERT_TRUE(p::StepUntil([] { return LivingZombies() > 0; }, 300))
        << "the level's creatures are back; " << p::DescribeScreen();
    ASSERT_TRUE(LevelInitBootstrap::Active()->LevelData()->GetEntity(killed, record))
        << "the loaded level state holds the killed one";
    EXPECT_TRUE(record.DiedInRecord()) << record.ToString();
    const platform::Vector3 fell(record.x, record.y, record.z);
    p::WalkToward(
        fell, [&fell] { return p::FlatDistance(fell, p::SurvivorAt()) < 2.0f; }, 600, 1.5f);
    p::Step(50);
    ASSERT_LT(p::FlatDistance(fell, p::SurvivorAt()), 3.0f) << p::DescribeScreen();
    EXPECT_EQ(LivingZombiesNamed(killed), 0) << killed << " is not alive again";
    NPCSpawnPoint* point = nullptr;
    for (platform::GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
        for (NPCSpawnPoint* candidate : root->GetComponentsInChildren<NPCSpawnPoint>(true))
            if (candidate->GetLocalId() == killed)
                point = candidate;
    ASSERT_NE(point, nullptr) << "the killed zombie came from a spawn point";
    EXPECT_TRUE(point->IsKilled(LevelInitBootstrap::Active()->LevelData()));

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the trips log no error:" << errors;
}

}  // namespace
}  // namespace game
