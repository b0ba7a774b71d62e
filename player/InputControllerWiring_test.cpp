#include "core/input/InputController.h"

#include <gtest/gtest.h>

#include "camera_hud/PlayerUI.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/RangedWeapon.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Screen.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

using namespace game;

namespace {

// The survivor's input controller with the game's own HUD, survivor, player
// record and weapon behind core's interfaces.
class InputControllerWiringTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Input::Reset();
        platform::Screen::Reset();
        platform::Input::AddPlayer(0);
        m_hud = platform::GameObject::Create("HUD")->AddComponent<PlayerUI>();
        m_rangedButton = platform::GameObject::Create("RangedButton");
        m_hud->SetRangedButton(m_rangedButton);
        m_player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        platform::GameObject* body = platform::GameObject::Create("Survivor");
        m_player->SetSurvivor(body->AddComponent<Survivor>());
        m_controller = body->AddComponent<InputController>();
        m_controller->Initialize(true, body->transform(), nullptr, 0);
    }
    void TearDown() override {
        platform::Input::Reset();
        EngineTest::TearDown();
    }

    static constexpr float kFrame = 0.02f;
    PlayerUI* m_hud = nullptr;
    platform::GameObject* m_rangedButton = nullptr;
    SurvivorPlayer* m_player = nullptr;
    InputController* m_controller = nullptr;
};

class Rifle : public RangedWeapon {
public:
    float GetAttackDistance() const override { return 20.0f; }
};

class StandingTarget : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    platform::Vector3 GetDamageCenter() const override { return transform()->position(); }
    float GetHealth() const override { return 1.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw;
    }
};

// Initialize forces the record's simple controls on, the HUD's ranged button
// shows, and the rifle answers for the survivor.
TEST_F(InputControllerWiringTest, SimpleControlsLookForTargetsWithinTheEquippedWeaponsReach) {
    platform::GameObject::Create("DamageManager")->AddComponent<DamageManager>();
    platform::GameObject* targetObject = platform::GameObject::Create("Zombie");
    targetObject->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    auto* target = targetObject->AddComponent<StandingTarget>();
    target->SetDamageGroup(DamageGroups::Zombie);
    target->Initialize(1.0f);  // radius 1: in reach from 4 m (squared 16 - 1 <= 3.9 squared)
    auto* rifle = platform::GameObject::Create("Rifle")->AddComponent<Rifle>();
    rifle->SetAutoAimDistance(3.9f);
    m_controller->SetWeaponEquipped(rifle);

    platform::Engine::RunFrames(30, kFrame);
    EXPECT_FALSE(m_controller->IsAiming());
    targetObject->transform()->SetPosition({4.0f, 0.0f, 0.0f});
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_TRUE(m_controller->IsAiming());

    // Without a weapon the last answer stands.
    m_controller->SetWeaponEquipped(nullptr);
    targetObject->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    platform::Engine::RunFrames(5, kFrame);
    EXPECT_TRUE(m_controller->IsAiming());
}

}  // namespace
