// Gather sources on a spawned survivor: the room and tool checks before a
// gathering starts, the completion results of the interactive entity, the
// yield and the consumed state kept in the level's saved state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "flow/LevelInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "needs/ContextualActionUser.h"
#include "needs/GatherAnimStep.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/PickupSource.h"
#include "needs/ToolItemSO.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Visibility.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/CampfireFX.h"
#include "presentation/RenderNotifier.h"
#include "presentation/render/Batchable.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using game::testing::TestInventoryItemSO;
using platform::GameObject;
using Result = InteractiveEntity::InteractionResult;

// A tool definition filled in code through the inherited fields. The tool check looks at the
// family, so that is what a test chooses, along with the id.
class TestTool : public ToolItemSO {
public:
    TestTool(ItemIds id, ToolFamilyTypes family) {
        m_id = id;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::All;
        m_rarity = Rarity::R1;
        m_toolFamilyType = family;
    }
};

// The fixture's survivor with a WoodGatherExtraDropChance stat of the given
// base value.
std::string SurvivorWithExtraChance(float chance) {
    // Works on a copy of the fixture's text. The anchor has to match that text character for
    // character: if it is not found, replace gets npos and throws std::out_of_range instead of
    // leaving the stat out unnoticed.
    std::string survivor = testing::kSurvivor;
    const std::string anchor = R"({ "m_actorStatSo": "stats/Damage", "m_baseValue": 10 })";
    survivor.replace(survivor.find(anchor), anchor.size(),
                     anchor + R"(, { "m_actorStatSo": "stats/WoodChance", "m_baseValue": )" +
                         std::to_string(chance) + " }");
    return survivor;
}

std::string StatsWithExtraChance() {
    std::string stats = testing::kStats;
    // The new entry goes in before the last closing bracket, so it becomes the last element of the
    // list. Its leading comma needs at least one entry in front of it.
    stats.insert(stats.rfind(']'),
                 R"(, { "id": "WoodChance", "type": "ActorStatSO",
    "m_actorStatType": "WoodGatherExtraDropChance", "m_maxValue": 100 })");
    return stats;
}

// Holds the survivor's parts that the tests share. The pointers below are null until Start has
// run, so each test calls Start first and then checks HasFatalFailure, because a failed ASSERT
// inside Start leaves only Start and not the test.
class GatherSourceTest : public testing::SurvivorPlayTest {
protected:
    // The stack size of 5 is what the sums of free room in the space test are built on.
    const TestInventoryItemSO wood{{.id = ItemIds::Wood1Log, .maxStack = 5}};
    const TestInventoryItemSO stone{{.id = ItemIds::Stone1, .maxStack = 5}};
    const TestInventoryItemSO rifle{{.id = ItemIds::RangedRifleAK47, .maxStack = 1}};

    void Start(float extraChance = 0.0f) {
        // Both files have to be in place before Play, which brings up the survivor with the extra
        // stat.
        WriteFile("definitions/stats/stats.json", StatsWithExtraChance());
        WriteFile("templates/Survivor Player.json", SurvivorWithExtraChance(extraChance));
        // A fixed seed makes the random draws repeat from run to run.
        platform::Random::InitState(7);
        Play();
        if (HasFatalFailure())
            return;
        bag = survivor->GetBag();
        equipment = survivor->GetEquipment();
        ASSERT_NE(bag, nullptr);
        ASSERT_NE(equipment, nullptr);
        userEntity = survivor->GetComponent<ServerEntity>();
        ASSERT_NE(userEntity, nullptr);
        // The completion tests need the survivor's entity to count as managed here, so that its
        // interactions are those of a local user.
        userEntity->SetIsManagedLocally(true);
        int id = -1;
        // An id that the entity already has is kept; 900 only fills the gap.
        if (!userEntity->TryToGetServerId(id))
            userEntity->SetServerId(900);
        level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
    }

