// Soft avoidance played headless: the survivor walks at a loose crowd of
// standing zombies, each carrying a soft collider on its body. With its soft
// evasion module the survivor's movement bends around them and never touches
// one; without it, it walks into the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "creatures/CreaturePlayTesting.h"
#include "creatures/SoftCollider.h"
#include "creatures/SoftEvasion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "player/HumanController.h"
#include "player/SurvivorPlayFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// The survivor's module as the player's movement tunes it: a short look
// ahead, so the obstacles it steers around are the ones it is about to meet.
constexpr const char* kEvasion = R"("m_softEvasionModule": { "m_radius": 0.3,
    "m_crossForce": 40, "m_radialForce": 2, "m_lookAheadTime": 0.35, "m_maxDist": 0.5,
    "m_damping": 0.05 })";

// Where the crowd stands, ahead of the survivor's start.
const Vector3 kCrowd[] = {{0, 0, 4},     {-1.3f, 0, 6.5f},  {1.2f, 0, 7},
                          {0.1f, 0, 10}, {-0.9f, 0, 12.5f}, {1.5f, 0, 13}};
constexpr float kCapsuleRadius = 0.3f;
constexpr float kPastTheCrowd = 16.0f;

class SoftAvoidancePlayTest : public testing::SurvivorPlayTest {
protected:
    // The level with a grid and the crowd; the survivor with or without its
    // soft evasion module.
    void WriteLevel(bool withEvasion) {
        std::string survivor = testing::SeenSurvivorTemplate();
        if (withEvasion) {
            const std::string plain = R"({ "type": "HumanController" })";
            survivor.replace(survivor.find(plain), plain.size(),
                             std::string(R"({ "type": "HumanController", )") + kEvasion + " }");
        }
        WriteFile("templates/Survivor Player.json", survivor);
        std::string zombie =
            testing::ZombieTemplate(R"("isKinematic": true)", kCapsuleRadius, 100.0f);
        const std::string last = R"({ "type": "ServerEntity" } ] })";
        zombie.replace(zombie.find(last), last.size(), R"({ "type": "ServerEntity" },
  { "type": "SoftCollider", "m_radius": 0.5, "m_isHigh": true } ] })");
        zombie.replace(zombie.find(R"("Zombie")"), 8, R"("Standing Zombie")");
        WriteFile("templates/Standing Zombie.json", zombie);
        std::string crowd;
        for (const Vector3& at : kCrowd)
            crowd += R"({ "template": "Standing Zombie", "position": [)" + std::to_string(at.x) +
                     ", 0, " + std::to_string(at.z) + "] },";
        std::string level = testing::kLevel;
        level.insert(level.find('[') + 1, R"(
  { "name": "SceneManagers", "components": [ { "type": "GridManager" } ] },)" +
                                              crowd);
        WriteFile("scenes/Level.json", level);
    }

    // Walks the survivor ahead until it is past the crowd (or 10 s pass) and
    // answers how near its body came to any zombie's, centre to centre on
    // the ground.
    float WalkThroughTheCrowd() {
        std::vector<GameObject*> zombies;
        for (SoftCollider* collider : FindColliders())
            zombies.push_back(collider->gameObject());
        EXPECT_EQ(zombies.size(), std::size(kCrowd));
        float nearest = std::numeric_limits<float>::max();
        Stick(0, 1);
        platform::Engine::RunUntil(
            [&] {
                const Vector3 p = survivor->transform()->position();
                for (GameObject* zombie : zombies) {
                    const Vector3 z = zombie->transform()->position();
                    nearest = std::min(nearest, std::hypot(p.x - z.x, p.z - z.z));
                }
                return p.z > kPastTheCrowd;
            },
            500, testing::kFrame);
        Stick(0, 0);
        return nearest;
    }
    static std::vector<SoftCollider*> FindColliders() {
        std::vector<SoftCollider*> out;
        for (int s = 0; s < platform::SceneManager::sceneCount(); ++s) {
            for (GameObject* root : platform::SceneManager::GetSceneAt(s).GetRootGameObjects()) {
                if (auto* collider = root->GetComponent<SoftCollider>())
                    out.push_back(collider);
            }
        }
        return out;
    }
};

TEST_F(SoftAvoidancePlayTest, TheSurvivorBendsAroundAStandingCrowdWithoutTouchingIt) {
    WriteLevel(true);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(movement->GetSoftEvasionModule(), nullptr);
    const float nearest = WalkThroughTheCrowd();
    EXPECT_GT(survivor->transform()->position().z, kPastTheCrowd) << "it got through";
    EXPECT_GT(nearest, 2 * kCapsuleRadius + 0.05f) << "no body touched another";
    EXPECT_LT(std::abs(survivor->transform()->position().x), 3.0f) << "it kept its way";
}

TEST_F(SoftAvoidancePlayTest, WithoutItsModuleTheSurvivorWalksIntoTheFirstZombie) {
    WriteLevel(false);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(movement->GetSoftEvasionModule(), nullptr);
    EXPECT_LE(WalkThroughTheCrowd(), 2 * kCapsuleRadius + 0.05f);
}

}  // namespace
}  // namespace game
