#include "needs/ContextualActionSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "actors/player/SneakAttackTarget.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "city/BuildingBenchContextualTarget.h"
#include "city/CityData.h"
#include "city/CityTestSupport.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "core/errors/ErrorRegistry.h"
#include "core/input/InputController.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "items/definitions/BenchSO.h"
#include "items/inventory/Inventory.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/DummyContextualTarget.h"
#include "needs/IContextualActionTarget.h"
#include "needs/LootableInventory.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/UiTesting.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "ui/GameUITesting.h"
#include "ui/windows/Window.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using Bytes = std::vector<uint8_t>;

constexpr float kDt = 0.05f;

// Answers for any source type and accepts users while `accept`.
class AcceptingTarget : public platform::Component, public IContextualActionTarget {
public:
    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override { return accept; }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(GameObject* /*who*/) override {
        return ErrorRegistry::NO_ERRORS();
    }
    bool BindWithContextualActionSource(ContextualActionTypes /*type*/) const override {
        return true;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override { ++started; }
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool success) override {
        finished.push_back(success);
    }
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    bool accept = true;
    int started = 0;
    std::vector<bool> finished;
};

// A local survivor whose sequence player carries the contextual action
// sequence, and sources registered under local ids.
class ContextualActionSequenceTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject::Create("Managers")->AddComponent<ContextualActionManager>();
        WriteFile("templates/ContextualActionSequence.json", R"({
            "name": "ContextualActionSequence", "components": [ {
              "type": "ContextualActionSequence", "sequenceType": "ContextualAction",
              "sequencePriority": "Priority4" } ] })");
        WriteFile("templates/Survivor.json", R"({ "name": "Survivor", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": ["ContextualActionSequence"] },
            { "type": "ActorStateSwitcher" } ] })");
        survivorObject = platform::Instantiate("Survivor");
        ASSERT_NE(survivorObject, nullptr);
        movement = survivorObject->AddComponent<BaseMovementController>();
        input = survivorObject->AddComponent<InputController>();
        user = survivorObject->AddComponent<ContextualActionUser>();
        user->Initialize("p1");
        damageTarget = survivorObject->AddComponent<BasicDamageTarget>();
        damageTarget->Initialize(100.0f);
        survivorObject->AddComponent<Survivor>()->SetIsLocalPlayer(true);
        switcher = survivorObject->GetComponent<ActorStateSwitcher>();
        switcher->Initialize(survivorObject);
        for (const auto& ref : switcher->Player()->Sequences())
            if (auto* found = dynamic_cast<ContextualActionSequence*>(ref.Get()))
                sequence = found;
        ASSERT_NE(sequence, nullptr);
    }
    void TearDown() override {
        UiTest::TearDown();
        ServerEntities::ResetAll();
    }

    // A game UI that holds only the crafting window.
    static void MakeGameUI() {
        const testing::TestGameUI ui = testing::BuildGameUI();
        ui.Start({ui.AddWindow(WindowTypes::Crafting)});
    }

    // An entity under `localId` at `at` with one source of `type` on a child.
    ContextualActionSource* Source(const std::string& localId, ContextualActionTypes type,
                                   const Vector3& at = Vector3(0.0f, 0.0f, 1.0f)) {
        GameObject* go = GameObject::Create(localId);
        go->transform()->SetPosition(at);
        go->AddComponent<ServerEntity>()->RegisterInClient(localId);
        return AddSource(go, type);
    }
    static ContextualActionSource* AddSource(GameObject* entity, ContextualActionTypes type) {
        GameObject* child = GameObject::Create("Source");
        child->transform()->SetParent(entity->transform(), false);
        child->AddComponent<AcceptingTarget>();
        auto* source = child->AddComponent<ContextualActionSource>();
        source->SetType(type);
        source->RefreshComponents();
        return source;
    }

    std::shared_ptr<ContextualActionSequenceParam> Param(const std::string& localId,
                                                         ContextualActionTypes type) {
        return std::make_shared<ContextualActionSequenceParam>(localId, type);
    }
    bool Playing() const { return sequence->RunningMode() != SequenceRunningModes::None; }
    bool Request(const std::string& localId, ContextualActionTypes type) {
        return switcher->TryToChangeState(Param(localId, type));
    }

    GameObject* survivorObject = nullptr;
    BaseMovementController* movement = nullptr;
    InputController* input = nullptr;
    ContextualActionUser* user = nullptr;
    BasicDamageTarget* damageTarget = nullptr;
    ActorStateSwitcher* switcher = nullptr;
    ContextualActionSequence* sequence = nullptr;
};