    // A tree of wood with its interactive entity registered under `localId`.
    GatherSourceWithHealth* MakeTree(int quantity, const std::string& localId = "tree-1") {
        GameObject* object = GameObject::Create("Tree");
        auto* entity = object->AddComponent<InteractiveEntity>();
        entity->SetType(ItemIds::ContextualActionGatherIronNode);
        auto* tree = object->AddComponent<GatherSourceWithHealth>();
        tree->SetGatherResultItem(&wood);
        tree->SetQuantity(quantity);
        tree->SetMaxLife(30.0f);
        // SetMaxLife leaves the current life alone, so the reset is what brings it to 30.
        tree->ResetHealthToMax();
        // Registration comes last because it can consume the source at once when the storage
        // already holds a completed record for this local id. The item, quantity and life have to
        // be set by then.
        entity->RegisterInClient(localId);
        return tree;
    }
    static void Fill(Inventory& inventory, const InventoryItemSO* item, int quantity) {
        for (int i = 0; i < inventory.SlotCount(); ++i) {
            // Occupied slots are left as they are, so a test puts its special stacks in first and
            // then fills the rest. Each slot gets a data object of its own, so no two slots share
            // a stack.
            if (inventory.GetSlot(i)->IsEmpty())
                inventory.GetSlot(i)->SetInventoryItemData(
                    std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
        }
    }
    // Replaces whatever the slot held and does not compare the quantity with the stack limit.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    static std::string FirstError(const ErrorRegistry& errors) {
        // An empty string stands for no error, so GetError is not called on an empty registry.
        return errors.HasErrors() ? errors.GetError(0).Description : std::string();
    }

    Inventory* bag = nullptr;
    Inventory* equipment = nullptr;
    ServerEntity* userEntity = nullptr;
    LevelInitBootstrap* level = nullptr;
};

// The mapping is a static function, so this test needs neither a survivor nor a running level. An
// item outside the gathered families, like a missing item, maps to None.
TEST(GatherSourceYieldStatTest, ResultItemsMapToTheirExtraYieldStat) {
    const struct {
        ItemIds id;
        ActorStatTypes stat;
    } cases[] = {
        {ItemIds::Apple, ActorStatTypes::FoodGatherExtraDropChance},
        {ItemIds::Berries, ActorStatTypes::FoodGatherExtraDropChance},
        {ItemIds::Potatoes, ActorStatTypes::FoodGatherExtraDropChance},
        {ItemIds::Stone1, ActorStatTypes::StoneGatherExtraDropChance},
        {ItemIds::Stone2, ActorStatTypes::StoneGatherExtraDropChance},
        {ItemIds::Wood1Log, ActorStatTypes::WoodGatherExtraDropChance},
        {ItemIds::Wood2Log, ActorStatTypes::WoodGatherExtraDropChance},
        {ItemIds::RangedRifleAK47, ActorStatTypes::None},
    };
    for (const auto& c : cases) {
        const TestInventoryItemSO item{{.id = c.id}};
        EXPECT_EQ(BaseGatherSource::GetYieldMultiplierStatType(&item), c.stat) << ToString(c.id);
    }
    EXPECT_EQ(BaseGatherSource::GetYieldMultiplierStatType(nullptr), ActorStatTypes::None);
}

