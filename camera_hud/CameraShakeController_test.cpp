#include "camera_hud/CameraShakeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::CameraImpulse;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr CameraImpulseType kTypes[] = {CameraImpulseType::Explosion, CameraImpulseType::Hits,
                                        CameraImpulseType::PlayerDamage, CameraImpulseType::Shots};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraShakeControllerTest : public platform::testkit::EngineTest {
protected:
    static CameraShakeController* Controller() {
        return GameObject::Create("Rig")->AddComponent<CameraShakeController>();
    }

    // A source whose offset, a quarter period after firing, is exactly its
    // velocity, felt the same everywhere on its own channel.
    static platform::ImpulseSource* PlainSource(int channel) {
        auto* source = GameObject::Create("Source")->AddComponent<platform::ImpulseSource>();
        source->channel = channel;
        source->frequency = 1.0f;
        source->attackTime = 0.0f;
        source->sustainTime = 5.0f;
        source->decayTime = 0.0f;
        source->impactRadius = 1000.0f;
        source->rotationGain = 0.0f;
        return source;
    }
    static Vector3 OffsetAt(const Vector3& point, int channelMask) {
        Vector3 offset;
        Quaternion rotation;
        CameraImpulse::GetImpulseAt(point, false, channelMask, offset, rotation);
        return offset;
    }
};

TEST_F(CameraShakeControllerTest, EachTypeFiresItsOwnSourceWithTheDefaultDirectionForZero) {
    CameraShakeController* shake = Controller();
    EXPECT_EQ(CameraShakeController::Instance(), shake) << "found in the scene on first use";
    shake->CameraChanged(GameObject::Create("Cam")->AddComponent<ImpulseListenerAtTarget>(),
                         nullptr);
    for (int i = 0; i < 4; ++i)
        shake->SetImpulseSource(kTypes[i], PlainSource(1 << i));
    struct Case {
        CameraImpulseType type;
        Vector3 direction;
        float magnitude;
        Vector3 velocity;
    };
    const Case cases[] = {
        {CameraImpulseType::Hits, Vector3::zero(), 2.0f, Vector3(0.0f, -2.0f, 0.0f)},
        {CameraImpulseType::Explosion, Vector3(1.0f, 0.0f, 0.0f), 2.0f, Vector3(2.0f, 0.0f, 0.0f)},
        {CameraImpulseType::Shots, Vector3(0.0f, 0.0f, 3.0f), 0.5f, Vector3(0.0f, 0.0f, 1.5f)},
        {CameraImpulseType::PlayerDamage, Vector3(1e-6f, 0.0f, 0.0f), 1.0f,
         Vector3(0.0f, -1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CameraImpulse::Clear();
        shake->DoImpulse(Vector3(1.0f, 2.0f, 3.0f), c.direction, c.type, c.magnitude);
        Frames(2, 0.125f);  // a quarter period: the wave at its peak
        for (int i = 0; i < 4; ++i) {
            const Vector3 expected = kTypes[i] == c.type ? c.velocity : Vector3::zero();
            ExpectNear(OffsetAt(Vector3::zero(), 1 << i), expected);
        }
    }
}

TEST_F(CameraShakeControllerTest, WithoutAListenerTheImpulseStillFiresAfterTheError) {
    CameraShakeController* shake = Controller();
    platform::LogCapture log;
    shake->DoImpulse(Vector3::zero(), Vector3::zero(), CameraImpulseType::Shots, 1.0f);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Can't find any impulse listener. This shouldn't happen"));
    EXPECT_TRUE(CameraImpulse::HasActiveImpulses());
    shake->DoImpulse(Vector3::zero(), Vector3::zero(), static_cast<CameraImpulseType>(7), 1.0f);
}

TEST_F(CameraShakeControllerTest, TheLiveCamerasListenerFollowsTheTargetAndCloseUpsItsBody) {
    CameraShakeController* shake = Controller();
    platform::Transform* player = GameObject::Create("Player")->transform();
    auto* first = GameObject::Create("A")->AddComponent<ImpulseListenerAtTarget>();
    auto* body = first->gameObject()->AddComponent<platform::FramingBody>();
    body->cameraDistance = 10.0f;

    shake->DoCloseUp();  // no framing body known yet
    EXPECT_EQ(body->cameraDistance, 10.0f);

    shake->SetTarget(player);
    shake->CameraChanged(first, body);
    EXPECT_EQ(first->Target(), player);
    EXPECT_TRUE(shake->HasFoundListener());
    shake->DoCloseUp();
    EXPECT_FLOAT_EQ(body->cameraDistance, 5.0f);

    platform::Transform* other = GameObject::Create("Other")->transform();
    shake->CameraChanged(nullptr, nullptr);
    EXPECT_EQ(shake->CurrentImpulseListener(), first) << "a call without a listener keeps it";
    EXPECT_EQ(shake->CurrentFrameTransposer(), nullptr) << "the body is stored even when none";
    shake->SetTarget(other);
    EXPECT_EQ(first->Target(), other);
}

TEST_F(CameraShakeControllerTest, SourcesComeFromTheSceneAndWhatIsMissingGetsItsDefault) {
    WriteFile("templates/Shake.json", R"({ "name": "Shake",
        "components": [ { "type": "CameraShakeController", "m_shots": "Missing" } ],
        "children": [ { "name": "Hits", "components": [
            { "type": "ImpulseSource", "frequency": 3, "channel": 2 } ] } ] })");
    platform::LogCapture log;
    GameObject* go = platform::Instantiate("Shake");
    ASSERT_NE(go, nullptr);
    auto* shake = go->GetComponent<CameraShakeController>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "'Missing'"));
    ASSERT_NE(shake->ImpulseSource(CameraImpulseType::Hits), nullptr);
    EXPECT_EQ(shake->ImpulseSource(CameraImpulseType::Hits)->frequency, 3.0f);
    EXPECT_EQ(shake->ImpulseSource(CameraImpulseType::Hits)->channel, 2);
    for (CameraImpulseType type : {CameraImpulseType::Explosion, CameraImpulseType::Shots}) {
        platform::ImpulseSource* source = shake->ImpulseSource(type);
        ASSERT_NE(source, nullptr);
        platform::ImpulseSource expected;
        CameraShakeController::DefaultImpulseSource(type, expected);
        EXPECT_EQ(source->frequency, expected.frequency);
        EXPECT_EQ(source->decayTime, expected.decayTime);
    }
    EXPECT_NE(shake->ImpulseSource(CameraImpulseType::Explosion),
              shake->ImpulseSource(CameraImpulseType::Shots));
    ASSERT_NE(shake->HitCloseUp(), nullptr);
    EXPECT_EQ(shake->HitCloseUp()->gameObject(), go);
}

