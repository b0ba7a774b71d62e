#include "player/AutoplayAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "combat/AmmoModule.h"
#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/RangedWeapon.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/input/InputController.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualController.h"
#include "creatures/VisualTarget.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionUser.h"
#include "needs/GenericContextualActionSource.h"
#include "platform/log/Debug.h"
#include "platform/navigation/Seeker.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntity.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "world_map/WorldMapConnection.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;
using State = AutoplayAI::State;

AutoplayNode Node(const std::string& id, float heuristic, float weight, float pathLength = 0.0f) {
    AutoplayNode node;
    node.m_id = id;
    node.m_heuristic = heuristic;
    node.m_weight = weight;
    node.m_pathLength = pathLength;
    return node;
}

// A magazine of ten bullets.
class TenBullets : public AmmoModule {
public:
    void ConsumeAmmo(float quantity) override {
        m_bullets = std::max(m_bullets - static_cast<int>(quantity), 0);
    }
    std::string GetAmmoText() const override { return std::to_string(m_bullets); }
    bool AmmoIsDiscrete() const override { return true; }
    int GetMaxAmmo() const override { return 10; }
    int GetRemainingBullets() const override { return m_bullets; }

    int m_bullets = 10;
};

class Bandage : public InventoryItemSO {
public:
    Bandage() {
        m_id = ItemIds::LearningPoint;
        m_category = ItemCategories::Consumable;
        m_slotType = AutoplayAI::SECONDARY_SLOT;
    }
};

// A bandage as the shipped ones are, healing with a two-second cooldown:
// at the end of a 1.5 s animation, or at once without one; with a waste
// item it needs room for that in the bag.
class HealingBandage : public ConsumableSO {
public:
    HealingBandage(bool animated, ItemIds waste) {
        m_id = ItemIds::CleanBandage;
        m_category = ItemCategories::Consumable;
        m_slotType = AutoplayAI::SECONDARY_SLOT;
        m_maxStackPerSlot = 10;
        m_familyCooldown = ItemFamilyType::Health;
        m_cooldown = 2.0f;
        m_lifeToAdd = 5;
        m_wasteItem = waste;
        if (animated) {
            m_animName = "Heal";
            m_waitForAnimation = true;
            m_animDuration = 1.5f;
        }
    }
};

class AutoplayChoiceTest : public platform::testkit::EngineTest {};

TEST_F(AutoplayChoiceTest, TheLowestScoreWinsAndTiesKeepTheFirst) {
    auto* autoplay = GameObject::Create("Survivor")->AddComponent<AutoplayAI>();
    struct Case {
        const char* name;
        std::vector<AutoplayNode> nodes;
        std::optional<AutoplayNode> ignore;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"weight beats nearness", {Node("near", 2.5f, 0.4f), Node("far", 3.0f, 1.0f)}, {}, "far"},
        {"a tie keeps the first", {Node("a", 2.0f, 1.0f), Node("b", 2.0f, 1.0f)}, {}, "a"},
        {"a long path counts", {Node("a", 1.0f, 1.0f, 5.0f), Node("b", 3.0f, 1.0f)}, {}, "b"},
        {"no weight, no choice", {Node("a", 1.0f, 0.0f), Node("b", 9.0f, 1.0f)}, {}, "b"},
        {"nothing usable", {Node("a", 1.0f, 0.0f), Node("b", 1.0f, -1.0f)}, {}, std::nullopt},
        {"strictly better than the ignored",
         {Node("cur", 2.0f, 1.0f), Node("b", 3.4f, 1.0f)},
         Node("cur", 2.0f, 1.0f, 3.5f),
         "b"},
        {"as good as the ignored is not enough",
         {Node("cur", 2.0f, 1.0f), Node("b", 3.5f, 1.0f)},
         Node("cur", 2.0f, 1.0f, 3.5f),
         std::nullopt},
        {"an ignored node of no weight only drops itself",
         {Node("cur", 1.0f, 1.0f), Node("b", 8.0f, 1.0f)},
         Node("cur", 1.0f, 0.0f),
         "b"},
    };
    for (const Case& c : cases) {
        autoplay->NodesToSearch() = c.nodes;
        const std::optional<AutoplayNode> chosen =
            autoplay->Search(c.ignore ? &*c.ignore : nullptr);
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen->m_id, *c.expected) << c.name;
        }
    }
}