// Gathering starts only when the whole yield fits, so nothing gathered is lost.
TEST_F(GatherSourceTest, SpaceCheckWantsRoomForTheWholeYield) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GatherSourceWithHealth* tree = MakeTree(3);
    // Hands turns the tool check off, so an error in the cases below can only come from the space
    // check.
    tree->SetToolFamily(ToolFamilyTypes::Hands);
    // The yield is 3 and a stack takes 5. An equipped stack of 2 has room for 3 and is enough; one
    // of 4 has room for 1 and is not, and the same goes for 4 in the bag. With 3 in the bag and 4
    // equipped, the room is 2 + 1 = 3, which just fits.
    const struct {
        const char* name;
        int bagWood;       // wood in the first bag slot (0: a rifle there)
        int equippedWood;  // wood on the first equipment slot (0: none)
        bool refused;
    } cases[] = {
        {"bag full of other items", 0, 0, true},
        {"non-full equipped stack takes all", 0, 2, false},
        {"equipped stack too small", 0, 4, true},
        {"bag stack with room for one only", 4, 0, true},
        {"bag and equipped stacks together", 3, 4, false},
    };
    for (const auto& c : cases) {
        // Every case starts from an empty bag and an empty first equipment slot, so that no wood
        // of the case before is counted.
        bag->Clear();
        equipment->GetSlot(0)->SetInventoryItemData(nullptr);
        if (c.bagWood > 0)
            Put(*bag, 0, &wood, c.bagWood);
        if (c.equippedWood > 0)
            Put(*equipment, 0, &wood, c.equippedWood);
        // Rifles go into the slots still empty, so the wood stacks of the case are the only room
        // left in the bag. They have to come after Put, or slot 0 would be taken first.
        Fill(*bag, &rifle, 1);
        const ErrorRegistry& errors = tree->CheckForErrorsBeforeTriggered(survivor->gameObject());
        EXPECT_EQ(errors.HasErrors(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(FirstError(errors), "NO_SPACE") << c.name;
        }
    }
}

TEST_F(GatherSourceTest, ToolCheckFollowsTheSpaceCheck) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const TestTool pick(ItemIds::MeleeBluntOnehandToolStonePickaxe, ToolFamilyTypes::Mining);
    GatherSourceWithHealth* tree = MakeTree(1);
    bag->Clear();
    // The pickaxe lies in the bag and is not worn, so the Mining check below passes through the
    // bag half of the tool search.
    Put(*bag, 0, &pick, 1);

    tree->SetToolFamily(ToolFamilyTypes::Hands);
    EXPECT_FALSE(tree->CheckForErrorsBeforeTriggered(survivor->gameObject()).HasErrors());
    // A tool of another family does not help: the Mining pickaxe is refused for Cut.
    tree->SetToolFamily(ToolFamilyTypes::Cut);
    EXPECT_EQ(FirstError(tree->CheckForErrorsBeforeTriggered(survivor->gameObject())),
              "NECESSARY_TOOL_ERROR");
    tree->SetToolFamily(ToolFamilyTypes::Mining);
    EXPECT_FALSE(tree->CheckForErrorsBeforeTriggered(survivor->gameObject()).HasErrors());

    // With the bag full and no Cut tool, both conditions fail. The count of 1 shows that the space
    // error ends the check before the tool is looked at.
    Fill(*bag, &rifle, 1);
    tree->SetToolFamily(ToolFamilyTypes::Cut);
    const ErrorRegistry& errors = tree->CheckForErrorsBeforeTriggered(survivor->gameObject());
    EXPECT_EQ(errors.ErrorCount(), 1);
    EXPECT_EQ(FirstError(errors), "NO_SPACE");
}