TEST_F(ContextualActionSequenceTest, ParamComparesTypeToolAndIdButNotTheItemData) {
    auto a = Param("chest", ContextualActionTypes::Loot);
    auto b = Param("chest", ContextualActionTypes::Loot);
    b->LocalPlayerItemData = std::make_shared<InventoryItemData>();
    EXPECT_TRUE(a->IsEqualTo(b.get()));
    b->ToolItemId = static_cast<ItemIds>(5);
    EXPECT_FALSE(a->IsEqualTo(b.get()));
    EXPECT_FALSE(a->IsEqualTo(Param("other", ContextualActionTypes::Loot).get()));
    EXPECT_FALSE(a->IsEqualTo(Param("chest", ContextualActionTypes::Pickup).get()));
    EXPECT_FALSE(a->IsEqualTo(nullptr));
    EXPECT_EQ(a->SequenceType(), SequenceTypes::ContextualAction);
    EXPECT_NE(a->ToString().find("LocalId: chest"), std::string::npos);
    EXPECT_NE(a->ToString().find("ContextualActionType: Loot"), std::string::npos);

    b->Recycle(false);
    EXPECT_TRUE(b->LocalId.empty());
    EXPECT_EQ(b->ToolItemId, ItemIds::None);
    EXPECT_EQ(b->ContextualActionType, ContextualActionTypes::None);
    EXPECT_EQ(b->LocalPlayerItemData, nullptr);
}

TEST_F(ContextualActionSequenceTest, StartCheckRefusesWithTheTableCodesAndContexts) {
    platform::LogCapture log;
    Source("chest", ContextualActionTypes::Loot);  // no LootableInventory
    Source("sneak", ContextualActionTypes::SneakAttack);
    for (ContextualActionTypes type :
         {ContextualActionTypes::Fireplace, ContextualActionTypes::WindowInteraction,
          ContextualActionTypes::InteractiveElement, ContextualActionTypes::None})
        Source("odd" + std::to_string(static_cast<int>(type)), type);

    struct Case {
        std::string localId;
        ContextualActionTypes type;
        int code;
        std::string context;
    };
    const std::vector<Case> cases = {
        {"nobody", ContextualActionTypes::Loot, 0, "Entity with id nobody can't be found"},
        {"chest", ContextualActionTypes::Pickup, 5, "Entity with id chest can't be found"},
        {"chest", ContextualActionTypes::Loot, 1, "There are errors when using"},
        {"sneak", ContextualActionTypes::SneakAttack, 7, "There are errors when using"},
        {"odd8", ContextualActionTypes::Fireplace, -1, "There are errors when using"},
        {"odd3", ContextualActionTypes::WindowInteraction, -1, "There are errors when using"},
        {"odd4", ContextualActionTypes::InteractiveElement, -1, "There are errors when using"},
        {"odd0", ContextualActionTypes::None, -1, "There are errors when using"},
    };
    for (const Case& c : cases) {
        const ErrorRegistry& errors = sequence->CanBePlayed(Param(c.localId, c.type));
        ASSERT_TRUE(errors.HasErrors()) << c.localId;
        EXPECT_EQ(errors.GetError(0).Code, c.code) << c.localId;
        EXPECT_EQ(errors.Context().rfind(c.context, 0), 0u) << errors.Context();
    }
    // The missing entity's text carries the id and the entry's text form.
    const ErrorRegistry& missing =
        sequence->CanBePlayed(Param("nobody", ContextualActionTypes::Loot));
    EXPECT_EQ(missing.GetError(0).Description,
              "nobody [ERROR] Code: 0, Description: The entity doesn't exist");
    EXPECT_FALSE(Request("chest", ContextualActionTypes::Loot));
    EXPECT_FALSE(Playing());
}

TEST_F(ContextualActionSequenceTest, StartCheckAsksTheTargetAndUsesTheLastSourceOfTheType) {
    ContextualActionSource* first = Source("bed", ContextualActionTypes::Sleep);
    ContextualActionSource* last =
        AddSource(first->transform()->parent()->gameObject(), ContextualActionTypes::Sleep);
    EXPECT_FALSE(sequence->CanBePlayed(Param("bed", ContextualActionTypes::Sleep)).HasErrors());
    EXPECT_EQ(sequence->Source(), last);

    last->GetComponent<AcceptingTarget>()->accept = false;
    const ErrorRegistry& errors = sequence->CanBePlayed(Param("bed", ContextualActionTypes::Sleep));
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Code, ContextualActionSequence::CONTEXTUAL_NO_ACTIVE_ERROR.Code);
}