TEST_F(AutoplayChoiceTest, AnExitNodeIsNamedByItsPlaceAndMeasuredOnThePlane) {
    auto* manager = GameObject::Create("Connections")->AddComponent<SceneConnectionManager>();
    auto* exit = GameObject::Create("Exit")->AddComponent<WorldMapConnection>();
    exit->transform()->SetPosition(Vector3(3.0f, 5.0f, -4.0f));
    manager->AddConnection(exit);
    AutoplayNode node = AutoplayNode::FromConnection(*exit, Vector3());
    EXPECT_EQ(node.m_id, "3.00_-4.00__Exit");
    EXPECT_FLOAT_EQ(node.m_heuristic, 5.0f);
    EXPECT_EQ(node.m_type, AutoplayNodeType::Exit);

    auto* safe = GameObject::Create("Safe point");
    safe->transform()->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    exit->SetSafePoint(safe->transform());
    node = AutoplayNode::FromConnection(*exit, Vector3());
    EXPECT_EQ(node.m_id, "1.00_0.00__Exit");
    EXPECT_FLOAT_EQ(node.m_heuristic, 1.0f);
}

// The survivor of a headless level, played by its automatic play.
class AutoplayPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteContent();
        Play();
        if (HasFatalFailure())
            return;
        autoplay = survivor->gameObject()->AddComponent<AutoplayAI>();
        input = survivor->GetComponent<InputController>();
        platform::Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        SurvivorPlayTest::TearDown();
    }
    // Content of the test's own, written before the survivor is made.
    virtual void WriteContent() {}
    Vector3 Position() const { return survivor->transform()->position(); }
    // A scene grid with nothing the survivor could use.
    void EmptyGrid() {
        auto* grid = GameObject::Create("Grid")->AddComponent<GridManager>();
        grid->SetBounds(-50.0f, -50.0f, 100.0f, 100.0f);
    }
    WorldMapConnection* Exit(const Vector3& at) {
        if (connections == nullptr)
            connections = GameObject::Create("Connections")->AddComponent<SceneConnectionManager>();
        auto* exit = GameObject::Create("Exit")->AddComponent<WorldMapConnection>();
        exit->transform()->SetPosition(at);
        connections->AddConnection(exit);
        return exit;
    }
    NPCBrain* Enemy(const Vector3& at) {
        if (vision == nullptr)
            vision = GameObject::Create("Vision")->AddComponent<VisualController>();
        GameObject* body = GameObject::Create("Zombie");
        body->transform()->SetPosition(at);
        body->AddComponent<BasicDamageTarget>()->Initialize(100);
        auto* brain = body->AddComponent<NPCBrain>();
        brain->SetTarget(survivor->gameObject());
        vision->RegisterVisualTarget(body->AddComponent<VisualTarget>(), true);
        return brain;
    }
    bool RunUntil(const std::function<bool()>& condition, int frames = 400) {
        return platform::Engine::RunUntil(condition, frames, kFrame);
    }

    AutoplayAI* autoplay = nullptr;
    InputController* input = nullptr;
    SceneConnectionManager* connections = nullptr;
    VisualController* vision = nullptr;
};

TEST_F(AutoplayPlayTest, WithNothingLeftItGivesUpAfterTwoRetriesAndWalksToTheNearestExit) {
    EmptyGrid();
    Exit(Vector3(-8.0f, 0.0f, 0.0f));
    Exit(Vector3(0.0f, 0.0f, 4.0f));
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(autoplay->IsPlaying());
    EXPECT_TRUE(movement->IsOverridingMovementDirection());

    // Two searches find nothing and clear the tested list; the third gives up.
    Frames(2, kFrame);
    EXPECT_EQ(autoplay->RetryCount(), 2);
    EXPECT_EQ(autoplay->CurrentState(), State::Search);
    Frames(1, kFrame);
    EXPECT_EQ(autoplay->CurrentState(), State::Leave);

    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }));
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), Vector3(0.0f, 0.0f, 4.0f)), 0.5f);
    EXPECT_EQ(autoplay->CurrentState(), State::None);
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_FALSE(input->AutoplayMode());
}

TEST_F(AutoplayPlayTest, GivingUpWithoutAWayOutStopsAndNoExitAtAllStopsToo) {
    EmptyGrid();
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }, 10));

    autoplay->SetWalkToExit(true);
    autoplay->Play();  // no connection manager: leaving ends the play
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }, 10));

    Exit(Vector3(0.0f, 0.0f, 0.1f));  // already there
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }, 10));
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), Vector3()), 0.2f);
}

