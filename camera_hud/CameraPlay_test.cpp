// The cameras played: the shipped camera manager and camera shake, loaded
// into a small level with a main camera, a minimap and the survivor spawned
// by the player's initialisation, driven through the input mapping. Every
// check reads what the player sees: the main camera's pose and lens, and the
// minimap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "camera_hud/CameraShakeController.h"
#include "camera_hud/MiniMap.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::Engine;
using platform::Vector3;
using testing::kFrame;

// The level of the survivor's play tests, with the rig's brain on the main
// camera, the shipped cameras and camera shake, a sound manager and a
// minimap with its noise wave.
constexpr const char* kCameraLevel = R"({ "objects": [
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [400, 1, 400] } ] },
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10],
    "rotation": [45, 0, 0],
    "components": [ { "type": "Camera" }, { "type": "CameraBrain", "blendTime": 1.0 } ] },
  { "template": "Camera Shake" },
  { "template": "Cameras" },
  { "name": "Sound Manager", "components": [
    { "type": "SoundManager", "m_useHearingSystem": true } ] },
  { "name": "MiniMap", "components": [ { "type": "RectTransform" },
    { "type": "MiniMap", "m_template": "Root/Marker", "m_templateNoisePulse": "Root/Noise" } ],
    "children": [ { "name": "Root", "components": [ { "type": "RectTransform" } ], "children": [
      { "name": "Marker", "components": [ { "type": "RectTransform" },
        { "type": "MiniMapMarker", "m_icon": "Icon" } ],
        "children": [ { "name": "Icon", "components": [
          { "type": "RectTransform" }, { "type": "Image" } ] } ] },
      { "name": "Noise", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] }
    ] } ] },
  { "name": "Game Controller", "components": [ { "type": "SequencePlayer" },
    { "type": "ActorStateSwitcher" }, { "type": "GameController" } ] },
  { "template": "Survivor Player" }
] })";

constexpr const char* kCues = R"({ "assets": [
  { "id": "Clip", "type": "AudioClip", "m_length": 1 },
  { "id": "Shout", "type": "AudioCueSO", "m_hearingIntensity": "Loud",
    "m_playList": { "m_soundList": ["audio/Clip"] } },
  { "id": "Silent", "type": "AudioCueSO", "m_playList": { "m_soundList": ["audio/Clip"] } }
] })";

// One object of the shipped gameplay root, as a template of its own.
std::string ShippedGameplayObject(const std::string& name) {
    std::ifstream in(std::filesystem::path(SURVIVOR_ASSETS_DIR) / "templates" /
                     "Master Gameplay.json");
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.contains("children"))
        return {};
    for (const nlohmann::json& child : root["children"]) {
        if (child.value("name", std::string()) == name)
            return child.dump();
    }
    return {};
}

class CameraPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        platform::CameraImpulse::Clear();
        for (const char* name : {"Cameras", "Camera Shake"}) {
            const std::string text = ShippedGameplayObject(name);
            ASSERT_FALSE(text.empty()) << "the shipped gameplay root holds \"" << name << "\"";
            WriteFile(std::string("templates/") + name + ".json", text);
        }
        WriteFile("scenes/Level.json", kCameraLevel);
        WriteFile("definitions/audio/cues.json", kCues);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        Play();
        if (HasFatalFailure())
            return;
        cameras = CameraManager::Instance();
        ASSERT_NE(cameras, nullptr);
        main = cameras->MainCamera();
        ASSERT_NE(main, nullptr);
        brain = cameras->Brain();
        ASSERT_NE(brain, nullptr);
        // The view settles on the survivor before each test acts.
        Settle();
    }
    void TearDown() override {
        platform::CameraImpulse::Clear();
        SurvivorPlayTest::TearDown();
    }

    // Runs until no blend is under way and the camera stops moving.
    void Settle(int maxFrames = 400) {
        Vector3 last = CameraPosition();
        int still = 0;
        ASSERT_TRUE(Engine::RunUntil(
            [&] {
                const Vector3 now = CameraPosition();
                still = (now - last).magnitude() < 1e-4f ? still + 1 : 0;
                last = now;
                return !brain->IsBlending() && still >= 5;
            },
            maxFrames, kFrame))
            << "the view settles";
    }

    Vector3 CameraPosition() const { return main->transform()->position(); }
    Vector3 SurvivorPosition() const { return survivor->transform()->position(); }
    // How far in front of the camera the survivor stands, along its view.
    float ViewDepth() const { return main->WorldToViewportPoint(SurvivorPosition()).z; }

    platform::VirtualCamera* Live() const { return brain->ActiveVirtualCamera(); }
    platform::VirtualCamera* CameraOf(CamerasTypes type) const {
        const CameraWithType* entry = cameras->GetCamera(type);
        return entry != nullptr ? entry->VirtualCamera() : nullptr;
    }

    // The live camera frames the survivor: at its body's distance, the
    // survivor inside the dead zone (with a little slack for damping), seen
    // through its lens and from its angle.
    void ExpectFramed(const char* what) {
        platform::VirtualCamera* live = Live();
        ASSERT_NE(live, nullptr) << what;
        const platform::FramingBody* body = live->Body();
        ASSERT_NE(body, nullptr) << what;
        const Vector3 viewport = main->WorldToViewportPoint(SurvivorPosition());
        EXPECT_NEAR(viewport.z, body->cameraDistance, 0.05f) << what;
        EXPECT_LE(std::abs(viewport.x - 0.5f), body->deadZoneWidth / 2.0f + 0.01f) << what;
        EXPECT_LE(std::abs(viewport.y - 0.5f), body->deadZoneHeight / 2.0f + 0.01f) << what;
        EXPECT_NEAR(main->fieldOfView(), live->lens.fieldOfView, 1e-3f) << what;
        EXPECT_LT(platform::Quaternion::Angle(main->transform()->rotation(),
                                              live->transform()->rotation()),
                  0.01f)
            << what;
    }

    CameraManager* cameras = nullptr;
    platform::Camera* main = nullptr;
    platform::CameraBrain* brain = nullptr;
};

TEST_F(CameraPlayTest, TheFollowCameraKeepsTheWalkingSurvivorFramed) {
    ASSERT_EQ(Live(), CameraOf(CamerasTypes::CombatNear));
    ExpectFramed("standing");

    const Vector3 start = SurvivorPosition();
    const Vector3 cameraStart = CameraPosition();
    Stick(0.0f, 1.0f);
    bool framedWhileWalking = true;
    Engine::RunUntil(
        [&] {
            // A damped camera lags a little behind, never loses the survivor.
            const Vector3 viewport = main->WorldToViewportPoint(SurvivorPosition());
            framedWhileWalking = framedWhileWalking && viewport.x > 0.2f && viewport.x < 0.8f &&
                                 viewport.y > 0.2f && viewport.y < 0.8f;
            return (SurvivorPosition() - start).magnitude() > 8.0f;
        },
        300, kFrame);
    EXPECT_TRUE(framedWhileWalking) << "the survivor stays on screen while walking";
    EXPECT_GT((SurvivorPosition() - start).magnitude(), 8.0f) << "the stick walks the survivor";

    Stick(0.0f, 0.0f);
    Settle();
    ExpectFramed("after the walk");
    // The camera travelled with the survivor, up to the dead zone's slack.
    EXPECT_LT(((CameraPosition() - cameraStart) - (SurvivorPosition() - start)).magnitude(), 0.6f);
}

// A combat view takes over with a blend and hands the view back: CombatFar
// replaces the near view until the near view is asked for again; Buildings
// outranks the combat views while it is on.
struct HandOver {
    CamerasTypes type;
    bool backBySwitchingOff;  // else by switching CombatNear on again
};

TEST_F(CameraPlayTest, AHigherCameraBlendsInAndHandsTheViewBack) {
    for (const HandOver& c :
         {HandOver{CamerasTypes::CombatFar, false}, HandOver{CamerasTypes::Buildings, true}}) {
        SCOPED_TRACE(ToString(c.type));
        platform::VirtualCamera* near = CameraOf(CamerasTypes::CombatNear);
        platform::VirtualCamera* other = CameraOf(c.type);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(Live(), near);
        const Vector3 nearPose = CameraPosition();
        const float nearDepth = ViewDepth();

        cameras->ToggleCamera(c.type, true);
        Engine::RunFrame(kFrame);
        EXPECT_EQ(Live(), other);
        EXPECT_TRUE(brain->IsBlending()) << "the view glides over, it does not jump";
        Engine::RunFrames(10, kFrame);
        ASSERT_TRUE(brain->IsBlending());
        const float midDepth = ViewDepth();
        Settle();
        const float otherDepth = ViewDepth();
        ExpectFramed("taken over");
        EXPECT_GT((CameraPosition() - nearPose).magnitude(), 0.5f);
        EXPECT_GT(midDepth, std::min(nearDepth, otherDepth) - 0.05f);
        EXPECT_LT(midDepth, std::max(nearDepth, otherDepth) + 0.05f);

        if (c.backBySwitchingOff)
            cameras->ToggleCamera(c.type, false);
        else
            cameras->ToggleCamera(CamerasTypes::CombatNear, true);
        Engine::RunFrame(kFrame);
        EXPECT_EQ(Live(), near);
        EXPECT_TRUE(brain->IsBlending());
        Settle();
        ExpectFramed("handed back");
        EXPECT_LT((CameraPosition() - nearPose).magnitude(), 0.05f);
    }
}

