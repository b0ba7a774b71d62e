// The developer's ghost tools played headless on survivor-devserver with one
// device: the level's private match is started by the automatic starter,
// once; the ghost player, made when the match is up, replays the movement
// the server sends back for this device's own survivor, so it walks where
// the survivor walked; the ghost zombie, a passive copy of one of the
// level's zombies, follows that zombie's movement as the server sends it
// back. The matchmaking starter starts matchmaking once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/stats/ActorStatModule.h"
#include "app/MatchPlayKit.h"
#include "app/PlayDriver.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/DamageTarget.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "devtools/online/AutoCreateMatch.h"
#include "devtools/online/OnlineGhostPlayerTool.h"
#include "devtools/online/ZombieGhostPlayerTool.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/Survivor.h"
#include "realtime/AliveEntity.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTState.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

namespace p = play;

class GhostToolsPlayTest : public matchplay::MatchPlayTest {
protected:
    void TearDown() override {
        platform::Application::SetEditor(false);
        MatchPlayTest::TearDown();
    }
    // A melee hit of 7.5 on the entity with server id `targetId`.
    static std::vector<uint8_t> HitOn(int targetId) {
        Damage damage(41, 12, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player,
                      platform::Vector3(), DamageSourceTypes::MeleeWeapon, FXMaterials::Metal,
                      FXHitTypes::Slash, DeathType::Ragdoll, AmputableOptionTypes::Separate,
                      nullptr, platform::Vector3(), platform::Vector3(0, 0, -1), 7.5f, 7.5f,
                      AttackDirections::Right, HitForceTypes::None, FXHitIntensities::Heavy,
                      DamageTypes::Melee, DeathHitPresetTypes::RightToLeft, false, 0.0f, 0.5f);
        damage.SetHealthRemoved(true);
        EntityDamagePacketParameter hit;
        hit.SetData(damage);
        nlohmann::ordered_json json = hit.ToJson();
        json["tid"] = targetId;
        const std::string text = json.dump();
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    // The server's settled health override of `entityId`.
    static std::vector<uint8_t> HealthOverride(int entityId, float health) {
        OverrideHealthPacketParameter settled;
        settled.EntityId = entityId;
        settled.Quantity = health;
        nlohmann::ordered_json json = settled.ToJson();
        json["h"] = health;
        const std::string text = json.dump();
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    static int Logged(const platform::LogCapture& log, const std::string& text) {
        return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                              [&](const platform::LogEntry& e) {
                                                  return e.message.find(text) != std::string::npos;
                                              }));
    }
};