TEST_F(AutoplayPlayTest, APathMuchLongerThanItLookedSwitchesToANodeThatNowScoresBetter) {
    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 3.0f));
    Exit(Vector3(0.0f, 0.0f, -4.0f));
    auto* seeker = survivor->gameObject()->AddComponent<platform::Seeker>();
    struct Case {
        float detour;
        float expectedZ;
    };
    for (const Case c : {Case{1.5f, -4.0f}, Case{0.9f, 3.0f}}) {
        // The way north bends out sideways by as much as the detour adds.
        seeker->SetPathProvider(
            [c](const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
                corners = {from};
                if (to.z > 0.0f) {
                    const float half = (3.0f + c.detour) / 2.0f;
                    const float side = std::sqrt(half * half - 1.5f * 1.5f);
                    corners.push_back(Vector3(side, from.y, 1.5f));
                }
                corners.push_back(to);
                return true;
            });
        autoplay->SetWalkToExit(true);
        autoplay->Play();
        ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Move; }));
        ASSERT_TRUE(RunUntil([&] { return autoplay->Interpolator().Valid(); }, 5));
        ASSERT_TRUE(RunUntil([&] { return autoplay->Interpolator().Valid(); }, 5));
        ASSERT_TRUE(autoplay->CurrentNode().has_value());
        const platform::Transform* goal = autoplay->CurrentNode()->m_transform.Get();
        ASSERT_NE(goal, nullptr);
        EXPECT_FLOAT_EQ(goal->position().z, c.expectedZ) << c.detour;
        autoplay->Stop();
        survivor->transform()->SetPosition(Vector3());
        Frames(1, kFrame);
    }
}

// Each path learned is kept with its node: with both ways longer than they
// looked, the survivor settles on the shorter way instead of turning from
// one node to the other on every answer.
TEST_F(AutoplayPlayTest, WhenBothWaysAreLongerThanTheyLookedItSettlesOnTheShorterOne) {
    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 3.0f));   // 3 m away, 7 m to walk
    Exit(Vector3(0.0f, 0.0f, -4.0f));  // 4 m away, 6 m to walk
    auto* seeker = survivor->gameObject()->AddComponent<platform::Seeker>();
    int answers = 0;
    seeker->SetPathProvider(
        [&answers](const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
            ++answers;
            // A corner halfway, out sideways far enough to make the walk this long.
            const float straight = AutoplayNode::PlanarDistance(from, to);
            const float half = (to.z > 0.0f ? 7.0f : 6.0f) / 2.0f;
            const float side = std::sqrt(half * half - straight * straight / 4.0f);
            corners = {from, Vector3(side, from.y, (from.z + to.z) / 2.0f), to};
            return true;
        });
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }, 1200))
        << answers << " paths asked for";
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), Vector3(0.0f, 0.0f, -4.0f)), 0.5f);
    EXPECT_LE(answers, 3) << "each way is asked for once, and the chosen one may be asked again";
}

// Without an answer the survivor would stand in Move for good.
TEST_F(AutoplayPlayTest, ANodeWithNoPathIsGivenUpForTheNextOne) {
    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 3.0f));  // nearer, but no way leads there
    Exit(Vector3(0.0f, 0.0f, -4.0f));
    auto* seeker = survivor->gameObject()->AddComponent<platform::Seeker>();
    seeker->SetPathProvider([](const Vector3& from, const Vector3& to, std::vector<Vector3>& c) {
        c = {from, to};
        return to.z < 0.0f;
    });
    platform::LogCapture log;
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }));
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), Vector3(0.0f, 0.0f, -4.0f)), 0.5f);
    EXPECT_TRUE(log.Contains("No path to the autoplay target 0.00_3.00__Exit"));
}

TEST_F(AutoplayPlayTest, TheEnemyAfterTheSurvivorIsFoughtAndNearnessWeighsTheChoice) {
    NPCBrain* near = Enemy(Vector3(0.0f, 0.0f, -1.0f));  // behind the survivor
    NPCBrain* far = Enemy(Vector3(0.0f, 0.0f, 3.0f));
    NPCBrain* harmless = Enemy(Vector3(0.5f, 0.0f, 0.0f));
    harmless->SetIsDangerousToPlayer(false);
    NPCBrain* elsewhere = Enemy(Vector3(-0.5f, 0.0f, 0.0f));
    elsewhere->SetTarget(nullptr);

    EXPECT_EQ(autoplay->GetWeight(harmless, Position()), 0.0f);
    EXPECT_EQ(autoplay->GetWeight(elsewhere, Position()), 0.0f);
    EXPECT_FLOAT_EQ(autoplay->GetWeight(near, Position()), 1.0f / 2.0f + 1.0f);
    EXPECT_EQ(autoplay->FindCombatTarget(), near);
    autoplay->SetEnemyDistanceWeight(0.0f);  // all alike: the first registered stays
    EXPECT_EQ(autoplay->FindCombatTarget(), near);
    autoplay->SetEnemyDistanceWeight(-3.0f);
    EXPECT_FLOAT_EQ(autoplay->GetWeight(far, Position()), 1.0f);
    autoplay->SetEnemyDistanceWeight(1.0f);

    // Bare hands, the nearest enemy behind: it turns and walks to it first.
    autoplay->Play();
    Frames(1, kFrame);
    EXPECT_EQ(autoplay->CurrentState(), State::Fight);
    Frames(1, kFrame);
    EXPECT_EQ(autoplay->CombatTarget(), near);
    EXPECT_TRUE(autoplay->IsMeleeWeapon());
    EXPECT_FALSE(input->AttackButton());
    EXPECT_LT(movement->OverrideDirection().z, -0.5f);

    // Facing it within reach, it presses attack.
    ASSERT_TRUE(RunUntil([&] { return input->AttackButton(); }, 200));

    // With no enemy left after it, it searches again.
    near->SetTarget(nullptr);
    far->SetTarget(nullptr);
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Search; }, 30));
}

