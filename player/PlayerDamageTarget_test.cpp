/*
 * Runs a real survivor, HUD and particle manager, built from small JSON templates, through armour
 * wear and through death. The first test calls ReduceArmorDurability directly and reads back the
 * stack's durability, the shared burst copy and the HUD figure. The second calls Kill directly and
 * reads the analytics event from a recording tracker. Both rely on SetUp having linked the player
 * record, its equipment and the spawned body before the target is initialised.
 */
#include "player/PlayerDamageTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/stats/ActorStatSO.h"
#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/PlayerUI.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Step of one simulated frame, in seconds, at 30 frames per second.
constexpr float kFrame = 1.0f / 30.0f;

// A worn piece of armour with 10 points of durability.
class Armour : public EquipableItemSO {
public:
    Armour(ItemIds id, const ActorStatSO* durability) {
        m_id = id;
        // Reductions are measured against these 10 points: 8 points take 8 / 10 = 0.8 of a full
        // piece and leave 0.2.
        m_serializableActorStats = {{durability, 10.0f}};
    }
};

// The main local player's survivor at (2, 0, 3), its damage target naming
// the burst effect, a HUD with the armour figure, and the particle manager.
class PlayerDamageTargetTest : public platform::testkit::EngineTest {
protected:
    // The templates have to be written before the Instantiate calls that load them by name.
    void SetUp() override {
        EngineTest::SetUp();
        durability.m_actorStatType = ActorStatTypes::Durability;
        durability.m_maxValue = 1000.0f;
        // With no play on awake and an emission rate of 0, the burst quantity is the only source
        // of particles. The 100 second lifetime keeps them alive while they are counted, so a
        // burst reads as exactly 6.
        WriteFile("templates/ArmourBurst.json", R"({ "name": "ArmourBurst", "components": [
            { "type": "ParticleSystem", "playOnAwake": false, "startLifetime": 100,
              "rateOverTime": 0 },
            { "type": "ParticleBurstQuantity", "burstQuantity": 6 } ] })");
        // The target finds its burst effect through this template id, which its Deserialize reads.
        WriteFile("templates/Survivor.json", R"({ "name": "Survivor", "components": [
            { "type": "Survivor" }, { "type": "HealthComponent" },
            { "type": "PlayerDamageTarget",
              "m_armorDestroyedParticlesPrefab": "ArmourBurst" } ] })");
        WriteFile("templates/HUD.json", R"({ "name": "HUD",
            "components": [ { "type": "PlayerUI", "m_armorStatus": "Armour" } ],
            "children": [ { "name": "Armour", "components": [ { "type": "ArmorStatusUI" } ] } ] })");
        particles = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        platform::LogCapture quiet;
        hud = platform::Instantiate("HUD")->GetComponent<PlayerUI>();
        record = GameObject::Create("Record")->AddComponent<SurvivorPlayer>();
        // The record is set up and given its equipment before the survivor is attached, so the
        // survivor never belongs to a half-filled record.
        record->SetupPlayer(true, 0, "A", "a", 1, 0.0f, Teams::TeamA);
        equipment = Inventory::EmptyEquipmentInventory();
        record->SetEquipment(equipment.get());
        GameObject* body = platform::Instantiate("Survivor");
        // The feet stand at height 0, so the y of a burst equals the slot's height, while x and z
        // must stay 2 and 3.
        body->transform()->SetPosition(Vector3(2.0f, 0.0f, 3.0f));
        record->SetSurvivor(body->GetComponent<Survivor>());
        target = body->GetComponent<PlayerDamageTarget>();
        target->Initialize(100.0f);
    }

    // Puts a new, undamaged piece in the slot and returns the slot. The fixture's list owns the
    // item, because the slot is handed only a raw pointer.
    InventorySlot* Wear(InventorySlotType type, ItemIds id) {
        InventorySlot* slot = nullptr;
        EXPECT_TRUE(equipment->GetSlot(type, slot));
        pieces.push_back(std::make_unique<Armour>(id, &durability));
        slot->SetInventoryItem(pieces.back().get());
        slot->SetQuantity(1);
        slot->InventoryItemData()->SetDurabilityNormalized(1.0f);
        return slot;
    }

    // The manager's live copy of the burst effect.
    GameObject* BurstCopy() const {
        // The manager's map is keyed by the instance id of the prefab, not of the copy. A null
        // result means that the effect has not been prepared.
        GameObject* effect = Prefabs::Get("ArmourBurst");
        auto it = particles->ParticleObjectReferences().find(effect->GetInstanceID());
        return it != particles->ParticleObjectReferences().end()
                   ? it->second.instantiatedObject.Get()
                   : nullptr;
    }

    ActorStatSO durability;
    ParticleSystemManager* particles = nullptr;
    PlayerUI* hud = nullptr;
    SurvivorPlayer* record = nullptr;
    std::unique_ptr<Inventory> equipment;
    std::vector<std::unique_ptr<Armour>> pieces;
    PlayerDamageTarget* target = nullptr;
};