TEST_F(GhostToolsPlayTest, TheGhostWalksWhereTheSurvivorWalkedAndTheZombieGhostFollowsItsZombie) {
    platform::LogCapture log(std::getenv("GHOST_TOOLS_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    SignInAndStartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());

    // The tools as a developer's test scene holds them, the ghost player's
    // made inside the editor. Two match starters: the second one finds the
    // first one's creation under way.
    platform::GameObject* tools = platform::GameObject::Create("Ghost Tools");
    tools->transform()->SetPosition(p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 3.0f));
    platform::Application::SetEditor(true);
    auto* ghostTool = tools->AddComponent<OnlineGhostPlayerTool>();
    platform::Application::SetEditor(false);
    ghostTool->SetEnableMovement(true);
    auto* reference = p::Nearest<ZombieDamageTarget>(
        [](ZombieDamageTarget* z) { return !z->IsDead() && z->gameObject()->activeInHierarchy(); });
    ASSERT_NE(reference, nullptr) << p::DescribeScreen();
    auto* zombieTool = tools->AddComponent<ZombieGhostPlayerTool>();
    zombieTool->SetNpcPrefab("Zombie");
    zombieTool->SetReferenceNpc(reference->GetComponent<AliveEntity>());
    tools->AddComponent<AutoCreatePrivateMatch>();
    tools->AddComponent<AutoCreatePrivateMatch>();

    ASSERT_TRUE(Pump([&] {
        return Session()->GetRTState() == RTState::InMatch && Session()->IsHost();
    })) << "rt state "
        << static_cast<int>(Session()->GetRTState());
    EXPECT_EQ(Logged(log, "[AutoCreatePrivateMatch] Start Private Match"), 2);

    // The ghost player: made once the match is up, bound to its own id.
    Survivor* ghost = nullptr;
    ASSERT_TRUE(Pump([&] {
        ghost = ghostTool->GhostSurvivor();
        return ghost != nullptr && ghost->GetEntityId() != -1;
    })) << "the ghost player is made and bound";
    EXPECT_NE(ghost, p::Body());
    EXPECT_FALSE(ghost->IsLocalPlayer());
    EXPECT_NE(ghost->GetEntityId(), p::Body()->GetEntityId());

    // The survivor walks; the ghost walks after it on the samples the
    // server sent back.
    const platform::Vector3 from = p::SurvivorAt();
    ASSERT_TRUE(p::HoldStick(1.0f, 0.0f));
    p::Step(45);
    ASSERT_TRUE(p::HoldStick(0.0f, 0.0f));
    p::Step(5);
    ASSERT_GT(p::FlatDistance(from, p::SurvivorAt()), 1.0f) << "the stick walks the survivor";
    EXPECT_TRUE(Pump(
        [&] { return p::FlatDistance(ghost->transform()->position(), p::SurvivorAt()) < 0.5f; },
        5.0))
        << "the ghost stands at " << ghost->transform()->position().x << ", "
        << ghost->transform()->position().z << ", the survivor at " << p::SurvivorAt().x << ", "
        << p::SurvivorAt().z;

    // What the ghost replays: only this device's own packets; of the hits
    // only those on this device's survivor, and every health override.
    const int mine = p::Body()->GetEntityId();
    const int zombieId = reference->GetComponent<AliveEntity>()->ServerEntityData().id;
    ASSERT_GE(zombieId, 0);
    const std::string me = NakamaSessionManager::UserId();
    auto* ghostHealth = dynamic_cast<BasicDamageTarget*>(ghost->MyDamageTarget());
    ASSERT_NE(ghostHealth, nullptr);
    int ghostHits = 0;
    ghostHealth->DamageApplied.Subscribe(
        this, [&ghostHits](BasicDamageTarget&, const Damage&, bool) { ++ghostHits; });
    const float full = ghostHealth->GetHealth();
    struct Row {
        const char* what;
        RTOpCodes op;
        std::vector<uint8_t> bytes;
        std::string sender;
        int hits;                     // hits the ghost took so far
        std::optional<float> health;  // the ghost's health after, when it is set
    };
    const Row rows[] = {
        {"this device's hit on a zombie", RTOpCodes::Damage, HitOn(zombieId), me, 0, full},
        {"another player's hit on this survivor", RTOpCodes::Damage, HitOn(mine), "someone-else", 0,
         full},
        {"this device's hit on its survivor", RTOpCodes::Damage, HitOn(mine), me, 1, {}},
        {"another player's health override",
         RTOpCodes::OverrideHealth,
         HealthOverride(mine, 10.0f),
         "someone-else",
         1,
         {}},
        {"this device's health override of a zombie", RTOpCodes::OverrideHealth,
         HealthOverride(zombieId, 40.0f), me, 1, 40.0f},
    };
    for (const Row& row : rows) {
        ghostTool->OnBytesReceived(row.bytes, static_cast<int64_t>(row.op), row.sender);
        p::Step(10);
        EXPECT_EQ(ghostHits, row.hits) << row.what;
        if (row.health.has_value()) {
            EXPECT_FLOAT_EQ(ghostHealth->GetHealth(), *row.health) << row.what;
        }
    }
    ghostHealth->DamageApplied.Unsubscribe(this);

    // The zombie ghost: a passive copy with the reference's health, which
    // follows the reference's movement.
    AliveEntity* zombieGhost = nullptr;
    ASSERT_TRUE(Pump([&] {
        zombieGhost = zombieTool->GhostNpc();
        return zombieGhost != nullptr && zombieGhost->IsLinkedWithServer();
    })) << "the zombie ghost is made and bound";
    EXPECT_NE(zombieGhost->gameObject()->name().find(" Ghost"), std::string::npos)
        << zombieGhost->gameObject()->name();
    EXPECT_FALSE(zombieGhost->IsManagedLocally());
    EXPECT_FALSE(zombieGhost->GetComponent<NPCBrain>()->enabled());
    EXPECT_FALSE(zombieGhost->GetComponent<platform::Collider>()->enabled());
    EXPECT_FLOAT_EQ(
        zombieGhost->GetComponent<ActorStatModule>()->GetTotalValue(ActorStatTypes::Health),
        reference->GetComponent<ActorStatModule>()->GetTotalValue(ActorStatTypes::Health));
    // Of the hits the ghost zombie takes only this device's own on its
    // reference, landing on the health the reference's server copy has
    // after the hit.
    auto* zombieGhostHealth = zombieGhost->GetComponent<BasicDamageTarget>();
    ASSERT_NE(zombieGhostHealth, nullptr);
    const float zombieFull = zombieGhostHealth->GetHealth();
    const struct {
        const char* what;
        int target;
        std::string sender;
        float health;
    } hits[] = {
        {"another player's hit on the reference", zombieId, "someone-else", zombieFull},
        {"this device's hit on its survivor", mine, me, zombieFull},
        {"this device's hit on the reference", zombieId, me, zombieFull - 7.5f},
    };
    for (const auto& hit : hits) {
        zombieTool->OnBytesReceived(HitOn(hit.target), static_cast<int64_t>(RTOpCodes::Damage),
                                    hit.sender);
        p::Step(5);
        EXPECT_FLOAT_EQ(zombieGhostHealth->GetHealth(), hit.health) << hit.what;
    }

    // Moved here, the reference sends where it went.
    const platform::Vector3 moved =
        reference->transform()->position() + platform::Vector3(1.5f, 0.0f, 0.0f);
    reference->transform()->SetPosition(moved);
    EXPECT_TRUE(Pump(
        [&] {
            return p::FlatDistance(zombieGhost->transform()->position(),
                                   reference->transform()->position()) < 0.5f;
        },
        5.0))
        << "the zombie ghost stands at " << zombieGhost->transform()->position().x << ", "
        << zombieGhost->transform()->position().z << ", its zombie at "
        << reference->transform()->position().x << ", " << reference->transform()->position().z;

    // One match, made once.
    Settle(0.5);
    EXPECT_EQ(Logged(log, "[AutoCreatePrivateMatch] Start Private Match"), 2);
    EXPECT_EQ(Session()->GetRTState(), RTState::InMatch);

    // Told to give way to real players, the ghost tool ignores this device's
    // own player joining and goes, with its ghost, when another one joins.
    ghostTool->SetAutoDisableOnPlayerConnect(true);
    ghostTool->PlayerJoined(me, true);
    EXPECT_TRUE(tools->activeSelf());
    EXPECT_EQ(ghostTool->GhostSurvivor(), ghost);
    ghostTool->PlayerJoined("bea-device-0002", true);
    EXPECT_FALSE(tools->activeSelf());
    EXPECT_EQ(ghostTool->GhostSurvivor(), nullptr);
    EXPECT_TRUE(Pump([] { return Registered(OnlineGhostPlayerTool::GHOST_PLAYER_ID) == nullptr; }))
        << "the ghost's player is gone";
    EXPECT_NE(Registered(me), nullptr);
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// The matchmaking starter asks for matchmaking once the session and its
// socket are ready, once, with the controller's own word that only private
// matches work.
TEST_F(GhostToolsPlayTest, TheMatchmakingStarterStartsMatchmakingOnce) {
    platform::LogCapture log(std::getenv("GHOST_TOOLS_ECHO") != nullptr);
    SignInAndStartInCity();
    ASSERT_FALSE(HasFatalFailure());
    platform::GameObject::Create("Match Starter")->AddComponent<AutoCreateMatchmakingMatch>();
    ASSERT_TRUE(Pump([&] { return Session()->GetRTState() == RTState::Matchmaking; }))
        << "rt state " << static_cast<int>(Session()->GetRTState());
    Settle(0.5);
    EXPECT_EQ(Logged(log, "[AutoCreateMatchmakingMatch] Start Match"), 1);
    EXPECT_EQ(Session()->GetRTState(), RTState::Matchmaking);
    EXPECT_EQ(p::LoggedErrors(log),
              "\n  MATCHMAKING MATCHES DOESN'T WORK. CURRENTLY ONLY PRIVATE MATCHES WORK. SEE "
              "CreateMatchInitBootstrap");
}

}  // namespace
}  // namespace game