TEST_F(AutoplayPlayTest, ItWalksToAUsableSourceActsThereAndGivesUpWhereNothingAnswers) {
    EmptyGrid();
    auto* user = survivor->gameObject()->AddComponent<ContextualActionUser>();
    user->Initialize();
    GameObject* bench = GameObject::Create("Bench");
    bench->SetActive(false);
    bench->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    bench->AddComponent<GridEntity>()->SetType(EntityType::ContextualAction);
    // Registered with no manager's table, so no sample finds it by itself.
    GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
    auto* source = bench->AddComponent<GenericContextualActionSource>();
    source->SetManuallyRegistered(true);
    bench->AddComponent<ServerEntity>()->SetType(ItemIds::HardCoin);
    bench->SetActive(true);
    AutoplayItem item;
    item.m_type = ItemIds::HardCoin;
    autoplay->AutoplayItems().push_back(item);
    Frames(1, kFrame);

    platform::LogCapture log;
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Arrive; }));
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), Vector3(0.0f, 0.0f, 3.0f)), 0.6f);
    EXPECT_TRUE(user->HasPreferredPoint());
    EXPECT_EQ(user->PreferredPoint(), Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(user->IsInAutoMode());

    // Nothing in reach answers: after half a second it looks again.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, autoplay->CurrentState() != State::Arrive; }));
    EXPECT_GE(frames, 24);
    EXPECT_TRUE(log.Contains("This contextual action is not usable. Finding a new target"));

    // The same place once more, now with the source in reach: it acts there
    // and, with no action running, searches again after half a second.
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Arrive; }));
    source->EnableAndRegister();
    user->SampleNow();
    ASSERT_EQ(user->ActiveContextualActionSource(), source);
    Frames(1, kFrame);
    EXPECT_EQ(autoplay->CurrentState(), State::Gather);
    frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, autoplay->CurrentState() != State::Gather; }));
    EXPECT_GE(frames, 24);

    autoplay->Stop();
    EXPECT_FALSE(user->IsInAutoMode());
    EXPECT_FALSE(user->HasPreferredPoint());
}

// A source that would refuse the survivor once there (a gathering whose
// yield does not fit, a missing tool) is not worth the walk.
class RefusingSource : public GenericContextualActionSource {
public:
    const ErrorRegistry& CheckForErrorsBeforeTriggered(GameObject* who) override {
        m_errors.Recycle(false);
        if (refuse)
            m_errors.AddError(0, "NO_SPACE");
        return refuse ? m_errors
                      : GenericContextualActionSource::CheckForErrorsBeforeTriggered(who);
    }
    bool refuse = true;

private:
    ErrorRegistry m_errors;
};

TEST_F(AutoplayPlayTest, ASourceThatWouldRefuseTheSurvivorWeighsNothing) {
    EmptyGrid();
    survivor->gameObject()->AddComponent<ContextualActionUser>()->Initialize();
    GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
    GameObject* pile = GameObject::Create("Pile");
    pile->SetActive(false);
    pile->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    auto* entity = pile->AddComponent<GridEntity>();
    entity->SetType(EntityType::ContextualAction);
    auto* source = pile->AddComponent<RefusingSource>();
    source->SetManuallyRegistered(true);
    pile->AddComponent<ServerEntity>()->SetType(ItemIds::HardCoin);
    pile->SetActive(true);
    AutoplayItem item;
    item.m_type = ItemIds::HardCoin;
    autoplay->AutoplayItems().push_back(item);
    Frames(1, kFrame);
    // Playing takes the survivor's contextual user.
    autoplay->Play();
    autoplay->Stop();

    const AutoplayItem* found = nullptr;
    AutoplayNode node = AutoplayNode::FromEntity(*entity, Position());
    EXPECT_FLOAT_EQ(autoplay->GetWeight(*entity, found, node), 0.0f);
    EXPECT_NE(node.m_message.find("NO_SPACE"), std::string::npos) << node.m_message;
    source->refuse = false;
    node = AutoplayNode::FromEntity(*entity, Position());
    EXPECT_FLOAT_EQ(autoplay->GetWeight(*entity, found, node), item.m_weight);
}

// What a spawn point holds (a chest) comes only when the survivor is near, so
// a refusal once there (the bag full) is not known before the walk: the
// survivor looks for the next target without reporting an error.
// A spawn point whose object the test places itself.
class PlacedSpawnPoint : public BaseSpawnPoint {
public:
    void SpawnPointTriggered(const Survivors&, LevelConfigData*) override {}
    bool IsConsumed(LevelConfigData*) override { return false; }
    bool InUse() const override { return true; }
    bool IsCompatibleWithItem(const GameItemSO*) const override { return true; }
};