TEST_F(GatherSourceTest, LocalCompletionGivesTheItemsAndStaysConsumedInTheLevelState) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    bag->Clear();
    // Seven logs are more than one stack of 5, so the yield has to spread over two slots.
    GatherSourceWithHealth* tree = MakeTree(7);
    InteractiveEntity* entity = tree->GetInteractiveEntity();
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(tree->CanBeInteracted(nullptr));

    // The interaction goes through Interacting before it completes, as the user's own action would
    // take it.
    entity->SetClientInteraction(InteractionStates::Interacting, userEntity);
    entity->SetClientInteraction(InteractionStates::InteractionCompleted, userEntity);
    EXPECT_TRUE(tree->Consumed());
    EXPECT_FALSE(tree->CanBeInteracted(nullptr));
    EXPECT_TRUE(tree->IgnoreForBuildingPlacement());
    EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), 7);

    MatchEntityData saved;
    // The record is looked up by the local id that MakeTree registered, since that is what a later
    // load of the level finds it by.
    ASSERT_TRUE(ServerEntities::LocalEntityStorage()->GetEntity("tree-1", saved));
    EXPECT_EQ(saved.state, static_cast<int>(InteractionStates::InteractionCompleted));

    // A later result changes nothing.
    entity->SetServerInteraction(InteractionStates::InteractionCompleted, 77, false);
    // The count stays at 7, so a second completion reported for a consumed source does not pay out
    // again.
    EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), 7);

    // A reload registers the same record again: the source comes back consumed.
    saved.localId = "tree-2";
    // The copy has to be stored under its new id before MakeTree registers "tree-2", because the
    // source takes its saved state at registration.
    ServerEntities::LocalEntityStorage()->CreateOrUpdateEntity(saved);
    GatherSourceWithHealth* reloaded = MakeTree(7, "tree-2");
    EXPECT_TRUE(reloaded->Consumed());
    EXPECT_FALSE(reloaded->CanBeInteracted(nullptr));
    // Coming back consumed restores the state only; the bag does not get the yield a second time.
    EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), 7);
}

// The stranger's entity is managed locally and has a server id, but no survivor stands behind it
// to receive the yield. The source must then stay unconsumed, or its items would be lost.
TEST_F(GatherSourceTest, UnknownLocalUserLeavesTheSourceForAnotherTry) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GatherSourceWithHealth* tree = MakeTree(2);
    GameObject* stranger = GameObject::Create("Stranger");
    auto* strangerEntity = stranger->AddComponent<ServerEntity>();
    strangerEntity->SetServerId(4242);  // known to no registry
    strangerEntity->SetIsManagedLocally(true);
    tree->GetInteractiveEntity()->SetClientInteraction(InteractionStates::Interacting,
                                                       strangerEntity);
    tree->GetInteractiveEntity()->SetClientInteraction(InteractionStates::InteractionCompleted,
                                                       strangerEntity);
    EXPECT_FALSE(tree->Consumed());
}

TEST_F(GatherSourceTest, RemoteCompletionConsumesWithoutGivingItems) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    bag->Clear();
    GatherSourceWithHealth* tree = MakeTree(2);
    // What the entity reports in a match while another survivor (55) uses
    // the tree, then once that survivor completed it.
    tree->GetInteractiveEntity()->ForceSetInteractionState(InteractionStates::Interacting);
    // Another survivor at work blocks the tree for everyone else but does not use it up.
    EXPECT_FALSE(tree->CanBeInteracted(nullptr));
    EXPECT_FALSE(tree->Consumed());
    // The result is handed straight to the source, so the test needs no second player and no
    // match.
    tree->OnInteractionResult(
        InteractiveEntity::InteractionResult::RemotePlayerCompletedInteraction,
        InteractiveEntity::NO_ID, 55);
    EXPECT_TRUE(tree->Consumed());
    // The items belong to survivor 55, so the local bag stays empty although the tree is consumed
    // here too.
    EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), 0);
}

// The parameter is the base value of the survivor's extra drop stat, handed to Start before the
// survivor is created.
class GatherExtraYieldTest : public GatherSourceTest,
                             public ::testing::WithParamInterface<float> {};

