// The shipped game played headless through a death and back. A fresh game
// starts from the first start, plays the tutorial level into "City" and
// walks out over the world map to "Mission1", whose dead bodies wait in the
// level. The survivor seeks out the zombies and stands by them until they
// kill it; the death window shows, its button takes the player back to
// "City", and the save on disk holds the body with everything that was
// carried. On the next visit the body lies in the level: the HUD's
// contextual button over it opens its loot, taking all brings the items
// back to the survivor, and the body leaves the save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/PlayDriver.h"
#include "camera_hud/PlayerUI.h"
#include "combat/DeathWindow.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "player/DeadBodyInitBootstrap.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryLootWindow.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"

namespace game {
namespace {

using play::FlatDistance;
using play::Health;
using play::SurvivorAt;

using platform::GameObject;
using platform::SceneManager;
using platform::Vector3;

constexpr const char* kMission = "Mission1";

// What an inventory holds, by item name and quantity.
using Contents = std::map<std::string, int>;

class DeathAndReturnPlayTest : public play::ShippedGameTest {
protected:
    // Where the survivor stands in the loaded scene, set up to play.
    static bool ArrivedIn(std::string_view scene) {
        return play::Arrived(scene) && play::Body() != nullptr && play::Hud() != nullptr;
    }

    static Contents ContentsOf(const Inventory* inventory) {
        Contents contents;
        if (inventory == nullptr)
            return contents;
        for (int i = 0; i < inventory->SlotCount(); ++i) {
            const InventorySlot* slot = inventory->GetSlot(i);
            if (slot != nullptr && !slot->IsEmpty())
                contents[ToString(slot->InventoryItem()->Id())] += slot->Quantity();
        }
        return contents;
    }
    // What the survivor carries: worn and held items and the bag.
    static Contents Carried() {
        Contents carried = ContentsOf(play::Player()->Equipment());
        for (const auto& [item, quantity] : ContentsOf(play::Body()->GetBag()))
            carried[item] += quantity;
        return carried;
    }

    // The trip to the mission as a player makes it: out of the city's exit,
    // the mission's marker on the world map, its window's travel button.
    static void TravelToMission() { play::TravelFromCityTo(kMission); }

    // The level's nearest living zombie.
    static ZombieDamageTarget* NearestZombie() {
        return play::Nearest<ZombieDamageTarget>(
            [](const ZombieDamageTarget* zombie) { return !zombie->IsDead(); });
    }
    // The dead player's body in the scene now loaded.
    static DeadBodyInitBootstrap* DeadBody() {
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            for (DeadBodyInitBootstrap* body :
                 root->GetComponentsInChildren<DeadBodyInitBootstrap>())
                return body;
        return nullptr;
    }

    static nlohmann::json SavedGame() { return play::ShownSave(); }
    static Contents ContentsOf(const nlohmann::json& items) {
        Contents contents;
        if (!items.is_array())
            return contents;
        for (const nlohmann::json& item : items)
            if (item.is_object() && item.value("m_quantity", 0) > 0)
                contents[item.value("m_type", std::string())] += item.value("m_quantity", 0);
        return contents;
    }
};

TEST_F(DeathAndReturnPlayTest, KilledInAMissionTheSurvivorGoesBackToTheCityAndRecoversItsBody) {
    platform::LogCapture log(std::getenv("DEATH_ECHO") != nullptr);
    // One seed, so the level's spawns and the zombies' choices replay
    // frame for frame and a failure can be followed.
    const platform::Random::ScopedSeed seed(play::PlaySeed(2));
    // The first start and the tutorial level, played through to the city.
    play::PlayTutorial();
    ASSERT_FALSE(HasFatalFailure());

    TravelToMission();
    ASSERT_FALSE(HasFatalFailure());
    const MissionConfig* mission = LevelInitBootstrap::Active()->MissionConfig();
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->m_recoveryMode, DeadBodyRecoveryModeEnum::RecoverInLevel)
        << "the mission keeps a dead player's body in its level";
    const Contents carried = Carried();
    ASSERT_FALSE(carried.empty()) << "the survivor carries its start items";
    ASSERT_NE(Health(), nullptr);
    ASSERT_FALSE(Health()->IsDead());