TEST_F(AutoplayPlayTest, ARefusalOfWhatASpawnPointBroughtIsNoErrorAndTheSearchGoesOn) {
    class ChestItem : public InventoryItemSO {
    public:
        ChestItem() { m_id = ItemIds::HardCoin; }
    };
    EmptyGrid();
    auto* user = survivor->gameObject()->AddComponent<ContextualActionUser>();
    user->Initialize();
    GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
    const ChestItem chestItem;
    GameObject* point = GameObject::Create("Chest point");
    point->SetActive(false);
    point->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    auto* spawnPoint = point->AddComponent<PlacedSpawnPoint>();
    spawnPoint->SetType(EntityType::SpawnPoint);
    spawnPoint->SetItemToSpawn(&chestItem);
    point->SetActive(true);
    spawnPoint->Initialize(0, nullptr, nullptr, nullptr);
    // The chest it brought, refusing the survivor.
    GameObject* chest = GameObject::Create("Chest");
    chest->SetActive(false);
    chest->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    chest->AddComponent<RefusingSource>();
    chest->AddComponent<ServerEntity>();
    chest->SetActive(true);
    AutoplayItem item;
    item.m_type = ItemIds::HardCoin;
    autoplay->AutoplayItems().push_back(item);
    Frames(1, kFrame);

    platform::LogCapture capture;
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Arrive; }));
    ASSERT_TRUE(autoplay->CurrentNode().has_value());
    EXPECT_EQ(autoplay->CurrentNode()->m_typeStr, "SpawnPoint");
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() != State::Arrive; }));
    EXPECT_FALSE(capture.Contains("This contextual has errors"));
    EXPECT_TRUE(capture.Contains("what the spawn point brought refuses the survivor (NO_SPACE)"));
    EXPECT_EQ(capture.Count(platform::LogType::Error), 0u);
    EXPECT_NE(autoplay->CurrentState(), State::Gather);
}

// The user's last sample, taken at the start of the way, picked a source
// that refuses the survivor; arrived at the node, the node's own is used.
TEST_F(AutoplayPlayTest, OnArrivalTheSourceWalkedToIsUsedNotTheOnePickedOnTheWay) {
    EmptyGrid();
    auto* user = survivor->gameObject()->AddComponent<ContextualActionUser>();
    user->Initialize();
    user->Toggle(false);  // it samples only when asked
    GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
    GameObject* tree = GameObject::Create("Tree");
    tree->transform()->SetPosition(Vector3(1.2f, 0.0f, 0.5f));
    auto* refusing = tree->AddComponent<RefusingSource>();
    tree->AddComponent<ServerEntity>();
    GameObject* log = GameObject::Create("Log");
    log->SetActive(false);
    log->transform()->SetPosition(Vector3(-1.0f, 0.0f, 3.5f));
    log->AddComponent<GridEntity>()->SetType(EntityType::ContextualAction);
    auto* source = log->AddComponent<GenericContextualActionSource>();
    log->AddComponent<ServerEntity>()->SetType(ItemIds::HardCoin);
    log->SetActive(true);
    AutoplayItem item;
    item.m_type = ItemIds::HardCoin;
    autoplay->AutoplayItems().push_back(item);
    Frames(1, kFrame);
    user->SampleNow();
    ASSERT_EQ(user->ActiveContextualActionSource(), refusing);

    platform::LogCapture capture;
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Arrive; }));
    Frames(1, kFrame);
    EXPECT_EQ(user->ActiveContextualActionSource(), source);
    EXPECT_EQ(autoplay->CurrentState(), State::Gather);
    EXPECT_FALSE(capture.Contains("This contextual has errors"));
}

// A source another player takes while this survivor is on its way (a pickup
// both walked to in a match) no longer accepts anyone.
class TakenSource : public GenericContextualActionSource {
public:
    bool CanBeInteracted(const ContextualActionUser* user) const override {
        return !taken && GenericContextualActionSource::CanBeInteracted(user);
    }
    bool taken = false;
};

TEST_F(AutoplayPlayTest, ATargetTakenByAnotherPlayerOnTheWayIsGivenUpQuietly) {
    EmptyGrid();
    survivor->gameObject()->AddComponent<ContextualActionUser>()->Initialize();
    GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
    GameObject* pickup = GameObject::Create("Pickup");
    pickup->SetActive(false);
    pickup->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    pickup->AddComponent<GridEntity>()->SetType(EntityType::ContextualAction);
    auto* source = pickup->AddComponent<TakenSource>();
    pickup->AddComponent<ServerEntity>()->SetType(ItemIds::HardCoin);
    pickup->SetActive(true);
    AutoplayItem item;
    item.m_type = ItemIds::HardCoin;
    autoplay->AutoplayItems().push_back(item);
    Frames(1, kFrame);

    platform::LogCapture capture;
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Move; }));
    source->taken = true;
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Arrive; }));
    Frames(1, kFrame);
    EXPECT_NE(autoplay->CurrentState(), State::Arrive) << "no half-second wait for it";
    EXPECT_TRUE(capture.Contains("its target was taken first"));
    EXPECT_EQ(capture.Count(platform::LogType::Error), 0u);
}