TEST_F(CameraPlayTest, ATeleportCutsTheViewToTheNewPlaceAtOnce) {
    const Vector3 before = CameraPosition();
    const Vector3 offset = before - SurvivorPosition();
    const Vector3 far = SurvivorPosition() + Vector3(60.0f, 0.0f, 40.0f);
    survivor->transform()->SetPosition(far);
    body->SetPosition(far);
    cameras->PlayerTeleported();

    // For the teleport's own frame the follow camera is out: the view holds
    // rather than setting off across the map.
    Engine::RunFrame(kFrame);
    EXPECT_LT((CameraPosition() - before).magnitude(), 0.5f);
    // From the next frame on it shows the survivor's new place, with no blend.
    for (int frame = 2; frame <= 4; ++frame) {
        Engine::RunFrame(kFrame);
        SCOPED_TRACE(frame);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_LT((CameraPosition() - (SurvivorPosition() + offset)).magnitude(), 0.05f);
    }
    EXPECT_EQ(Live(), CameraOf(CamerasTypes::CombatNear));
    ExpectFramed("after the teleport");
}

TEST_F(CameraPlayTest, ShakesFromAHitAShotAndAnExplosionAddUpAndDieAway) {
    CameraShakeController* shake = CameraShakeController::Instance();
    ASSERT_NE(shake, nullptr);
    const Vector3 rest = CameraPosition();
    constexpr int kFrames = 150;  // 3 s: every shipped shake has died away

    // The camera's offset from its rest pose, frame by frame after the kicks.
    const auto play = [&](std::vector<CameraImpulseType> kinds) {
        for (CameraImpulseType kind : kinds)
            shake->DoImpulse(SurvivorPosition(), Vector3(0.3f, -1.0f, 0.2f), kind, 1.0f);
        std::vector<Vector3> offsets;
        for (int i = 0; i < kFrames; ++i) {
            Engine::RunFrame(kFrame);
            offsets.push_back(CameraPosition() - rest);
        }
        return offsets;
    };
    const std::vector<CameraImpulseType> kinds = {CameraImpulseType::Hits, CameraImpulseType::Shots,
                                                  CameraImpulseType::Explosion};
    std::vector<std::vector<Vector3>> alone;
    for (CameraImpulseType kind : kinds) {
        alone.push_back(play({kind}));
        const auto peak = std::max_element(
            alone.back().begin(), alone.back().end(),
            [](const Vector3& a, const Vector3& b) { return a.magnitude() < b.magnitude(); });
        EXPECT_GT(peak->magnitude(), 0.01f) << "each kick shakes the view";
        EXPECT_LT(alone.back().back().magnitude(), 1e-4f) << "and dies away";
    }

    const std::vector<Vector3> together = play(kinds);
    float largest = 0.0f;
    for (int i = 0; i < kFrames; ++i) {
        const Vector3 sum = alone[0][i] + alone[1][i] + alone[2][i];
        EXPECT_LT((together[i] - sum).magnitude(), 1e-3f) << "frame " << i;
        largest = std::max(largest, together[i].magnitude());
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LT((CameraPosition() - rest).magnitude(), 1e-4f) << "back at the rest pose";
    ExpectFramed("after the shakes");
}

TEST_F(CameraPlayTest, TheHitCloseUpClosesTheViewInAndReturns) {
    CameraShakeController* shake = CameraShakeController::Instance();
    ASSERT_NE(shake, nullptr);
    const float restDepth = ViewDepth();
    platform::FramingBody* framing = Live()->Body();
    ASSERT_NE(framing, nullptr);

    shake->DoCloseUp();
    EXPECT_NEAR(framing->cameraDistance, restDepth / 2.0f, 0.05f) << "the distance halves";
    float closest = restDepth;
    for (int i = 0; i < 25; ++i) {
        Engine::RunFrame(kFrame);
        closest = std::min(closest, ViewDepth());
    }
    EXPECT_LT(closest, restDepth * 0.8f) << "the view closes in";
    Settle();
    EXPECT_NEAR(ViewDepth(), restDepth, 0.05f) << "and goes back out";
    ExpectFramed("after the close-up");
}

TEST_F(CameraPlayTest, TheMiniMapCentresOnTheSpawnedSurvivorUntilItIsRecycled) {
    MiniMap* map = MiniMap::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->HasPlayerTransform());

    Stick(1.0f, 1.0f);
    Engine::RunFrames(60, kFrame);
    Stick(0.0f, 0.0f);
    Engine::RunFrames(30, kFrame);
    // The map's root moves opposite to the survivor along the main camera's
    // flattened axes, so the survivor stays at the map's centre.
    const Vector3 p = SurvivorPosition();
    ASSERT_GT(p.magnitude(), 3.0f);
    Vector3 right = main->transform()->right();
    Vector3 forward = main->transform()->forward();
    right.y = forward.y = 0.0f;
    right = right.normalized();
    forward = forward.normalized();
    const float s = map->RadiusScale();
    EXPECT_NEAR(map->Offset().x, -s * Vector3::Dot(p, right), 0.05f * s);
    EXPECT_NEAR(map->Offset().y, -s * Vector3::Dot(p, forward), 0.05f * s);

    auto* bootstrap = survivor->GetComponent<PlayerInitBootstrap>();
    ASSERT_NE(bootstrap, nullptr);
    bootstrap->InitBootstrapRecycle(false);
    EXPECT_FALSE(map->HasPlayerTransform()) << "the recycled survivor leaves the map";
    Engine::RunFrames(3, kFrame);
}

