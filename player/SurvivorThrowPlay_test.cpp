// The survivor's grenade played headless on the shared survivor level: a
// stack of grenades equipped from the inventory, aimed with the aim stick at
// a zombie down range and thrown; the grenade flies its arc, lands where the
// aim said, explodes and hurts the zombie, and the stack shrinks by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "actors/actions/ActionContainer.h"
#include "combat/DamageManager.h"
#include "combat/Grenade.h"
#include "combat/PlayerThrowObjectSequence.h"
#include "combat/ZombieDamageTarget.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "player/SurvivorPlayFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// A throwable definition built in code instead of loaded from an asset. Its template key leads to
// the templates/Grenade.json that SetUp writes, and its stack limit of 5 leaves room for the
// stacks of 2 and 3 used below.
class GrenadeItem : public ThrowableWeaponSO {
public:
    GrenadeItem() {
        m_id = ItemIds::M67Grenade;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
        m_weaponType = WeaponType::Throwable;
        m_subType = ThrowableWeaponType::Grenade;
        m_maxStackPerSlot = 5;
        m_itemTemplate = platform::AssetReference("templates/Grenade");
    }
};

// The stat definitions that the grenade's "stats/..." entries refer to. Their maxima leave room
// for the base values used there: 0.6 under 10, 1.8 under 10 and 2.5 under 20.
constexpr const char* kThrowStats = R"({ "assets": [
  { "id": "StoppingPower", "type": "ActorStatSO", "m_actorStatType": "StoppingPower" },
  { "id": "ShootRatio", "type": "ActorStatSO", "m_actorStatType": "ShootRatio", "m_maxValue": 10 },
  { "id": "Timer", "type": "ActorStatSO", "m_actorStatType": "Timer", "m_maxValue": 10 },
  { "id": "DamageArea", "type": "ActorStatSO", "m_actorStatType": "DamageArea",
    "m_maxValue": 20 } ] })";

// A 0.6 s throw out to 1..7 m under a 1.5 m peak; a 1.8 s fuse from the
// throw and a 2.5 m blast.
constexpr const char* kGrenade = R"({ "name": "Grenade", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 60 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
      { "m_actorStatSo": "stats/ShootRatio", "m_baseValue": 0.6 },
      { "m_actorStatSo": "stats/Timer", "m_baseValue": 1.8 },
      { "m_actorStatSo": "stats/DamageArea", "m_baseValue": 2.5 } ] },
  { "type": "Grenade", "_mWeaponType": "Throwable", "m_damageType": "Explosion",
    "m_throwableObjectPrefab": "GrenadeBody", "m_minDistance": 1, "m_maxDistance": 7,
    "m_maxHeight": 1.5, "m_startTimerWhenHit": false, "m_hasTrajectoryLine": true,
    "m_originOffset": [0, 0, 0.3] } ] })";

// The body that flies, separate from the grenade held in the hand; the grenade names it in
// m_throwableObjectPrefab. Both m_damageDistance points have the value 1, so the curve stays flat
// from 0 to 1.
constexpr const char* kGrenadeBody = R"({ "name": "GrenadeBody", "components": [
  { "type": "Rigidbody", "mass": 0.4 }, { "type": "SphereCollider", "radius": 0.05 },
  { "type": "ExplosionController", "m_recicleOnDetonate": false,
    "m_damageDistance": [ [0, 1], [1, 1] ] } ] })";

// Three names have to agree: ThrowingSurvivor lists "ThrowSequence", this template asks for
// "ThrowAction", and SetUp writes a file for each of them.
constexpr const char* kThrowSequence = R"({ "name": "ThrowSequence", "components": [ {
  "type": "ThrowObjectSequence", "sequenceType": "ThrowGrenade",
  "sequencePriority": "LowestPriority1",
  "m_throwOutStep": { "m_objectActionPrefab": "ThrowAction" } } ] })";

// The fixture's survivor with the behaviours a throw needs.
std::string ThrowingSurvivor() {
    return testing::WithSequencePlayer(testing::kSurvivor, R"({ "type": "AnimationNotifier" },
    { "type": "AnimatorHelper" },
    { "type": "ActionControllerPlayer" },
    { "type": "SequencePlayer", "sequenceTemplates": ["ThrowSequence"] })");
}