TEST_F(AutoplayPlayTest, ASurvivorThatCannotMoveIsStuckAfterASecondAndGivesUpOnThatExit) {
    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 10.0f));
    movement->LockApplyMovement(BaseMovementController::LockAction::Lock);
    platform::LogCapture log;
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Move; }));
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, !autoplay->IsPlaying(); }));
    EXPECT_GE(frames, 50);
    EXPECT_TRUE(log.Contains("Unable to reach any of the level exits. Exiting autoplay!"));
    movement->LockApplyMovement(BaseMovementController::LockAction::Unlock);
}

// The rest of an attack holds the body through its root motion for a while
// after the fight: standing still then is no wall, and the survivor walks on
// to where it was going once the animation lets go.
TEST_F(AutoplayPlayTest, AnAnimationHoldingTheBodyIsNoReasonToGiveUpTheWay) {
    EmptyGrid();
    const Vector3 exit(0.0f, 0.0f, 10.0f);
    Exit(exit);
    // Held as by an attack: no root motion, and here no walking either.
    movement->LockAnimatorMovement(BaseMovementController::LockAction::Lock);
    movement->LockApplyMovement(BaseMovementController::LockAction::Lock);
    platform::LogCapture log;
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Move; }));
    const Vector3 held = Position();
    Frames(static_cast<int>(2.0f / kFrame), kFrame);
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), held), 0.05f);
    EXPECT_EQ(autoplay->CurrentState(), State::Move) << "two seconds held are not stuck";
    EXPECT_TRUE(autoplay->IsPlaying());

    movement->LockApplyMovement(BaseMovementController::LockAction::Unlock);
    movement->LockAnimatorMovement(BaseMovementController::LockAction::Unlock);
    ASSERT_TRUE(RunUntil([&] { return !autoplay->IsPlaying(); }));
    EXPECT_LT(AutoplayNode::PlanarDistance(Position(), exit), 1.5f);
    EXPECT_FALSE(log.Contains("Unable to reach any of the level exits"));
}

TEST_F(AutoplayPlayTest, AtSixtyPercentItHealsOnTheWayAtMostOnceASecondButNotInAFight) {
    Bandage bandage;
    Inventory* equipment = survivor->GetEquipment();
    equipment->AddSlots(1);
    InventorySlot* slot = equipment->GetSlot(equipment->SlotCount() - 1);
    slot->SetSlotType(AutoplayAI::SECONDARY_SLOT);
    slot->SetInventoryItem(&bandage);
    slot->SetQuantity(1);
    AutoplayConsumable consumable;
    consumable.m_type = ItemIds::LearningPoint;
    autoplay->Consumables().push_back(consumable);
    auto* health = survivor->GetComponent<HealthComponent>();
    health->ModifyHealth(-0.4f * static_cast<float>(health->MaxHealth()), true, true);
    auto* user = survivor->GetComponent<SurvivorInventoryUser>();
    // A use of the slot's item asks the inventory user for a refresh.
    auto heals = [&](int frames) {
        return RunUntil([&] { return user->IsRefreshPending(); }, frames);
    };
    ASSERT_FALSE(heals(20));

    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 30.0f));
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Move; }));
    ASSERT_TRUE(heals(5));
    ASSERT_TRUE(RunUntil([&] { return !user->IsRefreshPending(); }, 20));
    const float firstHeal = platform::Time::time();
    ASSERT_TRUE(heals(80));
    EXPECT_GE(platform::Time::time() - firstHeal, 0.5f);
    autoplay->Stop();
    ASSERT_TRUE(RunUntil([&] { return !user->IsRefreshPending(); }, 20));

    Enemy(Vector3(0.0f, 0.0f, 1.0f));  // not combat-safe: no heal while fighting
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Fight; }, 20));
    EXPECT_FALSE(heals(60));
}

struct HealCase {
    const char* name;
    bool animated;
    bool bagFull;  // the bandage leaves waste that finds no room
};

