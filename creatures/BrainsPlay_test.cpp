// The shipped zombie, rabbit and city survivor played headless on one small
// level: a floor, a navigation mesh, the scene's managers, a wander zone
// around the zombie and a food station beside the city survivor. Each
// creature runs its own tree from the shipped content; the survivor is the
// survivor play fixtures' own, parked away from the creature a case does not
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "combat/AnimalDamageTarget.h"
#include "combat/Damage.h"
#include "creatures/AnimalNPCBrain.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/OutlineSpline.h"
#include "creatures/SurvivorNPCBrain.h"
#include "creatures/ZombieNPCBrain.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/GenericContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "needs/VitalCharger.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// Far from every creature: beyond sight and hearing of all three.
const Vector3 kParked(18.0f, 0.0f, 18.0f);

// Characters stand on layer 8; sight rays test the level's own layer (0).
constexpr const char* kObjects = R"(
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "SceneManagers", "components": [
    { "type": "DamageManager" },
    { "type": "ContextualActionManager" },
    { "type": "SoundManager", "m_useHearingSystem": true },
    { "type": "HearingController" },
    { "type": "VisualController", "m_rayCastLayerMask": 1 },
    { "type": "WanderAreaManager" },
    { "type": "VitalChargerManager" },
    { "type": "ItemDatabase", "m_items": [ "items/RawMeat", "items/AnimalSkin" ] },
    { "type": "GridManager", "m_settings": { "m_x0": -20, "m_z0": -20, "m_x1": 20,
      "m_z1": 20, "m_cellSize": 2, "m_nearZone": 10 } } ] },
  { "name": "Navigation", "components": [ { "type": "NavigationMesh" } ] },
  { "name": "Wander Zone", "position": [0, 0, 12], "components": [
    { "type": "OutlineSpline", "loop": true, "m_collisionDetectionMode": "Convex",
      "points": [[-3,0,-3],[-1,0,-3],[1,0,-3],[3,0,-3],[3,0,-1],[3,0,1],[3,0,3],
                 [1,0,3],[-1,0,3],[-3,0,3],[-3,0,1],[-3,0,-1],[-3,0,-3]] },
    { "type": "WanderZone" } ] },
  { "template": "Zombie", "layer": 8, "position": [0, 0, 12], "rotation": [0, 180, 0] },
  { "template": "Rabbit", "layer": 8, "position": [-12, 0, -12] },
  { "template": "CitySurvivor", "layer": 8, "position": [12, 0, -14] },
  { "name": "Food Table", "position": [12, 0, -6], "components": [
    { "type": "VitalCharger", "m_vitalType": "Hungry", "m_actionTime": 2,
      "m_additionalAnimationTime": 0.5, "m_vitalIncreaseAfterUse": 50 } ] },)";

