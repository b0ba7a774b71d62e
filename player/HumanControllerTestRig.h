// A survivor's movement set up for tests: a body with the human controller,
// its speed module, stopping power, a stat module with the six speed stats,
// an animator holding the locomotion parameters, an aim solver and a remote
// input controller whose sticks and buttons the test sets by hand.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "core/input/InputController.h"
#include "creatures/VisualTarget.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/IKSolvers.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/StoppingPowerController.h"

namespace game::testing {

struct SpeedStats {
    float speed = 4.0f;
    float aiming = 3.0f;
    float aimingBackward = 2.0f;
    float crouch = 2.5f;
    float sprint = 6.0f;
    float general = 1.0f;
    float stoppingPowerResistance = 1.0f;
};

class HumanControllerTest : public platform::testkit::EngineTest {
protected:
    static constexpr float kFrame = 0.02f;  // one physics step per frame

    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Locomotion.json", R"({
            "parameters": [ { "name": "ZVelocity", "type": "Float" },
                            { "name": "XVelocity", "type": "Float" },
                            { "name": "Moving", "type": "Bool" },
                            { "name": "Aiming", "type": "Bool" },
                            { "name": "AimTurn", "type": "Bool" },
                            { "name": "AimTurnSelector", "type": "Int" },
                            { "name": "SpeedMultiplier", "type": "Float", "default": 1 },
                            { "name": "Crouching", "type": "Float" } ],
            "layers": [ { "name": "Base", "defaultState": "Idle",
                          "states": [ { "name": "Idle", "length": 1, "loop": true } ] } ] })");
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // Builds the survivor; `initialize` false leaves the controller as the
    // template made it.
    void Build(const SpeedStats& stats = {}, bool initialize = true) {
        const std::pair<ActorStatTypes, float> values[] = {
            {ActorStatTypes::Speed, stats.speed},
            {ActorStatTypes::MovSpeedWhileAiming, stats.aiming},
            {ActorStatTypes::MoveBackwardSpeedWhileAiming, stats.aimingBackward},
            {ActorStatTypes::CrouchSpeed, stats.crouch},
            {ActorStatTypes::SprintSpeed, stats.sprint},
            {ActorStatTypes::GeneralSpeedModifier, stats.general},
            {ActorStatTypes::StoppingPowerResistance, stats.stoppingPowerResistance},
        };
        m_stats.clear();
        for (size_t i = 0; i < std::size(values); ++i) {
            m_definitions[i].m_actorStatType = values[i].first;
            m_definitions[i].m_maxValue = 1000.0f;
            m_stats.push_back({&m_definitions[i], values[i].second});
        }
        survivor = platform::GameObject::Create("Survivor");
        body = survivor->AddComponent<platform::Rigidbody>();
        body->SetUseGravity(false);
        animator = survivor->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Locomotion"));
        survivor->AddComponent<platform::AimIK>();
        statModule = survivor->AddComponent<ActorStatModule>();
        statModule->Initialize(&m_stats, nullptr);
        stopping = survivor->AddComponent<StoppingPowerController>();
        speed = survivor->AddComponent<HumanControllerMovementSpeed>();
        input = survivor->AddComponent<InputController>();
        if (withVisualTarget)
            visualTarget = survivor->AddComponent<VisualTarget>();
        controller = survivor->AddComponent<HumanController>();
        input->Initialize(false, survivor->transform(), nullptr);
        // Floating: these tests are not about the ground snap.
        controller->SetApplyGravity(false);
        if (initialize)
            controller->Initialize(input, nullptr, body, nullptr);
    }

    void Stick(float x, float y) { input->SetMovementAxisInput({x, y}); }
    platform::Vector3 HorizontalVelocity() const {
        const platform::Vector3 v = body->velocity();
        return {v.x, 0.0f, v.z};
    }

    platform::GameObject* survivor = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::Animator* animator = nullptr;
    ActorStatModule* statModule = nullptr;
    StoppingPowerController* stopping = nullptr;
    HumanControllerMovementSpeed* speed = nullptr;
    InputController* input = nullptr;
    HumanController* controller = nullptr;
    // Set before Build to give the survivor a visual-perception target.
    bool withVisualTarget = false;
    VisualTarget* visualTarget = nullptr;

private:
    std::array<ActorStatSO, 7> m_definitions;
    std::vector<SerializableActorStats> m_stats;
};

}  // namespace game::testing