// The survivor plays its consumables' animations, as the shipped one does.
class AutoplayHealTest : public AutoplayPlayTest, public ::testing::WithParamInterface<HealCase> {
protected:
    void WriteContent() override {
        WriteFile(
            "controllers/Survivor.json",
            testing::SurvivorController(R"({ "name": "FinishedGenericAction", "type": "Trigger" })",
                                        R"({ "name": "Heal", "length": 1.5, "loop": true })"));
        WriteFile("templates/GenericAnimationSequence.json",
                  R"({ "name": "GenericAnimationSequence",
  "components": [ { "type": "GenericAnimationSequence", "sequenceType": "GenericAnim",
    "sequencePriority": "Priority3",
    "m_animationSteps": [ { "name": "Heal", "m_animationName": "Heal" } ] } ] })");
        WriteFile("templates/Survivor Player.json",
                  testing::WithSequencePlayer(testing::kSurvivor, R"({ "type": "SequencePlayer",
      "sequenceTemplates": [ "GenericAnimationSequence" ] })"));
    }
};

// A heal asked for is not a heal: the use may wait for its animation, during
// which a second ask is refused, an ask during the bandage's cooldown is
// refused, and one may be refused outright. HealUsed tells the bandages
// really used.
TEST_P(AutoplayHealTest, HealUsedComesOncePerBandageUsedNotPerHealAskedFor) {
    const HealCase& c = GetParam();
    constexpr int kBandages = 3;
    HealingBandage bandage(c.animated, c.bagFull ? ItemIds::DirtyBandage : ItemIds::None);
    Inventory* equipment = survivor->GetEquipment();
    equipment->AddSlots(1);
    InventorySlot* slot = equipment->GetSlot(equipment->SlotCount() - 1);
    slot->SetSlotType(AutoplayAI::SECONDARY_SLOT);
    slot->SetInventoryItem(&bandage);
    slot->SetQuantity(kBandages);
    Bandage filler;
    if (c.bagFull) {
        for (const auto& bagSlot : survivor->GetBag()->GetSlots()) {
            bagSlot->SetInventoryItem(&filler);
            bagSlot->SetQuantity(1);
        }
    }
    AutoplayConsumable consumable;
    consumable.m_type = ItemIds::CleanBandage;
    autoplay->Consumables().push_back(consumable);
    auto* health = survivor->GetComponent<HealthComponent>();
    health->ModifyHealth(-0.5f * static_cast<float>(health->MaxHealth()), true, true);
    int heals = 0;
    platform::ScopedConnection watch = autoplay->HealUsed.Connect([&](ItemIds item) {
        EXPECT_EQ(item, ItemIds::CleanBandage);
        ++heals;
    });

    // The toasts a player would read.
    GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>();
    std::vector<std::string> toasts;
    platform::ScopedConnection toasted = ImportantInfoMessageManager::MessageShown.Connect(
        [&](std::string_view text) { toasts.emplace_back(text); });

    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 40.0f));
    platform::LogCapture log;
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    // A heal asked for starts with a refresh request of the inventory user.
    auto* user = survivor->GetComponent<SurvivorInventoryUser>();
    bool asked = false;
    for (int frame = 0; frame < static_cast<int>(4.0f / kFrame); ++frame) {
        Frames(1, kFrame);
        asked = asked || user->IsRefreshPending();
    }
    const int used = kBandages - slot->Quantity();
    EXPECT_TRUE(asked) << "hurt and walking, it asks for heals";
    EXPECT_EQ(used > 0, !c.bagFull);
    EXPECT_EQ(heals, used);
    // A heal's animation holds the survivor longer than a stuck walk lasts:
    // that is no wall, and the walk goes on.
    EXPECT_TRUE(autoplay->IsPlaying());
    EXPECT_EQ(autoplay->CurrentState(), State::Move);
    EXPECT_FALSE(log.Contains("Unable to reach any of the level exits"));
    // No ask while the last use still plays: it would only be refused with
    // the "already using" toast, once a second.
    const std::string alreadyUsing =
        VantorLocalization::Get(SurvivorInventoryUser::ALREADY_USING_ITEM);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), alreadyUsing), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bandages, AutoplayHealTest,
    ::testing::Values(HealCase{"UsedAtOnce", false, false},
                      HealCase{"UsedAtTheEndOfItsAnimation", true, false},
                      HealCase{"RefusedForWantOfRoomForItsWaste", false, true}),
    [](const ::testing::TestParamInfo<HealCase>& info) { return std::string(info.param.name); });

TEST_F(AutoplayPlayTest, AnyOtherInputStopsThePlayAndDoubleSpeedLastsOnlyWhilePlaying) {
    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 20.0f));
    autoplay->SetIsDoubleSpeed(true);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    autoplay->ToggleSpeed();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    autoplay->ToggleSpeed();
    Frames(10, kFrame);
    ASSERT_TRUE(autoplay->IsPlaying());

    Stick(1.0f, 0.0f);
    Frames(1, kFrame);
    EXPECT_FALSE(autoplay->IsPlaying());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_TRUE(autoplay->IsDoubleSpeed());
}