TEST_F(CameraShakeControllerTest, TheListenerAddsTheImpulseAtItsTargetAfterTheAimStageOnly) {
    // The camera hangs 40 m above the survivor, far beyond the blast's reach;
    // the survivor stands next to it.
    platform::Transform* player = GameObject::Create("Player")->transform();
    auto* source = GameObject::Create("Blast")->AddComponent<platform::ImpulseSource>();
    source->impactRadius = 2.0f;
    source->dissipationDistance = 5.0f;
    source->rotationGain = 3.0f;
    source->GenerateImpulseAt(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.4f, -0.8f, 0.2f));
    Frames(1, 0.03f);
    Vector3 offset;
    Quaternion rotation;
    ASSERT_TRUE(CameraImpulse::GetImpulseAt(player->position(), false, 1, offset, rotation));
    ASSERT_GT(offset.magnitude(), 0.1f);
    ASSERT_FALSE(
        CameraImpulse::GetImpulseAt(Vector3(0.0f, 40.0f, 0.0f), false, 1, offset, rotation));
    CameraImpulse::GetImpulseAt(player->position(), false, 1, offset, rotation);

    struct Case {
        float gain;
        Quaternion expected;  // the correction's turn
    };
    const Quaternion back = Quaternion::Inverse(rotation);
    const Case cases[] = {{1.0f, back}, {2.0f, back * back}, {-1.0f, rotation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        GameObject* cam = GameObject::Create("Cam");
        cam->transform()->SetPosition(Vector3(0.0f, 40.0f, 0.0f));
        auto* camera = cam->AddComponent<platform::VirtualCamera>();
        auto* listener = cam->AddComponent<ImpulseListenerAtTarget>();
        listener->SetTarget(player);
        listener->SetGain(c.gain);
        platform::CameraState state;
        state.positionCorrection = Vector3(0.0f, 0.0f, 1.0f);
        const Quaternion before = Quaternion::Euler(0.0f, 30.0f, 0.0f);
        state.orientationCorrection = before;
        for (platform::CameraStage stage :
             {platform::CameraStage::Body, platform::CameraStage::Noise,
              platform::CameraStage::Finalize})
            listener->PostPipelineStageCallback(*camera, stage, state, 0.03f);
        ExpectNear(state.positionCorrection, Vector3(0.0f, 0.0f, 1.0f));
        listener->PostPipelineStageCallback(*camera, platform::CameraStage::Aim, state, 0.03f);
        ExpectNear(state.positionCorrection, Vector3(0.0f, 0.0f, 1.0f) + offset * -c.gain);
        EXPECT_TRUE(state.orientationCorrection == before * c.expected);
    }
}

TEST_F(CameraShakeControllerTest, ListenerFieldsComeFromTheTemplate) {
    WriteFile("templates/Cam.json", R"({ "name": "Cam", "components": [
        { "type": "VirtualCamera" },
        { "type": "ImpulseListenerAtTarget", "m_ChannelMask": 6, "m_Gain": 0.5,
          "m_Use2DDistance": true } ] })");
    GameObject* go = platform::Instantiate("Cam");
    ASSERT_NE(go, nullptr);
    auto* listener = go->GetComponent<ImpulseListenerAtTarget>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->ChannelMask(), 6);
    EXPECT_EQ(listener->Gain(), 0.5f);
    EXPECT_TRUE(listener->Use2DDistance());
    EXPECT_EQ(listener->Target(), nullptr);
}

