// The shipped traps placed as a player places them in "Mission1": the trap
// from the bag onto the main weapon's slot by the inventory window, its HUD
// button, then the attack button held and let go; the trap lies where the
// survivor stood, a zombie that comes into its zone sets it off, and the
// level's saved state brings a trap back on the next visit. The automatic
// play places one it carries per level visit.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoplayTraps.h"
#include "app/PlayDriver.h"
#include "app/TrapPlayKit.h"
#include "combat/TrapInstance.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

namespace p = play;

class TrapPlayTest : public p::ShippedGameTest {
protected:
    void IntoMission1() {
        p::StartInCity();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
    }
    static std::string LocalIdOf(const TrapInstance& trap) {
        const auto* entity = trap.GetComponent<ServerEntity>();
        return entity != nullptr ? entity->LocalId() : std::string();
    }
};

TEST_F(TrapPlayTest, EveryShippedTrapIsPlacedFromTheHandAndAZombieThatWalksInSetsItOff) {
    platform::LogCapture log;
    // A seed under which no zombie happens onto a trap while the survivor
    // walks off from it.
    const platform::Random::ScopedSeed seed(p::PlaySeed(4));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());

    const ItemIds kinds[] = {ItemIds::SpikeTrap, ItemIds::BearTrap, ItemIds::AntipersonnelMine,
                             ItemIds::ClaymoreMine, ItemIds::ImprovisedMine};
    for (const ItemIds kind : kinds) {
        SCOPED_TRACE(ToString(kind));
        const platform::Vector3 at = p::SurvivorAt();
        TrapInstance* trap = nullptr;
        p::PlaceTrapFromHand(kind, trap);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_LT(p::FlatDistance(trap->transform()->position(), at), 1.5f)
            << "it lies where the survivor placed it";
        EXPECT_EQ(p::CarriedTraps(kind), 0) << "the unit placed left the hand";

        // The survivor steps out of the blast's reach to the trap's front; a
        // zombie then comes into its zone and chases the survivor, away along
        // the trap's forward, where a claymore's arc reaches.
        const platform::Vector3 trapAt = trap->transform()->position();
        const platform::Vector3 forward = trap->Forward();
        const platform::Vector3 front = trapAt + forward * 11.0f;
        p::WalkToward(
            front, [&] { return p::FlatDistance(p::SurvivorAt(), front) < 0.5f; }, 600);
        ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
            return !z->IsDead() && z->gameObject()->activeInHierarchy();
        });
        ASSERT_NE(zombie, nullptr) << p::DescribeScreen();
        EXPECT_FALSE(trap->IsTriggered()) << "its owner walking off does not set it off";
        zombie->transform()->SetPosition(trapAt + forward * 0.2f);
        if (auto* body = zombie->GetComponent<platform::Rigidbody>())
            body->SetPosition(trapAt + forward * 0.2f);
        platform::Ref<TrapInstance> placed(trap);
        EXPECT_TRUE(p::StepUntil(
            [&] { return placed.Get() == nullptr || placed.Get()->IsTriggered(); }, 30))
            << "the zombie in its zone sets it off";
        if (placed.Get() != nullptr) {
            const int state = placed.Get()->GetServerStateIndex();
            EXPECT_TRUE(state == TrapInstance::STATE_TRIGGERED ||
                        state == TrapInstance::STATE_TRIGGERED_AT_ONCE)
                << "its networked state tells it went off: " << state;
        }
        p::Step(150);
    }
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// A trap placed in a level is in the level's saved state: walking out and
// coming back finds it where it lay, armed and still the player's.
TEST_F(TrapPlayTest, APlacedTrapIsInTheLevelsStateAndComesBackOnTheNextVisit) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());
    TrapInstance* trap = nullptr;
    p::PlaceTrapFromHand(ItemIds::BearTrap, trap);
    ASSERT_FALSE(HasFatalFailure());
    const std::string localId = LocalIdOf(*trap);
    const platform::Vector3 at = trap->transform()->position();
    ASSERT_EQ(localId.rfind(p::Player()->PlayerId() + ":tr", 0), 0u) << localId;
    MatchEntityData saved;
    ASSERT_TRUE(LevelInitBootstrap::Active()->LevelData()->GetEntity(localId, saved));
    EXPECT_EQ(saved.type, ItemIds::BearTrap);
    EXPECT_EQ(saved.state, TrapInstance::STATE_ARMED);

    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromWorldMapTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p::StepUntil(
        [&] {
            return p::PlacedTrapWhere(ItemIds::BearTrap, [&](TrapInstance* t) {
                       return LocalIdOf(*t) == localId;
                   }) != nullptr;
        },
        300))
        << "the trap is back; " << p::DescribeScreen();
    const TrapInstance* back = p::PlacedTrapWhere(
        ItemIds::BearTrap, [&](TrapInstance* t) { return LocalIdOf(*t) == localId; });
    EXPECT_LT(p::FlatDistance(back->transform()->position(), at), 0.01f);
    EXPECT_FALSE(back->IsTriggered());
    EXPECT_TRUE(back->IsOwnerByLocalPlayer());
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// The automatic play places a trap it carries on a weapon button once per
// level visit, as a player does, and takes back the weapon it held.
TEST_F(TrapPlayTest, TheAutomaticPlayPlacesOneCarriedTrapPerLevelAndTakesBackItsWeapon) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());
    p::GiveTrapOnSlot(ItemIds::SpikeTrap, 2, p::kTrapSecondarySlot);
    ASSERT_FALSE(HasFatalFailure());
    const SurvivorInventoryUser* user = p::Body()->UserInventory();
    const int heldBefore = user->EquippedItemIndex();
    ASSERT_NE(heldBefore, p::kTrapSecondarySlot) << "the survivor holds another weapon";

    survivor::AutoplayTrapPlacer placer;
    auto playFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            p::Step(1);
            placer.AfterFrame(true);
        }
    };
    playFrames(300);
    TrapInstance* trap = p::PlacedTrap(ItemIds::SpikeTrap);
    ASSERT_NE(trap, nullptr) << p::DescribeScreen();
    const platform::Vector3 at = trap->transform()->position();
    EXPECT_TRUE(log.Contains(
        platform::Format("Autoplay: places SpikeTrap at ({0:F1}, {1:F1})", at.x, at.z)));
    EXPECT_EQ(p::CarriedTraps(ItemIds::SpikeTrap), 1) << "one of the two is placed";
    EXPECT_EQ(user->EquippedItemIndex(), heldBefore) << "the weapon held before is in hand again";

    // Once a level: the second trap stays carried.
    playFrames(300);
    EXPECT_EQ(p::CarriedTraps(ItemIds::SpikeTrap), 1);
    EXPECT_EQ(p::Body()->AttachablesPlacedInScene(), 1);
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
