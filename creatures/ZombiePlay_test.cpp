// The shipped zombie played headless on a small level: a floor, a wall
// between the zombie and the survivor, a wander zone around the zombie, a
// navigation mesh and the scene's managers. The zombie, its claws, its
// attack and its animator come from the shipped content; the survivor is the
// survivor play fixtures' own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequenceTypes.h"
#include "combat/HealthComponent.h"
#include "creatures/AIWithRootMotionMovementHelper.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCBrain.h"
#include "creatures/OutlineSpline.h"
#include "creatures/VisualTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/physics/Physics.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/AudioCue.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// The wall stands across the straight way from the zombie to the survivor.
constexpr float kWallHalfWidth = 4.0f;
constexpr float kWallZ = 5.0f;
constexpr float kWallHalfDepth = 0.2f;
constexpr float kZombieZ = 10.0f;

// Sight rays test the level's own layer (0); the characters stand on 8.
// The level's objects besides the fixture's survivor, camera and game
// controller: floor, wall, managers, the graph, a 6 m square wander zone
// around the zombie's spawn and the zombie facing the wall.
constexpr const char* kObjects = R"(
  { "name": "Wall", "position": [0, 1.25, 5],
    "components": [ { "type": "BoxCollider", "size": [8, 2.5, 0.4] } ] },
  { "name": "SceneManagers", "components": [
    { "type": "DamageManager" },
    { "type": "ContextualActionManager" },
    { "type": "SoundManager", "m_useHearingSystem": true },
    { "type": "HearingController" },
    { "type": "VisualController", "m_rayCastLayerMask": 1 },
    { "type": "WanderAreaManager" },
    { "type": "GridManager", "m_settings": { "m_x0": -20, "m_z0": -20, "m_x1": 20,
      "m_z1": 20, "m_cellSize": 2, "m_nearZone": 10 } } ] },
  { "name": "Navigation", "components": [ { "type": "NavigationMesh" } ] },
  { "name": "Wander Zone", "position": [0, 0, 10], "components": [
    { "type": "OutlineSpline", "loop": true, "m_collisionDetectionMode": "Convex",
      "points": [[-3,0,-3],[-1,0,-3],[1,0,-3],[3,0,-3],[3,0,-1],[3,0,1],[3,0,3],
                 [1,0,3],[-1,0,3],[-3,0,3],[-3,0,1],[-3,0,-1],[-3,0,-3]] },
    { "type": "WanderZone" } ] },
  { "template": "Zombie", "layer": 8, "position": [0, 0, 10], "rotation": [0, 180, 0] },)";

constexpr const char* kGround = R"(
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },)";

class ZombiePlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        testing::CopyShippedCreatureContent(Root());
        // The survivor is seen, heard and holds the players' near zone.
        WriteFile("templates/Survivor Player.json", testing::SeenSurvivorTemplate());
        const std::string level = testing::LevelTailWithSurvivorOnItsLayer();
        WriteFile("scenes/Level.json",
                  R"({ "objects": [)" + std::string(kGround) + kObjects + level);
        WriteFile("scenes/Wander.json", R"({ "objects": [)" + std::string(kGround) + kObjects +
                                            R"(
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10],
    "components": [ { "type": "Camera" } ] } ] })");
        loud = Cue("Loud");
    }

    std::unique_ptr<AudioCueSO> Cue(const char* intensity) const {
        auto definition = std::make_unique<AudioCueSO>();
        platform::ContentErrors errors;
        const nlohmann::json node = {{"m_hearingIntensity", intensity}};
        platform::JsonReader reader(node, "noise.json", "", errors);
        definition->Deserialize(reader);
        EXPECT_TRUE(reader.Finish()) << errors.ToString();
        definition->SetPlayList({false, {&clip}});
        return definition;
    }

    // The scene's zombie and its parts; false when one is missing.
    bool FindZombie() {
        zombie = GameObject::Find("Zombie");
        if (zombie == nullptr)
            return false;
        brain = zombie->GetComponent<NPCBrain>();
        ear = zombie->GetComponent<HearingListener>();
        eyes = zombie->GetComponent<VisualTarget>();
        gait = zombie->GetComponent<AIWithRootMotionMovementHelper>();
        GameObject* zone = GameObject::Find("Wander Zone");
        outline = zone != nullptr ? zone->GetComponent<OutlineSpline>() : nullptr;
        return brain != nullptr && ear != nullptr && eyes != nullptr && gait != nullptr &&
               outline != nullptr;
    }
    Vector3 ZombiePosition() const { return zombie->transform()->position(); }

    // Whether the zombie stands in the wall's footprint.
    bool InsideWall() const {
        const Vector3 p = ZombiePosition();
        // The centre keeps off the wall's box; the graph's erosion is quantised
        // to its cells, so the capsule may graze the wall's end.
        const float r = 0.1f;
        return std::abs(p.x) < kWallHalfWidth + r && std::abs(p.z - kWallZ) < kWallHalfDepth + r;
    }

    const platform::AudioClip clip{10.0f};
    std::unique_ptr<AudioCueSO> loud;
    GameObject* zombie = nullptr;
    NPCBrain* brain = nullptr;
    HearingListener* ear = nullptr;
    VisualTarget* eyes = nullptr;
    AIWithRootMotionMovementHelper* gait = nullptr;
    OutlineSpline* outline = nullptr;
};