// Measures distance on the ground alone: both heights are set to 0 first, so pivots at different
// heights do not count. From (0, 1, 3) to (4, 0, 0) it gives 5.
float Flat(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

// A case calls PlayParked, takes its creature by name and then moves the survivor with Place. The
// inherited body and survivor are the state the helpers share, and they are usable once Play has
// run.
class BrainsPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // The entity registry is static and outlives a case: the rabbit case registers an entity
        // in it. It is emptied before and after each case, so none starts with another's entities.
        ServerEntities::ResetAll();
        testing::CopyShippedCreatureContent(Root());
        // The player template and the level are written after the copy, so the copied content
        // cannot replace them.
        WriteFile("templates/Survivor Player.json", testing::SeenSurvivorTemplate());
        // kObjects ends with a comma, so the tail has to supply at least one more object and then
        // close both the array and the document.
        WriteFile("scenes/Level.json", R"({ "objects": [)" + std::string(kObjects) +
                                           testing::LevelTailWithSurvivorOnItsLayer());
    }

    void TearDown() override {
        ServerEntities::ResetAll();
        SurvivorPlayTest::TearDown();
    }

    // Loads the level with the survivor parked far from every creature.
    void PlayParked() {
        // Seeded before the level loads, so random draws made during loading repeat from run to
        // run as well as those made in play.
        platform::Random::InitState(21);
        Play();
        // A failed ASSERT inside Play returns from Play alone. Without this check the lines below
        // would go on with a level that may not have loaded; the cases repeat the check after
        // PlayParked for the same reason.
        if (HasFatalFailure())
            return;
        Place(kParked);
        // Without a built mesh the walking checks would fail much later with misleading messages,
        // so it is checked here once for the three cases.
        ASSERT_NE(platform::NavigationMesh::Active(), nullptr);
        ASSERT_TRUE(platform::NavigationMesh::Active()->IsBuilt());
    }
    // Sets the physics body and the transform together. The cases read the survivor's transform
    // right after this call, before a frame has run, so moving the body alone might leave them a
    // stale position.
    void Place(const Vector3& at) {
        body->SetPosition(at);
        survivor->transform()->SetPosition(at);
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A missing
    // creature therefore comes back as null, and the caller must assert on it before use.
    static GameObject* Creature(const char* name) {
        GameObject* creature = GameObject::Find(name);
        EXPECT_NE(creature, nullptr) << name;
        return creature;
    }
    // A creature without an animator counts as standing still, so it shows up as a failed walking
    // check and not as a crash.
    static bool Moving(GameObject* creature) {
        const auto* animator = creature->GetComponentInChildren<platform::Animator>();
        return animator != nullptr && animator->GetBool("Moving");
    }
    // Runs `seconds` of frames, noting whether the creature's animator walked.
    static bool RunNotingMoving(GameObject* creature, float seconds) {
        // The flag is sampled after each frame and kept once seen, since a creature may walk and
        // stop again before the time is up.
        bool moved = false;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            platform::Engine::RunFrame(kFrame);
            moved = moved || Moving(creature);
        }
        return moved;
    }
    // A killing blow from the survivor at the animals, queued as any attack is.
    Damage Blow(float quantity) const {
        return Damage(1, 1, DamageDoerTypes::LocalDamageDoer, DamageGroups::Animal,
                      survivor->transform()->position(), DamageSourceTypes::MeleeWeapon,
                      FXMaterials::Metal, FXHitTypes::Blunt, DeathType::Normal,
                      AmputableOptionTypes::Separate, nullptr, Vector3(), Vector3(0, 0, 1),
                      quantity, quantity, AttackDirections::Center, HitForceTypes::Light,
                      FXHitIntensities::Normal, DamageTypes::Melee, DeathHitPresetTypes::Generic,
                      false, 0.0f, 0.5f);
    }
};

TEST_F(BrainsPlayTest, TheZombieWandersInItsZoneThenChasesTheSurvivorItSees) {
    PlayParked();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* zombie = Creature("Zombie");
    ASSERT_NE(zombie, nullptr);
    auto* brain = zombie->GetComponent<ZombieNPCBrain>();
    ASSERT_NE(brain, nullptr) << "the shipped zombie thinks with the zombie brain";
    auto* outline = GameObject::Find("Wander Zone")->GetComponent<OutlineSpline>();
    const Vector3 spawn = zombie->transform()->position();

    // Holds the greatest distance from the spawn point, not the length of the walk, so a zombie
    // that roams and comes back still counts as having wandered.
    float roamed = 0.0f;
    bool walked = false;
    for (int frame = 0; frame < static_cast<int>(15.0f / kFrame); ++frame) {
        platform::Engine::RunFrame(kFrame);
        const Vector3 p = zombie->transform()->position();
        // Checked on each frame, because a zombie that left its zone and returned would pass a
        // check made at the end.
        ASSERT_TRUE(outline->ContainsPoint(p)) << "left its zone at " << p.x << ", " << p.z;
        roamed = std::max(roamed, Flat(p, spawn));
        walked = walked || Moving(zombie);
    }
    EXPECT_GT(roamed, 1.0f) << "it wandered";
    EXPECT_TRUE(walked) << "its animator walked";
    // The zone spans x -3 to 3 and z 9 to 15, so the survivor parked at (18, 18) stays about 15 m
    // or more away: sqrt(15 x 15 + 3 x 3) is 15.3 from the nearest corner.
    EXPECT_FALSE(brain->HasTarget());

    // The survivor steps into its view, 5 m ahead of it.
    Vector3 ahead = zombie->transform()->forward();
    // Height is dropped before normalizing, so a tilted forward vector still puts the survivor a
    // full 5 m away along the ground.
    ahead.y = 0.0f;
    Place(zombie->transform()->position() + ahead.normalized() * 5.0f);
    // Taken before the wait, so that a failure reports the distance at which sight was tested and
    // not where the zombie ended up.
    const float start = Flat(zombie->transform()->position(), survivor->transform()->position());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return brain->HasTarget(); },
                                           static_cast<int>(5.0f / kFrame), kFrame))
        << "it never saw the survivor " << start << " m away";
    // Coming from 5 m to under 1.8 m takes at least 3.2 m of approach, which shows a chase and not
    // just a target being noticed.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            return Flat(zombie->transform()->position(), survivor->transform()->position()) < 1.8f;
        },
        static_cast<int>(15.0f / kFrame), kFrame))
        << "it stayed " << Flat(zombie->transform()->position(), survivor->transform()->position())
        << " m off";
    EXPECT_TRUE(brain->HasTarget());
}