// Each row wears a fresh piece, reduces it once and checks the result, the durability left and the
// burst. The last row is the counterexample: the piece survives, so nothing may burst.
TEST_F(PlayerDamageTargetTest, ABreakingPieceBurstsItsParticlesAtItsSlotsHeight) {
    Frames(1, kFrame);  // the target's start prepares the effect
    GameObject* copy = BurstCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf()) << "prepared, not yet shown";

    const struct Case {
        const char* name;
        InventorySlotType slot;
        ItemIds piece;
        float reduction;  // of the piece's 10 points
        bool breaks;
        float height;
        float durabilityLeft;
    } cases[] = {
        {"a helmet worn exactly to 0", InventorySlotType::Head, ItemIds::Tier1Helmet, 10.0f, true,
         1.8f, 0.0f},
        {"a chest piece", InventorySlotType::Chest, ItemIds::Tier1Chest, 10.0f, true, 1.5f, 0.0f},
        {"legs worn past 0", InventorySlotType::Legs, ItemIds::Tier1Trousers, 25.0f, true, 0.6f,
         0.0f},
        {"boots, at the feet", InventorySlotType::Feet, ItemIds::Tier1Shoes, 10.0f, true, 0.0f,
         0.0f},
        {"a chest piece left at 20 %", InventorySlotType::Chest, ItemIds::Tier1Chest, 8.0f, false,
         0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one copy, so it is hidden and emptied first. Otherwise the burst of the
        // boots would still show in the last row, which expects an inactive copy with 0 particles.
        copy->SetActive(false);
        copy->GetComponent<platform::ParticleSystem>()->Clear();
        InventorySlot* slot = Wear(c.slot, c.piece);
        // Taken before the reduction, so the durability can still be read whatever a break does to
        // the slot's content.
        const InventoryItemDataPtr stack = slot->InventoryItemData();
        // Losing 10 of 10 points reaches exactly 0 and already counts as a break. Losing 25 would
        // give 1 - 2.5 = -1.5, but the row expects 0, so the durability must stop there. No
        // inventory user is passed, and the break must still be reported and burst.
        EXPECT_EQ(target->ReduceArmorDurability(slot, c.reduction, nullptr), c.breaks);
        // The tolerance absorbs float rounding, as 1 - 0.8 need not equal 0.2 exactly.
        EXPECT_NEAR(stack->DurabilityNormalized(), c.durabilityLeft, 1e-5f);
        EXPECT_EQ(copy->activeSelf(), c.breaks);
        EXPECT_EQ(copy->GetComponent<platform::ParticleSystem>()->particleCount(),
                  c.breaks ? 6 : 0);
        if (c.breaks) {
            EXPECT_EQ(copy->transform()->position(), Vector3(2.0f, c.height, 3.0f));
        }
        // The HUD's figure follows: a piece at 20 % or less shows as damaged.
        ASSERT_NE(hud->ArmorStatus(), nullptr);
        EXPECT_TRUE(hud->ArmorStatus()->AnyDamaged());
        // Takes the piece off, so that no earlier piece is still worn when the next row reads the
        // HUD; the chest slot is also used twice.
        slot->SetInventoryItem(nullptr);
    }
    // Four breaks in five rows still leave a single entry, the one made when the target started.
    EXPECT_EQ(particles->ParticleObjectReferences().size(), 1u) << "one prepared copy serves all";
}

// The killer must be found from the damage alone, so a zombie is registered under the id that the
// damage carries.
TEST_F(PlayerDamageTargetTest, TheLocalPlayersDeathReportsItsKillerAndTheLevel) {
    testing::RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);
    target->GetComponent<Survivor>()->SetIsLocalPlayer(true);
    // The active scene's name is the source of the level: "Level 1-1 Forest" has to come out as
    // "forest".
    platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("Level 1-1 Forest"));
    GameObject* zombie = GameObject::Create("Zombie");
    auto* entity = zombie->AddComponent<ServerEntity>();
    entity->SetIsManagedLocally(true);
    ASSERT_TRUE(entity->RegisterInClient("zombie-1"));
    // This must equal the 42 in the damage below, which is how the bite refers to this zombie.
    entity->SetServerId(42);
    zombie->AddComponent<BasicDamageTarget>()->SetDamageGroup(DamageGroups::Zombie);
    const Damage bite(1, 42, DamageDoerTypes::RemoteDamageDoer, DamageGroups::Zombie, Vector3(),
                      DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Blunt,
                      DeathType::Normal, AmputableOptionTypes::Separate, nullptr, Vector3(),
                      Vector3(0, 0, 1), 200.0f, 200.0f, AttackDirections::Center,
                      HitForceTypes::Light, FXHitIntensities::Normal, DamageTypes::Melee,
                      DeathHitPresetTypes::Generic, false, 0.0f, 0.5f);
    {
        platform::LogCapture quiet;
        // Kill is called without applying the damage first, so the test does not depend on how
        // health is removed.
        target->Kill(bite);
    }
    // The service holds a pointer to the local tracker, so it is reset before the tracker goes out
    // of scope. The recorded events stay in the tracker and can still be read.
    AnalyticsService::ResetForTests();
    EXPECT_EQ(tracker.FieldsOf("die_player"),
              (std::vector<AnalyticsFields>{
                  {{"killed_by", std::string("Zombie")}, {"level_name", std::string("forest")}}}));
}

}  // namespace
}  // namespace game