TEST_F(ZombiePlayTest, TheZombieWandersHearsWalksAroundTheWallSeesChasesAndStrikes) {
    platform::Random::InitState(20);
    platform::LogCapture log;
    Play();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FindZombie());
    ASSERT_NE(platform::NavigationMesh::Active(), nullptr);
    ASSERT_TRUE(platform::NavigationMesh::Active()->IsBuilt());
    auto* health = survivor->GetComponent<HealthComponent>();
    auto* survivorTarget = survivor->GetComponent<VisualTarget>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(survivorTarget, nullptr);
    const float fullHealth = health->GetCurrentHealth();
    ASSERT_GT(fullHealth, 0.0f);

    // Unaware, it roams its zone and never leaves it.
    const Vector3 spawn = ZombiePosition();
    float roamed = 0.0f;
    for (int frame = 0; frame < static_cast<int>(20.0f / kFrame); ++frame) {
        platform::Engine::RunFrame(kFrame);
        const Vector3 p = ZombiePosition();
        ASSERT_TRUE(outline->ContainsPoint(p)) << "left its zone at " << p.x << ", " << p.z;
        roamed = std::max(roamed, Vector3::Distance(p, spawn));
    }
    EXPECT_GT(roamed, 1.0f) << "it wandered";
    EXPECT_FALSE(brain->HasTarget()) << "the wall hides the survivor";

    // A loud noise at the survivor, behind the wall.
    AudioCue noise(loud.get());
    ASSERT_NE(noise.PlaySound(survivor->transform()->position(), DamageGroups::Player,
                              HearingIntensities::None),
              nullptr);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return brain->SelectedHearedSound() != nullptr || brain->OutOfNormalPath(); },
        static_cast<int>(2.0f / kFrame), kFrame))
        << "the zombie hears the noise";

    // It walks around the wall's end on the graph until it sees the survivor.
    float widest = 0.0f;
    bool wentThroughWall = false;
    const bool sees = platform::Engine::RunUntil(
        [&] {
            wentThroughWall = wentThroughWall || InsideWall();
            widest = std::max(widest, std::abs(ZombiePosition().x));
            return eyes->IsInView(survivorTarget);
        },
        static_cast<int>(30.0f / kFrame), kFrame);
    ASSERT_TRUE(sees) << "stopped at " << ZombiePosition().x << ", " << ZombiePosition().z;
    EXPECT_FALSE(wentThroughWall);
    EXPECT_GT(widest, kWallHalfWidth) << "its way leaves the wall's footprint";
    const Vector3 eye = ZombiePosition() + Vector3(0.0f, 1.6f, 0.0f);
    const Vector3 target = survivor->transform()->position() + Vector3(0.0f, 1.6f, 0.0f);
    GameObject* wall = GameObject::Find("Wall");
    platform::RaycastHit hit;
    const bool blocked = platform::Physics::Linecast(eye, target, hit);
    EXPECT_FALSE(blocked && hit.gameObject() == wall)
        << "seen only once the sight ray clears the wall";

    // It chases and strikes with its claws: the survivor loses health.
    bool attacked = false;
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            wentThroughWall = wentThroughWall || InsideWall();
            attacked = attacked || brain->ActorStateSwitcher()->GetCurrentStateType() ==
                                       SequenceTypes::MeleeWeapon;
            return health->GetCurrentHealth() < fullHealth;
        },
        static_cast<int>(20.0f / kFrame), kFrame))
        << "the survivor keeps its health; the zombie is at " << ZombiePosition().x << ", "
        << ZombiePosition().z << (attacked ? " after striking" : " without striking")
        << (brain->HasTarget() ? " with" : " without") << " a target";
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(brain->HasTarget());
    EXPECT_FALSE(wentThroughWall);
    // The survivor fixture logs errors of its own; the zombie logs none.
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.type == platform::LogType::Error) {
            EXPECT_EQ(entry.message.find("Zombie"), std::string::npos) << entry.message;
        }
    }
}