// A chance of 0 never adds, one of 1 always adds 1 or 2 of the largest 2.
TEST_P(GatherExtraYieldTest, ExtraYieldFollowsTheSurvivorsChance) {
    const float chance = GetParam();
    Start(chance);
    ASSERT_FALSE(HasFatalFailure());
    int extras = 0;
    // Twenty rounds make a wrong chance show up: at 1 each round must bring an extra, at 0 none
    // may.
    for (int i = 0; i < 20; ++i) {
        // Emptying the bag each round lets its count be compared with the quantity of that round
        // alone.
        bag->Clear();
        // A local id of its own for each tree keeps the rounds apart in the registry and in the
        // saved state.
        GatherSourceWithHealth* tree = MakeTree(2, "tree-" + std::to_string(i));
        tree->SetExtraYield(ActorStatTypes::WoodGatherExtraDropChance, 2);
        // Called directly, without an interaction, so that only the yield is tested. The base of 2
        // plus at most 2 extra gives the range of 2 to 4 checked below.
        const int quantity = tree->AddItemToInventory(userEntity);
        EXPECT_GE(quantity, 2);
        EXPECT_LE(quantity, 4);
        EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), quantity);
        // Counts the rounds that brought an extra, not the extra items, so the result does not
        // depend on whether 1 or 2 were drawn.
        extras += quantity > 2 ? 1 : 0;
    }
    EXPECT_EQ(extras, chance > 0.0f ? 20 : 0);
}

// The two ends of the scale have a certain outcome, so the test does not hang on the random draws.
INSTANTIATE_TEST_SUITE_P(Chances, GatherExtraYieldTest, ::testing::Values(0.0f, 1.0f));

// The mesh parts under a source, inactive ones too, are drawn by the static
// batches while the source is enabled and by their own renderers otherwise.
TEST_F(GatherSourceTest, TheSourcesMeshPartsAreBakedWhileItIsEnabled) {
    Start();
    if (HasFatalFailure())
        return;
    GatherSourceWithHealth* tree = MakeTree(1);
    std::vector<Batchable*> parts;
    // One active and one inactive part, since a source has to take in both kinds.
    for (const bool active : {true, false}) {
        GameObject* child = GameObject::Create("Trunk");
        child->transform()->SetParent(tree->transform());
        child->SetActive(active);
        parts.push_back(child->AddComponent<Batchable>());
    }
    // The parts were added while the tree was already enabled. Switching it off first gives a
    // known state, from which enabling has to bake them.
    tree->SetEnabled(false);
    for (const Batchable* part : parts)
        EXPECT_FALSE(part->IsBaked());
    tree->SetEnabled(true);
    for (const Batchable* part : parts)
        EXPECT_TRUE(part->IsBaked());
    // Only the component was disabled before; here the whole object goes, which has to release the
    // parts as well.
    tree->gameObject()->SetActive(false);
    EXPECT_FALSE(parts[0]->IsBaked()) << "a gathered source's object is switched off";
}

TEST_F(GatherSourceTest, RestrictedSourceServesOnlyItsUser) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* object = GameObject::Create("Trap");
    object->AddComponent<InteractiveEntity>()->RegisterInClient("trap-1");
    auto* pickup = object->AddComponent<PickupSource>();
    auto* owner = GameObject::Create("Owner")->AddComponent<ContextualActionUser>();
    auto* other = GameObject::Create("Other")->AddComponent<ContextualActionUser>();
    // A pickup binds to its own kind of contextual action and turns down Gather.
    EXPECT_TRUE(pickup->BindWithContextualActionSource(ContextualActionTypes::Pickup));
    EXPECT_FALSE(pickup->BindWithContextualActionSource(ContextualActionTypes::Gather));
    // From here until RemoveRestriction only the owner may use the source; the other user is
    // refused although nobody is using it.
    pickup->RestrictGatheringToSingleUser(owner);
    EXPECT_TRUE(pickup->CanBeInteracted(owner));
    EXPECT_FALSE(pickup->CanBeInteracted(other));
    pickup->RemoveRestriction();
    EXPECT_TRUE(pickup->CanBeInteracted(other));
    // An untouched pickup still blocks building; only the consumed one below is ignored.
    EXPECT_FALSE(pickup->IgnoreForBuildingPlacement());
    // Consumed as if restored from a save, so no interaction and no user are needed.
    pickup->SetAsConsumed(true);
    EXPECT_TRUE(pickup->IgnoreForBuildingPlacement());
    EXPECT_FALSE(object->activeSelf()) << "a pickup is put away once taken";
}