TEST_F(BrainsPlayTest, TheRabbitFleesTheSurvivorAndKilledLeavesACarcassToLoot) {
    PlayParked();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* rabbit = Creature("Rabbit");
    ASSERT_NE(rabbit, nullptr);
    ASSERT_NE(rabbit->GetComponent<AnimalNPCBrain>(), nullptr);
    auto* target = rabbit->GetComponent<AnimalDamageTarget>();
    auto* lootable = rabbit->GetComponent<LootableInventory>();
    auto* source = rabbit->GetComponent<ContextualActionSource>();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(lootable, nullptr);
    ASSERT_NE(source, nullptr);
    // The rabbit first lives two seconds undisturbed, over 40 m from the parked survivor. Its
    // position is read afterwards because it may have moved by then.
    Frames(static_cast<int>(2.0f / kFrame), kFrame);

    // The survivor turns up 3 m from it.
    const Vector3 at = rabbit->transform()->position();
    Place(at + Vector3(3.0f, 0.0f, 0.0f));
    const bool ran = RunNotingMoving(rabbit, 5.0f);
    // The survivor appears 3 m away, so passing the 6 m mark means that the rabbit at least
    // doubled the gap.
    const float now = Flat(rabbit->transform()->position(), survivor->transform()->position());
    EXPECT_GT(now, 6.0f) << "it kept " << now << " m off";
    EXPECT_TRUE(ran) << "its animator ran";
    EXPECT_TRUE(lootable->m_inventory.IsEmpty()) << "nothing to loot while alive";
    EXPECT_FALSE(source->IsRegistered()) << "a living rabbit is not offered for looting";

    // Killed through the damage pipeline: the carcass holds meat and skin.
    // Placed by hand, the rabbit is not networked; it takes damage once its
    // entity is linked and its target holds the Health stat, as the binding
    // of a spawned creature's entity leaves it.
    auto* entity = rabbit->GetComponent<ServerEntity>();
    ASSERT_NE(entity, nullptr);
    entity->SetIsManagedLocally(true);
    ASSERT_TRUE(entity->RegisterInClient("rabbit-1"));
    entity->SetServerId(41);
    const ActorStat* health =
        rabbit->GetComponent<ActorStatModule>()->GetActorStat(ActorStatTypes::Health, true);
    ASSERT_NE(health, nullptr);
    // Health goes to the target as a whole number, its fraction cut off: 30.7 would become 30.
    target->Initialize(std::trunc(health->TotalValue()));
    ASSERT_FALSE(target->IsDead());
    // The damage is queued, so death and loot show only after frames have run; hence the wait
    // below and not an immediate check.
    target->AccumulateDamage(Blow(1000.0f));
    // Waits for the loot and not for the death alone. On a timeout the message tells a rabbit that
    // never died from one that died without loot.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return target->HasLoot(); },
                                           static_cast<int>(3.0f / kFrame), kFrame))
        << "no loot; dead: " << target->IsDead();
    EXPECT_TRUE(target->IsDead());
    const Inventory& carcass = lootable->m_inventory;
    const int meat = carcass.GetItemCount(ItemIds::RawMeat);
    const int skin = carcass.GetItemCount(ItemIds::AnimalSkin);
    // Either count may be zero, so the sum is what is tested.
    EXPECT_GT(meat + skin, 0);
    // Adds up the slots without looking at item ids, so a third kind of item is caught: 2 meat, 1
    // skin and 1 other would give 4 held against 3 counted.
    int held = 0;
    for (const auto& slot : carcass.GetSlots())
        if (!slot->IsEmpty())
            held += slot->Quantity();
    EXPECT_EQ(held, meat + skin) << "the carcass holds only meat and skin";
    EXPECT_TRUE(source->enabled()) << "the carcass offers its looting";

    // The dead rabbit stays where it fell.
    const Vector3 fell = rabbit->transform()->position();
    // Two more seconds give a brain or path still at work time to move the body; the 5 cm allow
    // for settling.
    Frames(static_cast<int>(2.0f / kFrame), kFrame);
    EXPECT_LT(Flat(rabbit->transform()->position(), fell), 0.05f);
}