// The main camera, a live virtual camera framing the survivor and a shake
// controller bound to it, as the camera manager sets them up.
class CameraShakeSceneTest : public CameraShakeControllerTest {
protected:
    void SetUp() override {
        CameraShakeControllerTest::SetUp();
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<platform::Camera>();
        brain = main->AddComponent<platform::CameraBrain>();
        mainCamera = main->transform();

        player = GameObject::Create("Player")->transform();
        player->SetPosition(Vector3(3.0f, 0.0f, 4.0f));
        GameObject* cam = GameObject::Create("Combat Camera");
        cam->transform()->SetRotation(Quaternion::Euler(50.0f, 0.0f, 0.0f));
        camera = cam->AddComponent<platform::VirtualCamera>();
        camera->follow = player;
        body = cam->AddComponent<platform::FramingBody>();
        body->xDamping = body->yDamping = body->zDamping = 0.0f;
        body->cameraDistance = 12.0f;
        listener = cam->AddComponent<ImpulseListenerAtTarget>();

        shake = Controller();
        shake->SetTarget(player);
        shake->CameraChanged(listener, body);
        Frames(3, kFrame);
        restPosition = mainCamera->position();
        restRotation = mainCamera->rotation();
    }

    // Fires the impulses of `which` (bits of kHits, kShot, kBlast) in one
    // frame, then steps `frames` frames; the main camera's offset from rest.
    Vector3 Shake(int which, int frames) {
        CameraImpulse::Clear();
        Frames(1, kFrame);
        if (which & kHits)
            shake->DoImpulse(player->position(), Vector3::zero(), CameraImpulseType::Hits, 0.3f);
        if (which & kShot)
            shake->DoImpulse(player->position() + Vector3(0.0f, 0.0f, 1.0f),
                             Vector3(0.2f, 0.0f, 0.1f), CameraImpulseType::Shots, 1.0f);
        if (which & kBlast)
            shake->DoImpulse(player->position() + Vector3(4.0f, 0.0f, 0.0f),
                             Vector3(1.0f, 1.0f, 0.0f), CameraImpulseType::Explosion, 0.5f);
        Frames(frames, kFrame);
        return mainCamera->position() - restPosition;
    }

    static constexpr float kFrame = 1.0f / 30.0f;
    static constexpr int kHits = 1, kShot = 2, kBlast = 4;
    platform::CameraBrain* brain = nullptr;
    platform::Transform* mainCamera = nullptr;
    platform::Transform* player = nullptr;
    platform::VirtualCamera* camera = nullptr;
    platform::FramingBody* body = nullptr;
    ImpulseListenerAtTarget* listener = nullptr;
    CameraShakeController* shake = nullptr;
    Vector3 restPosition;
    Quaternion restRotation;
};

TEST_F(CameraShakeSceneTest, AHitAShotAndAnExplosionAddUpAtTheCameraAndDecayToRest) {
    ASSERT_EQ(brain->ActiveVirtualCamera(), camera);
    const int frames = 2;
    const Vector3 hit = Shake(kHits, frames);
    const Vector3 shot = Shake(kShot, frames);
    const Vector3 blast = Shake(kBlast, frames);
    for (const Vector3& alone : {hit, shot, blast})
        EXPECT_GT(alone.magnitude(), 1e-3f) << "each is felt on its own";
    const Vector3 all = Shake(kHits | kShot | kBlast, frames);
    ExpectNear(all, hit + shot + blast, 1e-3f);
    EXPECT_FALSE(mainCamera->rotation() == restRotation) << "the view turns too";

    EXPECT_TRUE(platform::Engine::RunUntil([] { return !CameraImpulse::HasActiveImpulses(); }, 300,
                                           kFrame));
    Frames(1, kFrame);
    ExpectNear(mainCamera->position(), restPosition, 1e-4f);
    EXPECT_TRUE(mainCamera->rotation() == restRotation);
}

TEST_F(CameraShakeSceneTest, AListenerWithoutATargetLeavesItsCameraUnshaken) {
    listener->SetTarget(nullptr);
    CameraImpulse::Clear();
    shake->DoImpulse(player->position(), Vector3::zero(), CameraImpulseType::Explosion, 3.0f);
    shake->DoImpulse(player->position(), Vector3::zero(), CameraImpulseType::PlayerDamage, 3.0f);
    for (int i = 0; i < 20; ++i) {
        Frames(1, kFrame);
        ExpectNear(mainCamera->position(), restPosition, 1e-5f);
        ASSERT_TRUE(mainCamera->rotation() == restRotation);
    }
}

}  // namespace