class SurvivorThrowPlayTest : public testing::SurvivorPlayTest {
protected:
    // The base SetUp runs first, and the survivor template is written after it so that this
    // version is the one in place. Every file has to be written before a test calls Play().
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteFile("templates/Survivor Player.json", ThrowingSurvivor());
        UseMainItemSlot();
        WriteLevelWithManagers(
            R"({ "type": "ActionContainer" }, { "type": "DamageManager" }, { "type": "AssetLoader" })");
        WriteFile("definitions/stats/throw.json", kThrowStats);
        WriteFile("templates/Grenade.json", kGrenade);
        WriteFile("templates/GrenadeBody.json", kGrenadeBody);
        WriteFile("templates/ThrowSequence.json", kThrowSequence);
        WriteFile("templates/ThrowAction.json",
                  R"({ "name": "Throw", "components": [ { "type": "ThrowObjectAction" } ] })");
        // Without gravity and kinematic, the zombie is not pushed about by physics, so the
        // distances the tests measure from its starting place stay valid.
        WriteFile(
            "templates/Zombie.json",
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.3f, 100));
    }

    static ZombieDamageTarget* Zombie(const Vector3& at) {
        return testing::PlaceZombie("Zombie", at, 100.0f);
    }
    // Null while no throw sequence runs, which is why the waits below test it before asking for
    // the bound throwable.
    ThrowObjectSequence* Throw() const { return Running<ThrowObjectSequence>(); }

    // The database and the stacks receive its address, so it is a fixture member and not a local
    // of one helper.
    GrenadeItem grenadeItem;
};

TEST_F(SurvivorThrowPlayTest, AnAimedGrenadeFliesItsArcLandsOnTheAimAndHurtsTheZombie) {
    Play();
    // A failed ASSERT inside Play() only leaves Play() itself; this check stops the test as well.
    ASSERT_FALSE(HasFatalFailure());
    auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
    database->SetItems({&grenadeItem});
    database->Init();
    player->OptionsData().SetUseSimpleControllers(false);  // aim with the stick
    const Vector3 start = survivor->transform()->position();
    // Seven metres straight ahead is exactly the grenade's m_maxDistance, so a full push of the
    // stick should aim at the zombie's own position.
    ZombieDamageTarget* zombie = Zombie(start + Vector3(0, 0, 7));
    const float health = zombie->GetHealth();

    Inventory* equipment = player->Equipment();
    ASSERT_NE(equipment, nullptr);
    // Two units let one test cover both outcomes: the first throw leaves 1 and re-arms, the second
    // empties the slot.
    equipment->GetSlot(1)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&grenadeItem, 2, Rarity::None, 1.0f));
    survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
    // The grenade's object is not in the hand at once, so the test steps up to 20 frames until the
    // sequence runs and has a throwable bound.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return Throw() != nullptr && Throw()->BoundThrowable() != nullptr; }, 20, kFrame));
    ThrowObjectSequence* sequence = Throw();
    auto* grenade = dynamic_cast<Grenade*>(sequence->BoundThrowable());
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(sequence->StepIndex(), 0) << "the grenade in hand, aiming";

    // Full push straight ahead (the camera looks along +z): strength 1, so
    // the maximum distance.
    AimStick(0.0f, 1.0f);
    Frames(5, kFrame);
    EXPECT_TRUE(grenade->TrajectoryLineRenderer()->enabled()) << "the arc is previewed";
    // Copied while the aim is still held. The sequence returns to its aim step after the throw, so
    // reading the target later could give a different point.
    const Vector3 predicted = sequence->AimStep().TargetPosition();
    EXPECT_NEAR((predicted - (start + Vector3(0, 0, 7))).magnitude(), 0.0f, 0.05f);
    // Letting the stick go is what throws; no button is pressed in this test.
    AimStick(0.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return grenade->IsThrown(); }, 40, kFrame));
    EXPECT_FALSE(grenade->TrajectoryLineRenderer()->enabled());
    EXPECT_EQ(grenade->ThrowTarget(), predicted);
    EXPECT_EQ(equipment->GetSlot(1)->Quantity(), 1) << "one grenade spent";

    // In flight it follows its arc, and it comes down where the aim said.
    platform::Rigidbody* flying = grenade->LastThrowableObjectInstance();
    ASSERT_NE(flying, nullptr);
    // A copy of the arc, taken at the throw, serves as the reference for every frame of the
    // flight.
    const ProjectileData arc = grenade->LastProjectileData();
    float flown = 0.0f;
    float worst = 0.0f;
    // Stops at the last whole frame before the target time, because the arc describes the flight
    // only up to the landing.
    while (flown + kFrame < arc.TargetTime()) {
        Frames(1, kFrame);
        flown += kFrame;
        // Keeps the largest gap of the whole flight, so a single stray frame fails the test even
        // when the landing point is right.
        worst = std::max(worst, (flying->position() - arc.GetPositionAtTime(flown)).magnitude());
    }
    EXPECT_LT(worst, 0.25f) << "along the arc";
    // The loop ends with less than two frames of flight left, so two more frames carry the body
    // past the target time.
    Frames(2, kFrame);
    Vector3 landing = flying->position();
    // Height is taken out of the comparison: the body's centre need not lie at the height of the
    // aimed point, and only the horizontal miss matters.
    landing.y = predicted.y;
    EXPECT_LT((landing - predicted).magnitude(), 0.6f) << "near the predicted point";
    EXPECT_EQ(zombie->GetHealth(), health) << "not before the fuse";

    // The fuse runs from the throw: of its 1.8 s about 0.6 s went on the flight, which leaves
    // roughly 1.2 s, and the wait allows 2 s. A landing less than 0.6 m off still has the zombie
    // well inside the 2.5 m blast.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return zombie->GetHealth() < health; },
                                           static_cast<int>(2.0f / kFrame), kFrame))
        << "the blast hurts the zombie in range";
    EXPECT_EQ(sequence->StepIndex(), 0) << "re-armed and aiming again";
    // Taking the next grenade in hand costs nothing; a unit is spent only when it is thrown, so
    // the count is still 1.
    EXPECT_EQ(equipment->GetSlot(1)->Quantity(), 1);

    // The last grenade leaves the equipment as it is thrown.
    AimStick(0.0f, 1.0f);
    Frames(3, kFrame);
    AimStick(0.0f, 0.0f);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return equipment->GetSlot(1)->IsEmpty(); }, 40, kFrame));
    Frames(2, kFrame);
    // Either end is accepted: the sequence has stopped, or it still runs with nothing bound.
    EXPECT_TRUE(Throw() == nullptr || Throw()->BoundThrowable() == nullptr)
        << "nothing left to throw";
}