TEST_F(ContextualActionSequenceTest, PlacementWalksTurnsOrStartsAtOnce) {
    struct Case {
        Vector3 sourceAt;
        float headingDegrees;  // the survivor's yaw; the source lies along +z
        bool move;
        bool rotate;
    };
    const auto along = [](float degrees, float distance) {
        const float r = degrees * 3.14159265f / 180.0f;
        return Vector3(std::sin(r) * distance, 0.0f, std::cos(r) * distance);
    };
    const Case cases[] = {
        {Vector3(0.0f, 0.0f, 3.0f), 0.0f, true, false},
        {along(30.0f, 0.5f), 0.0f, false, true},
        {along(15.0f, 0.5f), 0.0f, false, false},
        {Vector3(0.0f, 2.0f, 0.0f), 0.0f, false, false},  // straight above: no direction
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("S");
        go->transform()->SetPosition(c.sourceAt);
        auto* source = go->AddComponent<ContextualActionSource>();
        source->SetInteractionDistance(1.0f);
        survivorObject->transform()->SetPosition(Vector3::zero());
        survivorObject->transform()->SetEulerAngles(Vector3(0.0f, c.headingDegrees, 0.0f));
        const auto placement = ContextualActionSequence::GetInteractPositionAndRotation(
            *source, *survivorObject->transform());
        EXPECT_EQ(placement.HasToMove, c.move) << c.sourceAt.x << "," << c.sourceAt.z;
        EXPECT_EQ(placement.HasToRotate, c.rotate) << c.sourceAt.x << "," << c.sourceAt.z;
        EXPECT_FLOAT_EQ(placement.Direction.y, 0.0f);
    }
    // 3 m away with reach 1: the walk ends 1 m before the origin.
    GameObject* go = GameObject::Create("Far");
    go->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    auto* source = go->AddComponent<ContextualActionSource>();
    source->SetInteractionDistance(1.0f);
    const auto placement = ContextualActionSequence::GetInteractPositionAndRotation(
        *source, *survivorObject->transform());
    EXPECT_NEAR(placement.Position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(placement.Direction.z, 3.0f, 1e-5f);  // not normalised
}

TEST_F(ContextualActionSequenceTest, PlayHooksTheSurvivorAndEndReleasesIt) {
    ContextualActionSource* source = Source("dummy", ContextualActionTypes::Dummy);
    auto* target = source->GetComponent<AcceptingTarget>();
    int raised = 0;
    source->gameObject()->AddComponent<DummyContextualTarget>()->EventWhenInteraction.Subscribe(
        this, [&raised] { ++raised; });
    ASSERT_TRUE(Request("dummy", ContextualActionTypes::Dummy));
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(Playing());
    EXPECT_FALSE(movement->CanApplyAim());
    EXPECT_FALSE(user->IsEnabled());
    EXPECT_TRUE(source->IsInteracting());
    EXPECT_TRUE(sequence->IsDummyContextualAction());

    // The dummy action lasts 0.1 s, then succeeds.
    Frames(4, kDt);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_TRUE(user->IsEnabled());
    EXPECT_FALSE(source->IsInteracting());
    EXPECT_EQ(target->finished, std::vector<bool>{true});
    EXPECT_EQ(sequence->Source(), nullptr);
    EXPECT_FALSE(sequence->IsDummyContextualAction());
}

TEST_F(ContextualActionSequenceTest, SixFramesOfMovementInputCancelButNotABed) {
    Source("gate", ContextualActionTypes::Dummy);
    ASSERT_TRUE(Request("gate", ContextualActionTypes::Dummy));
    // Keep the dummy timer from ending the play meanwhile.
    for (int frame = 1; frame <= 6; ++frame) {
        input->SetMovementAxisInput(platform::Vector2(0.8f, 0.0f));
        sequence->Update();
        EXPECT_EQ(Playing(), frame <= ContextualActionSequence::FRAMES_PRESSING_INPUT)
            << "frame " << frame;
    }

    // A weak push resets the count.
    ASSERT_TRUE(Request("gate", ContextualActionTypes::Dummy));
    for (int frame = 1; frame <= 10; ++frame) {
        input->SetMovementAxisInput(frame % 5 == 0 ? platform::Vector2(0.5f, 0.0f)
                                                   : platform::Vector2(0.8f, 0.0f));
        sequence->Update();
    }
    EXPECT_TRUE(Playing());
    sequence->End(SequenceEndModes::Cancel);

    Source("bed", ContextualActionTypes::Sleep);
    ASSERT_TRUE(Request("bed", ContextualActionTypes::Sleep));
    ASSERT_EQ(sequence->CurrentStep(), &sequence->GetBedStep());
    for (int frame = 0; frame < 10; ++frame) {
        input->SetMovementAxisInput(platform::Vector2(1.0f, 0.0f));
        sequence->Update();
    }
    EXPECT_EQ(sequence->FramesPressingInput(), 0);
}

TEST_F(ContextualActionSequenceTest, OnlyHitsThatAreNotFirePoisonOrVitalInterrupt) {
    Source("dummy", ContextualActionTypes::Dummy);
    ASSERT_TRUE(Request("dummy", ContextualActionTypes::Dummy));
    Damage damage;
    for (DamageTypes type : {DamageTypes::Fire, DamageTypes::Poison, DamageTypes::Vital}) {
        damage.SetDamageType(type);
        damageTarget->DamageApplied.Invoke(*damageTarget, damage, false);
        EXPECT_TRUE(Playing()) << static_cast<int>(type);
    }
    damage.SetDamageType(DamageTypes::Melee);
    damageTarget->DamageApplied.Invoke(*damageTarget, damage, true);
    EXPECT_TRUE(Playing()) << "a killing hit is the death's business";
    damageTarget->DamageApplied.Invoke(*damageTarget, damage, false);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(sequence->LastTimePlayedWasCancelled(), true);
}

TEST_F(ContextualActionSequenceTest, StateBlockRoundTripsAndShortBlocksAreRefused) {
    auto param = Param("chest_01", ContextualActionTypes::Pickup);
    param->ToolItemId = static_cast<ItemIds>(0x0102);
    Bytes bytes;
    {
        platform::BinaryWriter writer(bytes);
        writer.Write(static_cast<int8_t>(-1));
        writer.Write(static_cast<int8_t>(-1));
        writer.Write(static_cast<uint8_t>(0));
        writer.Write(std::string_view(param->LocalId));
        writer.Write(static_cast<uint16_t>(param->ToolItemId));
        writer.Write(static_cast<uint8_t>(param->ContextualActionType));
    }
    const Bytes golden = {0xFF, 0xFF, 0x00, 8,   'c',  'h',  'e', 's',
                          't',  '_',  '0',  '1', 0x02, 0x01, 6};
    EXPECT_EQ(bytes, golden);

    platform::BinaryReader reader(golden);
    const SequenceState state = sequence->Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    ASSERT_NE(state.Params, nullptr);
    EXPECT_TRUE(param->IsEqualTo(state.Params.get()));
    EXPECT_EQ(state.StepIndex, -1);

    for (size_t length = 0; length < golden.size(); ++length) {
        const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length));
        platform::BinaryReader shortReader(cut);
        EXPECT_EQ(sequence->Deserialize(shortReader).Params, nullptr) << length;
        EXPECT_FALSE(shortReader.Ok()) << length;
    }
    Bytes unknownType = golden;
    unknownType.back() = 200;
    platform::BinaryReader badReader(unknownType);
    EXPECT_EQ(sequence->Deserialize(badReader).Params, nullptr);

    // The running sequence writes the same block.
    Source("chest_01", ContextualActionTypes::Dummy);
    ASSERT_TRUE(Request("chest_01", ContextualActionTypes::Dummy));
    Bytes live;
    platform::BinaryWriter writer(live);
    sequence->Serialize(writer);
    platform::BinaryReader liveReader(live);
    const SequenceState liveState = sequence->Deserialize(liveReader);
    ASSERT_NE(liveState.Params, nullptr);
    EXPECT_TRUE(sequence->Params()->IsEqualTo(liveState.Params.get()));
    EXPECT_EQ(liveReader.Remaining(), 0u);
}