// A cue's noise pulses on the map only when the player's side (or every
// side) makes it, with a hearing intensity, while the sound manager hears.
TEST_F(CameraPlayTest, NoiseMadeByThePlayerSendsAWaveAcrossTheMiniMap) {
    MiniMap* map = MiniMap::Instance();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* cue;
        DamageGroups side;
        HearingIntensities intensityOverride;
        bool hearing;
        float waveDepth;  // 0: no wave
    };
    const Case cases[] = {
        {"audio/Shout", DamageGroups::Player, HearingIntensities::None, true, 0.3f},
        {"audio/Shout", DamageGroups::All, HearingIntensities::Low, true, 0.1f},
        {"audio/Silent", DamageGroups::Player, HearingIntensities::Normal, true, 0.2f},
        {"audio/Silent", DamageGroups::Player, HearingIntensities::None, true, 0.0f},
        {"audio/Shout", DamageGroups::Zombie, HearingIntensities::None, true, 0.0f},
        {"audio/Shout", DamageGroups::Player | DamageGroups::Zombie, HearingIntensities::None, true,
         0.0f},
        {"audio/Shout", DamageGroups::Player, HearingIntensities::None, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cue) + " side " + std::to_string(static_cast<int>(c.side)));
        // Every earlier wave has faded.
        Engine::RunFrames(60, kFrame);
        sound->SetUseHearingSystem(c.hearing);
        AudioCue cue(platform::AssetDatabase::Load<AudioCueSO>(c.cue));
        ASSERT_NE(cue.GetAudioCueSO(), nullptr);
        EXPECT_EQ(cue.PlaySound(SurvivorPosition(), c.side, c.intensityOverride), &cue);
        Engine::RunFrames(3, kFrame);
        const platform::Image* wave = nullptr;
        for (const auto& pulse : map->NoisePulses()) {
            if (pulse && pulse->color().a > 0.001f)
                wave = pulse.Get();
        }
        if (c.waveDepth == 0.0f) {
            EXPECT_EQ(wave, nullptr);
            continue;
        }
        ASSERT_NE(wave, nullptr) << "a wave is on the map";
        EXPECT_GT(wave->transform()->localScale().x, 1.0f) << "and spreads out";
        EXPECT_NEAR(wave->transform()->localPosition().z, c.waveDepth, 1e-4f);
    }
}

}  // namespace
}  // namespace game