TEST_F(GatherSourceTest, FinishingTheActionLightsTheFiresBelowTheSource) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* object = GameObject::Create("Campfire");
    object->AddComponent<InteractiveEntity>()->RegisterInClient("campfire-1");
    auto* source = object->AddComponent<PickupSource>();
    // The flames burn on an object of their own: the taken source is put away.
    auto* flames = GameObject::Create("Flames")->AddComponent<platform::ParticleSystem>();
    // Stopped first, so that the playing flames at the end can only come from the fire being lit.
    flames->Stop();
    GameObject* fireObject = GameObject::Create("Fire");
    // The fire has to be a child of the source, as consuming the source reaches the fires below
    // it.
    fireObject->transform()->SetParent(object->transform(), false);
    auto* fire = fireObject->AddComponent<CampfireFX>();
    // Only the flames are given; the other parts are left null, and lighting has to work without
    // them.
    fire->SetParts(flames, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(fire->IsLit());

    // Consuming the source is enough to light the fire; the test does not call the fire itself
    // until afterwards.
    source->SetAsConsumed(true);
    EXPECT_TRUE(fire->IsLit());
    EXPECT_TRUE(flames->isPlaying());
    // Finishing once more must not switch the lit fire off again.
    fire->OnActionFinished();
    EXPECT_TRUE(fire->IsLit()) << "a lit fire stays lit";
}

TEST_F(GatherSourceTest, OnlyLocalHitsTakeHealth) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GatherSourceWithHealth* tree = MakeTree(1);
    // A hit by a remote survivor leaves the life at 30.
    tree->DoDamage(10.0f, false);
    EXPECT_FLOAT_EQ(tree->CurrentLife(), 30.0f);
    tree->DoDamage(10.0f, true);
    EXPECT_FLOAT_EQ(tree->CurrentLife(), 20.0f);
    // The hit is larger than the 20 that are left, so the life stops at 0 instead of going to -30.
    tree->DoDamage(50.0f, true);
    EXPECT_FLOAT_EQ(tree->CurrentLife(), 0.0f);
    EXPECT_FALSE(tree->HasHealth());
    tree->ResetHealthToMax();
    EXPECT_TRUE(tree->HasHealth());
}

TEST_F(GatherSourceTest, ConsumedTreeHidesOnlyAfterItWasSeenAndLeftTheScreen) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    GatherSourceWithHealth* tree = MakeTree(1);
    GameObject* visual = GameObject::Create("Visual");
    GameObject* destroyed = GameObject::Create("Destroyed");
    visual->transform()->SetParent(tree->transform(), false);
    destroyed->transform()->SetParent(tree->transform(), false);
    // Switched off at the start, so that finding it active later shows that PlayConsumeFxs did it.
    destroyed->SetActive(false);
    // Set by hand because this tree is built in code and has no child names from which Awake could
    // find the looks.
    tree->SetVisuals(visual, destroyed);
    // The tree's look, seen or not by a camera at the origin looking along +z.
    auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    auto* look = tree->gameObject()->AddComponent<platform::Renderer>();
    auto* notifier = tree->gameObject()->AddComponent<RenderNotifier>();
    notifier->SetRenderers({look});
    tree->SetRenderNotifier(notifier);
    // Moves the bounds in front of the camera (z = 10) or behind it (z = -10) and runs one culling
    // pass, whose result the notifier picks up in a later frame. Every change of view therefore
    // needs frames to run after it.
    const auto seen = [&](bool inView) {
        look->SetBounds({{0, 0, inView ? 10.0f : -10.0f}, platform::Vector3::one()});
        std::vector<platform::Renderer*> culled;
        platform::Visibility::BeginFrame();
        platform::Visibility::Cull(*camera, culled);
        platform::Visibility::EndFrame();
    };
    // Before it is used up the source stays, whatever the screen shows.
    seen(true);
    platform::Engine::RunFrames(3, testing::kFrame);
    seen(false);
    platform::Engine::RunFrames(3, testing::kFrame);
    // The tree has been on screen and off again by now, but Update returns early for a source that
    // is not consumed. That sighting is not remembered, which the next steps depend on.
    EXPECT_TRUE(tree->gameObject()->activeSelf());

    tree->SetAsConsumed(false);
    // There is no user and the destroyed look has no TreeFallController, so only the switch of
    // looks is tested here.
    tree->PlayConsumeFxs(nullptr);
    EXPECT_FALSE(visual->activeSelf());
    EXPECT_TRUE(destroyed->activeSelf());
    platform::Engine::RunFrames(3, testing::kFrame);
    // Off screen and consumed, but not yet seen since it was used up, so Update keeps waiting.
    EXPECT_TRUE(tree->gameObject()->activeSelf()) << "never seen yet";
    seen(true);
    // These frames let Update note the sighting; while the tree is in view it has to stay.
    platform::Engine::RunFrames(3, testing::kFrame);
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    // The notifier learns it in the next frame's update, the source after it.
    seen(false);
    platform::Engine::RunFrames(2, testing::kFrame);
    EXPECT_FALSE(tree->gameObject()->activeSelf());

    tree->Recycle(false);
    EXPECT_FALSE(tree->Consumed());
    // activeSelf reads the child's own flag, so the check does not depend on whether the tree's
    // object is active.
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_FALSE(destroyed->activeSelf());
    EXPECT_FLOAT_EQ(tree->CurrentLife(), tree->MaxLife());
}