    // A player who means to die: the nearest living zombie sought out with
    // the stick and the survivor standing next to it while it bites; one
    // that turns away is followed, and another is sought when it is lost.
    auto dead = [] { return play::OpenWindow<DeathWindow>(WindowTypes::DeathWindow) != nullptr; };
    for (int round = 0; round < 300 && !dead(); ++round) {
        ZombieDamageTarget* nearest = NearestZombie();
        if (nearest == nullptr) {
            play::Step(20);
            continue;
        }
        platform::Ref<ZombieDamageTarget> zombie(nearest);
        auto near = [&] {
            return dead() || !zombie ||
                   FlatDistance(zombie->transform()->position(), SurvivorAt()) < 1.0f;
        };
        if (!near())
            play::WalkToward(*zombie->gameObject(), near, 100, 0.8f);
        else
            play::Step(20);
    }
    ASSERT_TRUE(dead()) << "the zombies kill the survivor; it has " << Health()->GetHealth()
                        << " of " << Health()->GetMaxHealth() << "; " << play::DescribeScreen();
    const Vector3 diedAt = SurvivorAt();
    EXPECT_TRUE(Health()->IsDead());
    DeathWindow* death = play::OpenWindow<DeathWindow>(WindowTypes::DeathWindow);
    EXPECT_EQ(death->GetSurvivor(), play::Body());
    ASSERT_NE(death->TimeAliveValue(), nullptr);
    EXPECT_FALSE(std::string(death->TimeAliveValue()->text()).empty())
        << "the window shows how long the life lasted";
    EXPECT_TRUE(ContentsOf(play::Player()->Equipment()).empty())
        << "everything stays with the body";
    EXPECT_TRUE(ContentsOf(play::Body()->GetBag()).empty());

    // The forced save of the death reaches the disk with the body; the
    // window, its cinematic over, waits for the player.
    play::Step(300);
    ASSERT_EQ(play::OpenWindow<DeathWindow>(WindowTypes::DeathWindow), death)
        << play::DescribeScreen();
    {
        nlohmann::json saved = SavedGame();
        ASSERT_TRUE(saved.is_object());
        nlohmann::json& body = saved["body"]["m_playerDeadBodyData"];
        ASSERT_TRUE(body.is_object()) << saved["body"].dump();
        EXPECT_EQ(body["m_missionId"], kMission) << "recovered in the mission's level";
        EXPECT_EQ(ContentsOf(body["m_recoveryItems"]), carried) << body.dump();
        EXPECT_NEAR(body["m_position"]["x"].get<float>(), diedAt.x, 1.0f);
        EXPECT_NEAR(body["m_position"]["z"].get<float>(), diedAt.z, 1.0f);
    }

    // The window's one way on: back to the city, alive again, without a body
    // there.
    ASSERT_TRUE(play::Tap(death->BackToCityButton())) << play::DescribeScreen();
    ASSERT_TRUE(play::StepUntil(
        [] { return ArrivedIn("City") && CityInitBootstrap::Active() != nullptr; }, 3000))
        << play::DescribeScreen();
    EXPECT_EQ(play::OpenWindow<DeathWindow>(WindowTypes::DeathWindow), nullptr);
    ASSERT_NE(Health(), nullptr);
    EXPECT_FALSE(Health()->IsDead());
    EXPECT_FLOAT_EQ(Health()->GetHealth(), Health()->GetMaxHealth());
    EXPECT_EQ(DeadBody(), nullptr) << "the body waits in the mission's level";
    EXPECT_TRUE(play::Player()->PlayerDeadBodyData().ThereIsDeadBodyInMission(kMission));
    // The city's first visit after the tutorial asks to allow notifications.
    play::AnswerTheNotificationsPrompt();
    ASSERT_FALSE(HasFatalFailure());