// Seen close by on its own side of the wall, the survivor draws the zombie off its
// path; once the survivor is beyond sight, hearing and the near zone, the
// zombie walks back to where it left its path.
TEST_F(ZombiePlayTest, AZombieWithTheSurvivorOutOfEveryRangeGoesBackToItsPath) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FindZombie());
    const auto place = [&](const Vector3& at) {
        body->SetPosition(at);
        survivor->transform()->SetPosition(at);
    };
    // Within its close range it sees the survivor whichever way it faces.
    place(ZombiePosition() + Vector3(1.2f, 0.0f, 0.0f));
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return brain->OutOfNormalPath(); },
                                           static_cast<int>(3.0f / kFrame), kFrame))
        << "the survivor in its cone draws it off its path";
    const Vector3 before = brain->LastPositionBeforeEngage();
    EXPECT_TRUE(outline->ContainsPoint(before));
    // The survivor keeps ahead of it, drawing it a few metres off.
    for (int step = 0; step < 12; ++step) {
        Vector3 ahead = survivor->transform()->position() - ZombiePosition();
        ahead.y = 0.0f;
        place(ZombiePosition() + ahead.normalized() * 1.4f);
        Frames(static_cast<int>(0.5f / kFrame), kFrame);
    }
    EXPECT_GT(Vector3::Distance(ZombiePosition(), before), 1.5f) << "it chased";
    place(Vector3(18.0f, 0.0f, -18.0f));

    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !brain->OutOfNormalPath(); },
                                           static_cast<int>(60.0f / kFrame), kFrame))
        << "still off its path at " << ZombiePosition().x << ", " << ZombiePosition().z;
    EXPECT_LT(Vector3::Distance(ZombiePosition(), before), 0.5f);
    EXPECT_FALSE(brain->HasTarget());
    EXPECT_FALSE(InsideWall());
}

// The same seed picks the same gait and walks the same way; the level
// holds no survivor, so the zombie only wanders.
TEST_F(ZombiePlayTest, SeededGaitsAgreeBetweenTwoRunsWithTheSameSeed) {
    struct Run {
        int gait = -1;
        std::vector<Vector3> samples;
    };
    auto play = [&](int32_t seed) {
        Run run;
        platform::Random::InitState(seed);
        EXPECT_TRUE(platform::SceneManager::LoadScene("Wander"));
        platform::Engine::RunFrame(kFrame);
        if (!FindZombie()) {
            ADD_FAILURE() << "no zombie";
            return run;
        }
        gait->ChooseRandomMovementAnimation(seed);
        run.gait = gait->CurrentMovementSpeedSelected();
        for (int second = 0; second < 12; ++second) {
            Frames(static_cast<int>(1.0f / kFrame), kFrame);
            run.samples.push_back(ZombiePosition());
        }
        return run;
    };
    for (int32_t seed : {3, 11}) {
        SCOPED_TRACE(seed);
        const Run first = play(seed);
        const Run second = play(seed);
        EXPECT_GE(first.gait, 0);
        EXPECT_EQ(first.gait, second.gait);
        ASSERT_EQ(first.samples.size(), second.samples.size());
        for (size_t i = 0; i < first.samples.size(); ++i) {
            EXPECT_EQ(first.samples[i], second.samples[i]) << "second " << i + 1;
        }
        EXPECT_GT(Vector3::Distance(first.samples.front(), first.samples.back()) +
                      Vector3::Distance(first.samples.front(), Vector3(0.0f, 0.0f, kZombieZ)),
                  0.5f)
            << "it walked";
    }
}

}  // namespace
}  // namespace game