TEST_F(BrainsPlayTest, ACitySurvivorLowOnFoodWalksToTheFoodStationAndEats) {
    PlayParked();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* npc = Creature("CitySurvivor");
    ASSERT_NE(npc, nullptr);
    auto* brain = npc->GetComponent<SurvivorNPCBrain>();
    auto* vitals = npc->GetComponent<VitalStatesNPCController>();
    auto* station = GameObject::Find("Food Table")->GetComponent<VitalCharger>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(vitals, nullptr);
    ASSERT_NE(station, nullptr);
    ASSERT_FALSE(vitals->GetAllVitalStates().empty());
    // Every need full but hunger.
    for (const auto& need : vitals->GetAllVitalStates())
        vitals->RefillValueToVitalState(need->VitalStateType(), 1.0f);
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    ASSERT_NE(hunger, nullptr);
    // Set after the refill loop, which would otherwise overwrite it. At 10 among full needs,
    // hunger is the worst one and decides which station is sought.
    hunger->SetValue(10.0f);
    const Vector3 there = station->transform()->position();
    // The two are placed at z -14 and z -6, about 8 m apart, so arriving at the station proves a
    // real walk.
    const float away = Flat(npc->transform()->position(), there);
    ASSERT_GT(away, 4.0f);

    bool walked = false;
    // Both conditions are needed: a station is locked when it is chosen, which can be long before
    // the survivor reaches it.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            walked = walked || Moving(npc);
            return station->Locked() && Flat(npc->transform()->position(), there) < 0.5f;
        },
        static_cast<int>(40.0f / kFrame), kFrame))
        << "stopped " << Flat(npc->transform()->position(), there) << " m from the station"
        << (station->Locked() ? ", holding it" : ", not holding it");
    EXPECT_EQ(station->WhoLockedMe(), brain);
    EXPECT_TRUE(walked) << "its animator walked";
    // Still near the starting 10, so the 50 were not handed out on choosing the station or on
    // arrival.
    EXPECT_LT(hunger->ActualValue(), 15.0f) << "not fed before the use";

    // The release of the lock marks the end of the use. The action takes 2 s, so 5 s leave room
    // for it.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !station->Locked(); },
                                           static_cast<int>(5.0f / kFrame), kFrame))
        << "the use never ended";
    EXPECT_GT(hunger->ActualValue(), 55.0f) << "10 and the station's 50, less a few seconds' drain";
    EXPECT_FALSE(brain->HasVitalCharger());
    EXPECT_LT(Flat(npc->transform()->position(), there), 0.5f) << "it ate at the station";
}

}  // namespace
}  // namespace game