    // The next visit: the body lies in the level, near where the survivor fell.
    TravelToMission();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(play::StepUntil(
        [] {
            const DeadBodyInitBootstrap* body = DeadBody();
            return body != nullptr && body->HasFinished();
        },
        300))
        << "the level's loading creates the body";
    platform::Ref<DeadBodyInitBootstrap> body(DeadBody());
    EXPECT_FALSE(body->InitErrors().HasErrors()) << body->InitErrors().ToString();
    EXPECT_EQ(ContentsOf(body->RecoveryItems()), carried);
    // The body lies where the survivor fell, or on the level's safe spawn
    // point when that spot is taken (a creature's spawn cell), with a warning.
    const GameObject* safe = GameObject::FindWithTag(DeadBodyInitBootstrap::SAFE_SPAWN_POINT_TAG);
    ASSERT_NE(safe, nullptr) << "the mission has a safe spawn point for bodies";
    const Vector3 bodyAt = body->transform()->position();
    if (log.Contains(platform::LogType::Warning, "Dead body was placed in the safe spawn point"))
        EXPECT_LT(FlatDistance(bodyAt, safe->transform()->position()), 0.5f);
    else
        EXPECT_LT(FlatDistance(bodyAt, diedAt), 3.0f);

    // The HUD's contextual button over the body opens its loot; take all. A
    // zombie near it that hunts the survivor keeps the button to the fight:
    // it is fought off with bare hands first.
    const GameObject& bodyObject = *body->gameObject();
    auto offered = [] { return play::Offered<DeadBodyInitBootstrap>(); };
    for (int fight = 0; fight < 3 && !offered(); ++fight) {
        if (play::WalkToward(bodyObject, offered, 3000))
            break;
        auto byTheBody = [bodyAt](const ZombieDamageTarget* zombie) {
            return FlatDistance(zombie->transform()->position(), bodyAt) <
                   ContextualActionManager::THREAT_RADIUS + 2.0f;
        };
        if (play::Nearest<ZombieDamageTarget>([&](const ZombieDamageTarget* zombie) {
                return !zombie->IsDead() && byTheBody(zombie);
            }) == nullptr)
            break;
        play::KillNearest<ZombieDamageTarget>("Weapons/Melee Button", 3, 1.6f,
                                              "a zombie by the body", byTheBody);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(offered()) << "the body is offered at "
                           << FlatDistance(body->transform()->position(), SurvivorAt()) << " m; "
                           << play::DescribeScreen();
    ASSERT_TRUE(play::PressContextual());
    ASSERT_TRUE(play::StepUntil(
        [] {
            return play::OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories) != nullptr;
        },
        300))
        << play::DescribeScreen();
    auto* loot = play::OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories);
    EXPECT_NE(
        std::find(loot->Inventories().begin(), loot->Inventories().end(), body->RecoveryItems()),
        loot->Inventories().end())
        << "the loot window is over the body";
    const std::string title = body->RecoveryItems()->InventoryName();
    EXPECT_EQ(title.find(DeadBodyInitBootstrap::DEAD_BODY_INVENTORY_NAME), std::string::npos)
        << "the body's loot is named in the player's language: " << title;
    EXPECT_NE(title.find(play::Player()->PlayerName()), std::string::npos) << title;
    ASSERT_TRUE(play::Tap(loot->TakeAllButton())) << play::DescribeScreen();
    play::Step(5);
    EXPECT_EQ(Carried(), carried) << "the body's items are back with the survivor";
    EXPECT_TRUE(body->IsEmpty());
    EXPECT_FALSE(play::Player()->PlayerDeadBodyData().ThereIsDeadBody());

    // The emptied body leaves the save.
    play::Step(60);
    nlohmann::json saved = SavedGame();
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved["body"]["m_playerDeadBodyData"].is_null())
        << saved["body"]["m_playerDeadBodyData"].dump();
    const std::string errors = play::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the whole trip logs no error:" << errors;
}

}  // namespace
}  // namespace game