// Hands gathering of 30 life with 10 per tick: a hit every second; only the
// local survivor's hits take life and complete the source.
class GatherHandsStepTest : public GatherSourceTest, public ::testing::WithParamInterface<bool> {};

// Plays the same twelve frames for a local and a remote survivor. The local one wears the bush
// down and receives the yield, while for the remote one life, bag and source must stay as they
// were.
TEST_P(GatherHandsStepTest, HitsOnItsTickAndCompletesForTheLocalSurvivorOnly) {
    const bool local = GetParam();
    // The template has to be written before Start, so that it exists by the time the action
    // container is created.
    WriteFile("templates/GatheringAnimationsAction.json",
              R"({ "name": "GatheringAnimationsAction",
                   "components": [ { "type": "GatheringAnimationsAction" } ] })");
    {
        Start();
        ASSERT_FALSE(HasFatalFailure());
        platform::GameObject* owner = survivor->gameObject();
        GameObject::Create("Actions")->AddComponent<ActionContainer>();
        // The two components are added only where the fixture's survivor lacks them, so that it
        // does not end up with two of a kind.
        if (owner->GetComponent<ActionControllerPlayer>() == nullptr)
            owner->AddComponent<ActionControllerPlayer>();
        if (owner->GetComponent<AnimationNotifier>() == nullptr)
            owner->AddComponent<AnimationNotifier>();
        survivor->SetIsLocalPlayer(local);
        bag->Clear();
        GatherSourceWithHealth* bush = MakeTree(2);
        bush->SetToolFamily(ToolFamilyTypes::Hands);
        // Leaves only 5 life. The first expected value of 30 therefore shows that starting the
        // step refilled the bush; without that the first hit would already finish it.
        bush->DoDamage(25.0f, true);  // gathering starts from full life

        // The contextual action that plays the step has started the interaction.
        if (ServerEntity* user = owner->GetComponent<ServerEntity>(); user->IsManagedLocally())
            bush->GetInteractiveEntity()->SetClientInteraction(InteractionStates::Interacting,
                                                               user);
        GatherAnimStep step;
        step.SetOwner(owner, nullptr);
        step.SetGatherSource(bush);
        step.Start();
        ASSERT_TRUE(step.IsRunning());
        EXPECT_FLOAT_EQ(step.TickTime(), 1.0f);
        // 30 life at 10 per hit takes three hits, and with one hit a second that makes 3 seconds.
        EXPECT_FLOAT_EQ(step.ProgressDuration(), 3.0f);
        // One value for each frame of 0.25 s. Four frames make a tick, so the life drops on the
        // 4th, 8th and 12th frame: 20, 10, 0.
        const float expectedLife[] = {30, 30, 30, 20, 20, 20, 20, 10, 10, 10, 10, 0};
        for (const float life : expectedLife) {
            // The engine frame moves the clock first; the step is driven by hand and reads the new
            // time after it.
            platform::Engine::RunFrame(0.25f);
            step.Update();
            EXPECT_FLOAT_EQ(bush->CurrentLife(), local ? life : 30.0f);
        }
        EXPECT_EQ(bush->Consumed(), local);
        // At zero life the step only begins to leave. It keeps running until the animation has
        // ended, which the branch below brings about.
        EXPECT_EQ(step.HasStartedToExit(), local);
        EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Log), local ? 2 : 0);
        if (local) {
            // The gathering animation plays out; then the step succeeds.
            owner->GetComponent<AnimationNotifier>()->OnAnimationFinished.Invoke();
            // The finished animation only takes effect at the step's next update, so one more is
            // run before the result is checked.
            step.Update();
            EXPECT_FALSE(step.IsRunning());
            EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
        } else {
            // For a remote survivor nothing in these frames ends the step, so the test ends it
            // itself.
            step.End(SequenceEndModes::Overriden);
        }
        // However the step ended, it has to let go of its source.
        EXPECT_EQ(step.GatherSource(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(LocalAndRemote, GatherHandsStepTest, ::testing::Bool());

TEST_F(GatherSourceTest, BootstrapRefusesAnInvalidTemplateAndRegistersAPlacedSource) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // The capture has to exist before the call, or the error would be logged without being
    // recorded.
    platform::LogCapture log;
    bool called = false;
    // A path that leads out of the assets is not a valid key, so the call stops at the reference
    // and no template is loaded.
    GatherSourceInitBootstrap::CreateGatherSource(platform::AssetReference("../outside"), "rock-1",
                                                  {}, {}, nullptr,
                                                  [&](bool, InitBootstrap*) { called = true; });
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Invalid runtime key!"));
    EXPECT_FALSE(called) << "the caller is never called back";

    // A source placed in a scene starts itself, registers under the saved
    // local id (a past completion consumes it) and then does no recycling.
    MatchEntityData saved;
    saved.localId = "rock-2";
    saved.type = ItemIds::ContextualActionGatherIronNode;
    saved.state = static_cast<int>(InteractionStates::InteractionCompleted);
    // Stored before the rock exists, so that its registration finds a completed record to apply.
    ServerEntities::LocalEntityStorage()->CreateOrUpdateEntity(saved);
    GameObject* object = GameObject::Create("Rock");
    // Kept inactive while it is put together, so that the components wake only when the local id
    // is set and all of them are in place.
    object->SetActive(false);
    auto* entity = object->AddComponent<InteractiveEntity>();
    entity->SetType(ItemIds::ContextualActionGatherIronNode);
    // No spawn point hands over an id here, so the entity has to carry its own.
    entity->SetLocalId("rock-2");
    auto* rock = object->AddComponent<GatherSourceWithHealth>();
    auto* bootstrap = object->AddComponent<GatherSourceInitBootstrap>();
    // Activation is what lets the bootstrap's Start run and begin the setup by itself.
    object->SetActive(true);
    // The setup takes several frames, so the test waits for its end, with a limit that keeps a
    // failed setup from running on forever.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return bootstrap->HasFinished(); }, 20, testing::kFrame));
    EXPECT_TRUE(entity->RegisteredInClient());
    EXPECT_TRUE(rock->Consumed());
    platform::Engine::RunFrames(2, testing::kFrame);
    // Without a spawn point there is nothing to recycle for, so Update has switched the bootstrap
    // off.
    EXPECT_FALSE(bootstrap->enabled());
}

}  // namespace
}  // namespace game
