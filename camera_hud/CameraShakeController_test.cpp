#include "camera_hud/CameraShakeController.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;

namespace {

class CameraShakeControllerTest : public platform::testkit::EngineTest {};

TEST_F(CameraShakeControllerTest, ImpulsesFireTheirTypesSourceWithTheDefaultDirectionForZero) {
    auto* shake = platform::GameObject::Create("Rig")->AddComponent<CameraShakeController>();
    EXPECT_EQ(CameraShakeController::Instance(), shake) << "found in the scene on first use";
    shake->CameraChanged(
        platform::GameObject::Create("Cam")->AddComponent<ImpulseListenerAtTarget>());
    struct Case {
        CameraImpulseType type;
        Vector3 direction;
        Vector3 velocity;
    };
    const Case cases[] = {
        {CameraImpulseType::Hits, Vector3::zero(), Vector3(0.0f, -2.0f, 0.0f)},
        {CameraImpulseType::Explosion, Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        shake->DoImpulse(Vector3(1.0f, 2.0f, 3.0f), c.direction, c.type, 2.0f);
        const CameraImpulseSource& source = shake->ImpulseSource(c.type);
        EXPECT_EQ(source.ImpulseCount(), 1);
        EXPECT_EQ(source.LastVelocity(), c.velocity);
        EXPECT_EQ(source.LastPosition(), Vector3(1.0f, 2.0f, 3.0f));
    }
    EXPECT_EQ(shake->ImpulseSource(CameraImpulseType::Shots).ImpulseCount(), 0);
}

TEST_F(CameraShakeControllerTest, WithoutAListenerTheImpulseStillFiresAfterTheError) {
    auto* shake = platform::GameObject::Create("Rig")->AddComponent<CameraShakeController>();
    platform::LogCapture log;
    shake->DoImpulse(Vector3::zero(), Vector3::zero(), CameraImpulseType::Shots, 1.0f);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Can't find any impulse listener. This shouldn't happen"));
    EXPECT_EQ(shake->ImpulseSource(CameraImpulseType::Shots).ImpulseCount(), 1);
}

}  // namespace
