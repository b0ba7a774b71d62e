/*
 * Checks the feet controller by running engine frames over a small walker built from JSON. Each
 * test changes an input by hand, such as a floor flag, the raycaster's ground or depth, the crouch
 * or the rain, then triggers a step or advances time. Results are read from three places: the cues
 * reported by the sound manager, the state of the child particle systems and the left foot's
 * shadow alpha. Timing matters, because some inputs are picked up on the next frame, the ground
 * only about once a second, or at once by a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/InputController.h"
#include "core/math/PhysicsExt.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/FeetController.h"
#include "player/Survivor.h"
#include "presentation/SoundManager.h"
#include "presentation/WeatherManager.h"
#include "presentation/render/BlobShadowFoot.h"
#include "presentation/render/BlobShadowManager.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// One frame is shorter than the 0.15 s step gap and two frames (0.25 s) are longer, which the clip
// step test relies on.
constexpr float kFrame = 0.125f;  // exact in binary

// Owns a fresh walker for each test and records every cue the sound manager reports.
class FeetControllerTest : public platform::testkit::EngineTest {
protected:
    // The order matters: the definitions and the template must be written before the walker is
    // instantiated from them. A failed assertion here keeps the test body from running with null
    // pointers.
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/audio/Clip.json", R"({ "type": "AudioClip", "m_length": 0.3 })");
        // All five cues share one clip but are separate assets, so the cue pointer alone tells
        // which variant was played.
        for (const char* cue : {"Step", "Wood", "Water", "Sneak", "SneakWater"})
            WriteFile(
                std::string("definitions/audio/") + cue + ".json",
                R"({ "type": "AudioCueSO", "m_playList": { "m_soundList": ["audio/Clip"] } })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        // The effects do not play on awake, so one found playing was started later. The feet's
        // alpha of 0.8 differs from the controller's own 0.75, which lets the tests tell a scaled
        // template value from a reset one.
        WriteFile("templates/Walker.json", R"({ "name": "Walker", "components": [
            { "type": "GroundRaycaster" },
            { "type": "FeetController", "m_feet": ["LeftFoot", "RightFoot"],
              "m_regularAudioCue": "audio/Step", "m_overWoodAudioCue": "audio/Wood",
              "m_overWaterAudioCue": "audio/Water", "m_sneakAudioCue": "audio/Sneak",
              "m_sneakWaterAudioCue": "audio/SneakWater", "m_rainSplashes": ["Rain"],
              "m_defaultMovementParticles": "Dust", "m_waterMovementParticles": "Ripples",
              "m_walkMoveGrassParticlesInstance": "Grass" } ],
          "children": [
            { "name": "LeftFoot", "components": [ { "type": "BlobShadowFoot", "m_alpha": 0.8,
                                                      "m_raycaster": "" } ] },
            { "name": "RightFoot", "components": [ { "type": "BlobShadowFoot", "m_alpha": 0.8,
                                                       "m_raycaster": "" } ] },
            { "name": "Rain", "components": [ { "type": "ParticleSystem", "playOnAwake": false,
                                                "rateOverTime": 20 } ] },
            { "name": "Dust", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] },
            { "name": "Ripples", "components": [ { "type": "ParticleSystem",
                                                   "playOnAwake": false } ] },
            { "name": "Grass" } ] })");
        auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->OnSoundPlayed.Subscribe(
            this, [this](const AudioCueSO* cue, platform::Vector3) { played.push_back(cue); });
        walker = platform::Instantiate("Walker");
        ASSERT_NE(walker, nullptr);
        feet = walker->GetComponent<FeetController>();
        ground = walker->GetComponent<GroundRaycaster>();
        left = walker->transform()->Find("LeftFoot")->gameObject()->GetComponent<BlobShadowFoot>();
    }
    // The rain flag and the definitions folder are static and outlive the scene, so they are put
    // back here or the next test would start in the rain.
    void TearDown() override {
        WeatherManager::m_isRaining = false;
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
    // Comparing the result with a played cue needs the database to hand out the same object for
    // repeated loads.
    static const AudioCueSO* Cue(const char* name) {
        return platform::AssetDatabase::Load<AudioCueSO>(std::string("audio/") + name);
    }
    // The name must be a child of the walker, as the lookup is not checked. "Grass" carries no
    // particle system, so its test looks at the object itself.
    platform::ParticleSystem* Effect(const char* name) const {
        return walker->transform()
            ->Find(name)
            ->gameObject()
            ->GetComponent<platform::ParticleSystem>();
    }

    std::vector<const AudioCueSO*> played;
    GameObject* walker = nullptr;
    FeetController* feet = nullptr;
    GroundRaycaster* ground = nullptr;
    BlobShadowFoot* left = nullptr;
};

}  // namespace

TEST_F(FeetControllerTest, EachStepPlaysTheCueOfItsFloorAndSneakingStepsTheQuietOnes) {
    // Without a survivor no step counts as sneaking, so the crouch and forced sneak rows need
    // these components.
    walker->AddComponent<InputController>();
    walker->AddComponent<Survivor>();
    Frames(1, kFrame);
    struct Case {
        const char* name;
        bool overWater, overWood;
        GroundType ground;
        bool crouch, forceSneak;
        const char* cue;
    };
    // Rows with two conditions fix the priority: water beats wood when both flags are set, and
    // crouching on wood gives the plain sneak cue. Only water changes the sneak cue.
    const Case cases[] = {
        {"plain ground", false, false, GroundType::Default, false, false, "Step"},
        {"wood volume", false, true, GroundType::Default, false, false, "Wood"},
        {"water volume", true, true, GroundType::Default, false, false, "Water"},
        {"water ground", false, false, GroundType::Water, false, false, "Water"},
        {"crouching", false, true, GroundType::Default, true, false, "Sneak"},
        {"forced sneak", false, false, GroundType::Default, false, true, "Sneak"},
        {"sneaking in water", false, false, GroundType::Water, false, true, "SneakWater"},
    };
    auto* input = walker->GetComponent<InputController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is written for each row, so nothing carries over from the row before.
        feet->m_isOverWater = c.overWater;
        feet->m_isOverWood = c.overWood;
        ground->m_groundType = c.ground;
        input->SetIsCrouching(c.crouch);
        feet->ToggleForceSneakMode(c.forceSneak);
        played.clear();
        // No frame runs between rows, so all these steps share one moment. They still play,
        // because the 0.15 s gap holds back clip events and not a foot's own step.
        left->OnFootstep(0.0f);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], Cue(c.cue));
        EXPECT_EQ(feet->State(), c.ground) << "a step checks the ground first";
    }
}

TEST_F(FeetControllerTest, AFootComingDownPlaysTheStepOfTheGroundUnderIt) {
    GameObject* view = GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    view->AddComponent<platform::Camera>();
    view->transform()->SetPosition({0, 20, 0});
    view->transform()->SetEulerAngles({90, 0, 0});
    GameObject::Create("Shadows")->AddComponent<BlobShadowManager>()->m_raycast = true;
    const auto slab = [](const char* name, Vector3 centre, Vector3 size, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(centre);
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
    };
    // The terrain's top lies at height 0. The pond covers x from 6 to 10 and rises to 0.3, so the
    // walker at x = 8 stands in it and at x = -5 on dry ground.
    slab("Terrain", {0, -0.5f, 0}, {40, 1, 40}, PhysicsExt::TERRAIN);
    slab("Pond", {8, 0.15f, 0}, {4, 0.3f, 4}, PhysicsExt::WATER);

    struct Case {
        const char* what;
        float x;
        const char* cue;
    };
    const Case cases[] = {{"dry ground", -5.0f, "Step"}, {"a pond", 8.0f, "Water"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker->transform()->SetPosition({c.x, 0, 0});
        // Half a second at the new place lets the walker settle, and sounds made by the move are
        // cleared afterwards.
        Frames(4, kFrame);
        played.clear();
        left->transform()->SetLocalPosition({0, 0.1f, 0});
        Frames(1, kFrame);
        EXPECT_TRUE(played.empty()) << "a lifted foot";
        left->transform()->SetLocalPosition({0, 0, 0});
        Frames(1, kFrame);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], Cue(c.cue));
    }
}

TEST_F(FeetControllerTest, ClipStepsCloseAfterAFootStepAreDropped) {
    Frames(1, kFrame);
    left->OnFootstep(0.0f);
    ASSERT_EQ(played.size(), 1u);
    Frames(1, kFrame);  // 0.125 s later
    feet->OnAnimationEvent("Footstep");
    EXPECT_EQ(played.size(), 1u) << "within 0.15 s of the foot's step";
    Frames(1, kFrame);
    feet->OnAnimationEvent("Step");
    // The count below covers both events: "Step", now 0.25 s after the foot, adds one and "Jump"
    // adds none.
    feet->OnAnimationEvent("Jump");
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1], Cue("Step")) << "without a survivor a step is never a sneaking one";
}

TEST_F(FeetControllerTest, ShadowsFadeWithTheWaterDepthAndWaterGroundSwitchesTheEffects) {
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(left->m_alpha, 0.8f);
    ground->m_currentDepth = 0.25f;
    Frames(1, kFrame);
    // The depths tested fit a factor falling from 1 at the surface to 0.3 at 0.5 and staying
    // there: 1 - 0.7 * 0.25 / 0.5 = 0.65.
    EXPECT_FLOAT_EQ(left->m_alpha, 0.8f * 0.65f);
    ground->m_currentDepth = 0.6f;
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(left->m_alpha, 0.8f * 0.3f);

    EXPECT_TRUE(Effect("Dust")->isPlaying());
    ground->m_groundType = GroundType::Water;
    // Three frames ran before the ground changed, so seven have passed now, less than a second.
    // Six more make 13 frames, or 1.625 s, which takes in the next check.
    Frames(4, kFrame);
    EXPECT_FALSE(Effect("Ripples")->isPlaying()) << "the ground is checked once a second";
    Frames(6, kFrame);
    EXPECT_EQ(feet->State(), GroundType::Water);
    EXPECT_TRUE(Effect("Ripples")->isPlaying());
    EXPECT_FALSE(Effect("Dust")->isPlaying());
    EXPECT_TRUE(feet->IsDeepWater()) << "deeper than 0.075";
    // Deep water follows the depth on the next frame, without waiting for the ground check, and
    // clears although the ground is still water.
    ground->m_currentDepth = 0.05f;
    Frames(1, kFrame);
    EXPECT_FALSE(feet->IsDeepWater());

    ground->m_stopForceParticles = true;
    // The step checks the ground itself, so the flag takes effect without running a frame.
    left->OnFootstep(0.0f);
    EXPECT_FALSE(Effect("Ripples")->isPlaying()) << "impact effects stay off on this surface";

    feet->ToggleWalkMoveParticles(false);
    EXPECT_FALSE(walker->transform()->Find("Grass")->gameObject()->activeSelf());
}

TEST_F(FeetControllerTest, RainSplashesFollowTheRainDensityAndRecycleClearsTheState) {
    platform::ParticleSystem* rain = Effect("Rain");
    WeatherManager::m_isRaining = true;
    Frames(3, kFrame);  // 0.375 s of the 0.75 s fade-in
    EXPECT_FLOAT_EQ(feet->RainDensity(), 0.5f);
    // Half density gives half the template's base rate: 20 * 0.5 = 10. Wetness rises more slowly,
    // over its own 4 s fade.
    EXPECT_FLOAT_EQ(rain->emission().rateOverTime, 10.0f);
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_FLOAT_EQ(feet->PlayerWetness(), 0.375f / 4.0f);

    WeatherManager::m_isRaining = false;
    // The fade-out starts from 0.5, so half of its full time is enough: 0.5 - 0.75 / 1.5 = 0.
    Frames(6, kFrame);  // 0.75 s of the 1.5 s fade-out
    EXPECT_FLOAT_EQ(feet->RainDensity(), 0.0f);
    EXPECT_FALSE(rain->isPlaying()) << "stopped once the density reaches 0";

    // Both are set first so that the recycle has something to clear.
    feet->m_isOverWater = true;
    feet->ToggleForceSneakMode(true);
    feet->Recycle(true);
    EXPECT_FALSE(feet->IsOverWater());
    EXPECT_FALSE(feet->ForceSneakMode());
    EXPECT_EQ(feet->State(), GroundType::Default);
    // The foot's alpha is read after a frame has run at depth 0, where the factor is 1, so it
    // shows the reset base of 0.75 and no longer the template's 0.8.
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(left->m_alpha, 0.75f) << "the shadow alpha back to 0.75";
}

}  // namespace game