TEST_F(AutoplayPlayTest, AHalfEmptyGunIsReloadedOnTheWayButNotInAFight) {
    GameObject* gun = GameObject::Create("Pistol");
    auto* ammo = gun->AddComponent<TenBullets>();  // before the weapon, which takes it
    auto* ranged = gun->AddComponent<RangedWeapon>();
    ammo->m_bullets = 3;
    survivor->GetComponent<EquipmentHelper>()->EquipPrimaryItem(ranged);

    EmptyGrid();
    Exit(Vector3(0.0f, 0.0f, 20.0f));
    autoplay->SetWalkToExit(true);
    autoplay->Play();
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Reload; }, 20));
    EXPECT_FALSE(autoplay->IsMeleeWeapon());
    EXPECT_FLOAT_EQ(autoplay->WeaponRange(), AutoplayAI::LONG_RANGE);
    Frames(1, kFrame);
    EXPECT_TRUE(input->Reload());
    // The weapon is not reloading: after a quarter second the search resumes.
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() != State::Reload; }, 20));
    autoplay->Stop();

    Enemy(Vector3(0.0f, 0.0f, 3.0f));
    autoplay->Play();
    Frames(20, kFrame);
    EXPECT_EQ(autoplay->CurrentState(), State::Fight);
    EXPECT_TRUE(input->IsAiming());
    EXPECT_GT(input->AimAxisInput().y, 0.9f);  // the camera looks north

    ammo->ConsumeAmmo(3.0f);
    ASSERT_TRUE(RunUntil([&] { return autoplay->CurrentState() == State::Reload; }, 5));
}

// In a match a creature the host runs has no target on the other devices: its
// copy there only replays the host's strikes. The auto play on such a device
// fights it while a strike is aimed at its survivor, and not otherwise.
class AutoplayStruckByCopyTest : public AutoplayPlayTest {
protected:
    void WriteContent() override {
        testing::WriteBitingZombie(
            [this](const std::string& path, const std::string& text) { WriteFile(path, text); });
    }
    // A copy of a creature another device runs, `at`, with its claws.
    NPCBrain* Copy(const Vector3& at, int serverId) {
        if (vision == nullptr)
            vision = GameObject::Create("Vision")->AddComponent<VisualController>();
        GameObject* zombie = platform::Instantiate("Biter");
        zombie->transform()->SetPosition(at);
        auto* entity = zombie->GetComponent<ServerEntity>();
        entity->SetServerId(serverId);
        entity->SetIsManagedLocally(false);
        zombie->AddComponent<BasicDamageTarget>()->Initialize(100);
        auto* brain = zombie->GetComponent<NPCBrain>();
        zombie->GetComponent<ActorStateSwitcher>()->Initialize(zombie);
        vision->RegisterVisualTarget(zombie->AddComponent<VisualTarget>(), true);
        return brain;
    }
    // The strike the host's creature plays, as its copy replays it.
    static void Strike(NPCBrain& brain, DamageTarget* target) {
        ASSERT_EQ(brain.Attack(target), SequenceTypes::MeleeWeapon);
        ASSERT_EQ(brain.StrikeTarget(), target);
    }
};

TEST_F(AutoplayStruckByCopyTest, ACopyIsFoughtWhileItsReplayedStrikeIsAimedAtTheSurvivor) {
    ManageSurvivorLocally();
    int mine = -1;
    ASSERT_TRUE(survivor->GetComponent<ServerEntity>()->TryToGetServerId(mine));
    GameObject* other = GameObject::Create("Other survivor");
    other->AddComponent<BasicDamageTarget>()->Initialize(100);
    other->AddComponent<ServerEntity>()->SetServerId(901);
    other->GetComponent<ServerEntity>()->RegisterInClient("other");
    NPCBrain* atOther = Copy(Vector3(0.0f, 0.0f, 2.0f), 41);
    NPCBrain* atMe = Copy(Vector3(0.0f, 0.0f, 3.0f), 42);
    NPCBrain* idle = Copy(Vector3(0.0f, 0.0f, 1.0f), 43);

    // Between strikes nothing here says whom they chase.
    EXPECT_EQ(autoplay->GetWeight(atMe, Position()), 0.0f);
    Strike(*atOther, other->GetComponent<DamageTarget>());
    Strike(*atMe, survivor->GetComponent<DamageTarget>());
    EXPECT_EQ(autoplay->GetWeight(atOther, Position()), 0.0f);
    EXPECT_EQ(autoplay->GetWeight(idle, Position()), 0.0f);
    EXPECT_GT(autoplay->GetWeight(atMe, Position()), 0.0f);

    EmptyGrid();
    autoplay->Play();
    Frames(2, kFrame);
    EXPECT_EQ(autoplay->CurrentState(), State::Fight);
    EXPECT_EQ(autoplay->CombatTarget(), atMe);

    // A creature this device runs is only ever engaged by its own target.
    atMe->GetComponent<ServerEntity>()->SetIsManagedLocally(true);
    EXPECT_EQ(autoplay->GetWeight(atMe, Position()), 0.0f);
}

}  // namespace
}  // namespace game