TEST_F(ContextualActionSequenceTest, PeersDoNotReplayTheWalkNorTheSneakAttackHandOver) {
    Source("bed", ContextualActionTypes::Sleep);
    ASSERT_TRUE(Request("bed", ContextualActionTypes::Sleep));
    const auto same = sequence->Params();
    using Reason = BaseSequence::SequenceSyncReason;
    EXPECT_EQ(sequence->HaveToSyncSequence(same.get(), ContextualActionSequence::GO_TO_STEP),
              Reason::NoNeedToSync);
    EXPECT_EQ(sequence->HaveToSyncSequence(same.get(), ContextualActionSequence::SNEAK_ATTACK_STEP),
              Reason::NoNeedToSync);
    EXPECT_EQ(sequence->HaveToSyncSequence(same.get(), ContextualActionSequence::LOOTING_STEP),
              Reason::DifferentStepIndex);
}

TEST_F(ContextualActionSequenceTest, BedOnAPeerEndsInTheFrameAfterItStarts) {
    survivorObject->GetComponent<Survivor>()->SetIsLocalPlayer(false);
    ContextualActionSource* source = Source("bed", ContextualActionTypes::Sleep);
    ASSERT_TRUE(Request("bed", ContextualActionTypes::Sleep));
    ASSERT_EQ(sequence->CurrentStep(), &sequence->GetBedStep());
    EXPECT_FALSE(movement->CanApplyMovement());
    EXPECT_FALSE(movement->CanApplyRotation());
    Frames(1, kDt);  // the routine finishes at the end of this frame
    Frames(1, kDt);  // the step notices and succeeds
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(movement->CanApplyMovement());
    EXPECT_TRUE(movement->CanApplyRotation());
    EXPECT_TRUE(movement->CanApplyAnimatorMovement());
    EXPECT_EQ(source->GetComponent<AcceptingTarget>()->finished, std::vector<bool>{true});
}