TEST_F(SurvivorThrowPlayTest, WithSimpleControlsTheFullThrowGoesToTheNearestZombie) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
    database->SetItems({&grenadeItem});
    database->Init();
    // The test rests on this default, so it is asserted here; the other test has to switch it off
    // to aim with the stick.
    ASSERT_TRUE(player->OptionsData().UseSimpleControllers()) << "the input's default";
    const Vector3 start = survivor->transform()->position();
    // Off the forward axis on purpose: the zombie is about 4.24 m away (the root of 9 + 9), within
    // the 1 to 7 m range, and a throw straight ahead would not match its position.
    Zombie(start + Vector3(3, 0, 3));
    Inventory* equipment = player->Equipment();
    equipment->GetSlot(1)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&grenadeItem, 3, Rarity::None, 1.0f));
    survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return Throw() != nullptr && Throw()->BoundThrowable() != nullptr; }, 20, kFrame));
    ThrowObjectSequence* sequence = Throw();

    platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
    mapping.SetButton(InputActions::Ranged_Attack_Action, true);
    Frames(3, kFrame);
    // The force is full although the target is nearer than the maximum distance, so here the
    // strength does not tell how far the throw goes.
    EXPECT_FLOAT_EQ(sequence->AimStep().ForceNormalized(), 1.0f);
    EXPECT_NEAR((sequence->AimStep().TargetPosition() - (start + Vector3(3, 0, 3))).magnitude(),
                0.0f, 1e-3f);
    // Releasing the button moves the sequence from the aim step, index 0, to the throw-out step,
    // index 1.
    mapping.SetButton(InputActions::Ranged_Attack_Action, false);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 1; }, 5, kFrame));
    // The throw-out step has to take over the target and the force that the aim step settled on.
    EXPECT_NEAR((sequence->OutStep().TargetPosition() - (start + Vector3(3, 0, 3))).magnitude(),
                0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sequence->OutStep().ForceNormalized(), 1.0f);
}

}  // namespace
}  // namespace game