TEST_F(ContextualActionSequenceTest, SneakAttackStepWithoutTargetEndsTheActionWithError) {
    platform::LogCapture log;
    SneakAttackContextualStep& step = sequence->GetSneakAttackStep();
    Source("dummy", ContextualActionTypes::Dummy);
    ASSERT_TRUE(Request("dummy", ContextualActionTypes::Dummy));
    sequence->StartStep(ContextualActionSequence::SNEAK_ATTACK_STEP, true,
                        SequenceEndModes::Overriden);
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Error);
    EXPECT_TRUE(log.Contains("Sneak attack target can not be null."));
    EXPECT_FALSE(Playing());
}

TEST_F(ContextualActionSequenceTest, SneakAttackStepHandsTheTargetsTakedownOverAndSucceeds) {
    ContextualActionSource* source = Source("zombie", ContextualActionTypes::SneakAttack);
    auto* target = source->gameObject()->AddComponent<SneakAttackTarget>();
    EXPECT_TRUE(target->BindWithContextualActionSource(ContextualActionTypes::SneakAttack));
    EXPECT_FALSE(target->BindWithContextualActionSource(ContextualActionTypes::Loot));
    target->SetExecutorPositionOffset(Vector3(0.0f, 0.0f, -1.0f));

    platform::LogCapture quiet;  // this survivor carries no sneak-attack sequence
    ASSERT_TRUE(Request("zombie", ContextualActionTypes::SneakAttack));
    SneakAttackContextualStep& step = sequence->GetSneakAttackStep();
    EXPECT_FALSE(Playing()) << "the step ends in the frame it starts, and the action with it";
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
    EXPECT_EQ(step.Target(), nullptr);
    const auto& takedown = step.SneakAttackParam();
    EXPECT_EQ(takedown->SequenceType(), SequenceTypes::SneakAttack);
    EXPECT_EQ(takedown->m_executorPosition, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(takedown->m_direction, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(takedown->m_damageTargetID, -1);
    EXPECT_EQ(source->GetComponent<AcceptingTarget>()->finished, std::vector<bool>{true});
}

// A building bench source under `localId`: its target names the building.
ContextualActionSource* BenchSource(const std::string& localId, const BuildingSO* building) {
    GameObject* go = GameObject::Create(localId);
    go->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    go->AddComponent<ServerEntity>()->RegisterInClient(localId);
    go->AddComponent<BuildingBenchContextualTarget>()->SetBuildingSO(building);
    auto* source = go->AddComponent<ContextualActionSource>();
    source->SetType(ContextualActionTypes::Bench);
    source->RefreshComponents();
    return source;
}

TEST_F(ContextualActionSequenceTest, ClosingTheCraftingWindowEndsTheBenchWithSuccessAndInputBack) {
    MakeGameUI();
    // The main local player's city holds the workshop; the barn stands
    // nowhere.
    city_test::CityDefinitions defs;
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "P", "p1", 1, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    player->CityData().AddBuildingData(
        std::make_unique<BuildingData>("workshop-7", 2, 2, defs.workshop.get(), false,
                                       std::vector<std::unique_ptr<CityItemData>>{}, nullptr));
    BenchSource("bench", defs.workshop.get());
    ASSERT_TRUE(Request("bench", ContextualActionTypes::Bench));
    ASSERT_EQ(sequence->CurrentStep(), &sequence->GetBenchStep());
    EXPECT_EQ(sequence->GetBenchStep().Bench(), defs.bench.get()) << "the building's bench";
    Window* window = sequence->GetBenchStep().CraftingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpened());
    std::string title;
    std::string opener;
    bool unrestricted = true;
    EXPECT_TRUE(window->GetValueParameter("Title", title, true));
    EXPECT_TRUE(window->GetValueParameter("WhoOpenUID", opener, true));
    EXPECT_TRUE(window->GetValueParameter("UnrestrictedMode", unrestricted, true));
    EXPECT_EQ(title, BuildingBenchContextualTarget::BenchInfo{}.m_nameKey)
        << "the test bench has no name key, nor its building";
    EXPECT_EQ(opener, "workshop-7") << "the bench data's crafting id";
    EXPECT_FALSE(unrestricted) << "no recipes of its own";
    EXPECT_FALSE(input->Toggled());

    Frames(2, kDt);
    EXPECT_TRUE(Playing()) << "the window is still open";
    window->Close(WindowCloseModes::CloseButton);
    Frames(1, kDt);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(sequence->GetBenchStep().LastEndMode(), SequenceEndModes::Success);
    EXPECT_TRUE(input->Toggled());

    // Cancelled: the step closes its window itself.
    ASSERT_TRUE(Request("bench", ContextualActionTypes::Bench));
    window = sequence->GetBenchStep().CraftingWindow();
    ASSERT_NE(window, nullptr);
    sequence->End(SequenceEndModes::Cancel);
    EXPECT_FALSE(window->IsOpened());
    EXPECT_TRUE(input->Toggled());

    // A building the city lacks: logged, no error, and nothing opens (the
    // workshop's bench of the last use is not reused).
    platform::LogCapture log;
    BenchSource("barn", defs.house.get());
    EXPECT_FALSE(sequence->CanBePlayed(Param("barn", ContextualActionTypes::Bench)).HasErrors());
    EXPECT_TRUE(
        log.Contains("[ERROR] Bench data not found in " + game::ToString(city_test::kHouse)));
    ASSERT_TRUE(Request("barn", ContextualActionTypes::Bench));
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(log.Contains("[ERROR] Can't Open Crafting Window"));
}

TEST_F(ContextualActionSequenceTest, ABenchSourceNeedsItsBuildingTargetAndABuildingDefinition) {
    city_test::CityDefinitions defs;
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "P", "p1", 1, 0.0f, Teams::None);
    // Bench data whose item is no building definition of the database.
    player->CityData().AddBuildingData(std::make_unique<BuildingData>(
        "odd-1", 0, 0, ItemIds::HardCoin, std::unique_ptr<Inventory>{}));
    city_test::TestBuilding unknown(ItemIds::HardCoin, 1, 1, defs.bench.get());
    Source("plain", ContextualActionTypes::Bench);  // no building target
    BenchSource("odd", &unknown);
    struct Case {
        std::string localId;
        int code;
        std::string description;
    };
    for (const Case& c :
         std::vector<Case>{{"plain", 6, ContextualActionSequence::INVALID_BENCH_SOURCE.Description},
                           {"odd", 8, "No buildingSO found."}}) {
        const ErrorRegistry& errors =
            sequence->CanBePlayed(Param(c.localId, ContextualActionTypes::Bench));
        ASSERT_TRUE(errors.HasErrors()) << c.localId;
        EXPECT_EQ(errors.GetError(0).Code, c.code) << c.localId;
        EXPECT_EQ(errors.GetError(0).Description, c.description) << c.localId;
    }
    EXPECT_FALSE(Request("plain", ContextualActionTypes::Bench));
    EXPECT_FALSE(Playing());
}

}  // namespace
}  // namespace game
