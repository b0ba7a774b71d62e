/*
 * Runs the particle components, the explosion and the blood decals in a simulated engine and
 * checks them against time. Most tests build their objects in code, step frames of fixed length
 * and look at the state just before and just after a deadline. Culling is evaluated by hand, and
 * the burst tests call the near-zone handlers directly instead of moving anything. The decal
 * fixture also points the global data path at its own folder and has to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/grid/GridEntity.h"
#include "core/pools/Prefabs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Application.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticle.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "presentation/effects/ParticleEffects.h"
#include "presentation/effects/SimpleExplosion.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::ParticleSystem;
using platform::Vector3;

// The length of every simulated frame here, 50 to the second. Deadlines are met on whole frames,
// so the checks leave at least a frame of room.
constexpr float kParticleFrame = 0.02f;

// Adding 0.5 rounds to the nearest frame. A float division that should give 145 may come out
// slightly below it, and the plain cast would then run 144.
void ParticleSeconds(float seconds) {
    platform::Engine::RunFrames(static_cast<int>(seconds / kParticleFrame + 0.5f), kParticleFrame);
}

// A looping effect that waits to be played.
ParticleSystem* MakeEffect(GameObject* go) {
    // Inactive while it is set up, so that playOnAwake is already off when the system wakes. The
    // object is active on return, and components added afterwards wake straight away.
    go->SetActive(false);
    auto* system = go->AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    go->SetActive(true);
    return system;
}

class ParticleEffectsTest : public platform::testkit::EngineTest {};

TEST_F(ParticleEffectsTest, ASentinelRemovesItsEffectAtTheFirstCheckAfterItDied) {
    GameObject* go = GameObject::Create("Smoke");
    // The Ref turns false once the object is destroyed, which the raw pointer cannot show.
    platform::Ref<GameObject> ref = go;
    ParticleSystem* smoke = MakeEffect(go);
    // Emission ends at 2 s and the last particle lives 0.5 s more, so the effect dies at 2.5 s,
    // between the sentinel's checks at 2 and 3 s.
    smoke->main().loop = false;
    smoke->main().duration = 2.0f;
    smoke->main().startLifetime = 0.5f;
    smoke->Play();
    go->AddComponent<ParticleDestroySentinel>();
    ParticleSeconds(2.9f);
    ASSERT_TRUE(ref) << "dead after 2.5 s, but the next check is at 3 s";
    ParticleSeconds(0.2f);
    EXPECT_FALSE(ref);

    GameObject* other = GameObject::Create("Sparks");
    platform::Ref<GameObject> otherRef = other;
    ParticleSystem* sparks = MakeEffect(other);
    // Dead after about 0.1 + 0.1 = 0.2 s. The checks at 0.1 and 0.3 s lie on either side, and both
    // come well before a sentinel's first check at 1 s.
    sparks->main().loop = false;
    sparks->main().duration = 0.1f;
    sparks->main().startLifetime = 0.1f;
    sparks->Play();
    other->AddComponent<AutoDestroyParticleSystem>();
    ParticleSeconds(0.1f);
    EXPECT_TRUE(otherRef);
    ParticleSeconds(0.2f);
    EXPECT_FALSE(otherRef) << "the auto-destroy checks every frame";
}

TEST_F(ParticleEffectsTest, AScenarioEffectFreezesAfterItsTimeAndCountsAgainWhenEnabled) {
    GameObject* go = GameObject::Create("Mist");
    ParticleSystem* mist = MakeEffect(go);
    mist->Play();
    auto* pauser = go->AddComponent<ScenarioParticlePauser>();
    // The default time to pause is 1 s, so 0.9 s falls short of it and 1.1 s is past it.
    ParticleSeconds(0.9f);
    EXPECT_FALSE(mist->isPaused());
    ParticleSeconds(0.2f);
    EXPECT_TRUE(mist->isPaused());
    EXPECT_FALSE(pauser->enabled());

    // The pauser disabled itself when it paused, so both the effect and the pauser have to be
    // started again. Had the old sum of just over 1 s been kept, the effect would freeze in the
    // next frame instead of after another second.
    mist->Play();
    pauser->SetEnabled(true);
    ParticleSeconds(0.9f);
    EXPECT_FALSE(mist->isPaused()) << "the count starts afresh";
    ParticleSeconds(0.2f);
    EXPECT_TRUE(mist->isPaused());
}

TEST_F(ParticleEffectsTest, ALevelUpShakeFiresAfterItsDelayAndAReplayRestartsIt) {
    GameObject* go = GameObject::Create("Level Up");
    ParticleSystem* glow = MakeEffect(go);
    auto* shake = go->AddComponent<ParticleShakeCamera>();
    // ShakeApplied is what the test watches; Update sets it whether or not a shake controller
    // exists.
    shake->Play(Vector3(1, 0, 2), Vector3::up(), CameraImpulseType::Explosion, 1.0f);
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_FALSE(shake->ShakeApplied());
    platform::Engine::RunFrames(1, kParticleFrame);
    EXPECT_TRUE(shake->ShakeApplied()) << "no delay: the first frame";

    shake->SetDelay(0.5f);
    shake->Play(Vector3(1, 0, 2), Vector3::up(), CameraImpulseType::Explosion, 1.0f);
    // The first play would have shaken at about 0.5 s. Played again at 0.3 s, the effect is
    // checked at 0.7 s in all, which is only 0.4 s into the new delay.
    ParticleSeconds(0.3f);
    shake->Play(Vector3(1, 0, 2), Vector3::up(), CameraImpulseType::Explosion, 1.0f);
    ParticleSeconds(0.4f);
    EXPECT_FALSE(shake->ShakeApplied()) << "the replay restarted the delay";
    // Brings the new delay to 0.54 s. The extra frames are needed because Update tests the timer
    // before it adds the frame's time.
    ParticleSeconds(0.14f);
    EXPECT_TRUE(shake->ShakeApplied());
    shake->Recycle(false);
    EXPECT_FALSE(shake->ShakeApplied());
}

TEST_F(ParticleEffectsTest, AnInterfaceEffectScalesWithTheHeightOfItsRectangleWhenMade) {
    // In the last case there are no particles to measure, so its scale of 0 is not compared.
    const struct {
        const char* name;
        bool withBase;
        bool withParticles;
        float scale;  // the particles' scale once made; authored 1.5
        bool error;
    } cases[] = {
        {"a 200-high rectangle over a base of 100", true, true, 3.0f, false},
        {"no rectangle", false, true, 1.5f, false},
        {"no interface particles", true, false, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = GameObject::Create("Panel");
        auto* rect = panel->AddComponent<platform::RectTransform>();
        // Only the height of 200 matters to the result; the width is there to differ from it.
        rect->SetSizeDelta(platform::Vector2(300.0f, 200.0f));
        GameObject* go = GameObject::Create("Sparkles");
        go->transform()->SetParent(panel->transform());
        // AutoScaleParticleUI does its work once, in Awake. The object stays inactive until the
        // authored scale and the base are set, and activating it below runs the scaling.
        go->SetActive(false);
        platform::UIParticle* particles =
            c.withParticles ? go->AddComponent<platform::UIParticle>() : nullptr;
        if (particles != nullptr)
            particles->SetScale(1.5f);
        go->AddComponent<AutoScaleParticleUI>()->SetBase(c.withBase ? rect : nullptr, 100.0f);
        // Capturing starts before the activation because the error is logged while the object
        // wakes.
        platform::LogCapture log;
        go->SetActive(true);
        EXPECT_EQ(log.Contains(platform::LogType::Error, "requires a UIParticle component"),
                  c.error);
        if (particles != nullptr) {
            // With the rectangle: 200 * 1.5 / 100 = 3. Without it the authored 1.5 is left as it
            // was.
            EXPECT_FLOAT_EQ(particles->scale(), c.scale);
        }
        // The effect is a child of the panel and goes with it, so each case starts with fresh
        // objects.
        GameObject::DestroyImmediate(panel);
    }
}

TEST_F(ParticleEffectsTest, ACulledEffectPausesAndHidesWhileTheMainCameraLooksAway) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The culling component asks for the main camera when it is first enabled, so the tagged
    // camera has to exist before that component is added.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    GameObject* go = GameObject::Create("Fountain");
    // Ten units along z, straight ahead of a camera that stands unturned at the origin.
    go->transform()->SetPosition({0, 0, 10});
    ParticleSystem* water = MakeEffect(go);
    auto* drops = go->AddComponent<platform::Renderer>();
    water->Play();
    auto* culling = go->AddComponent<CustomParticleCulling>();
    EXPECT_TRUE(culling->IsVisible()) << "visible when enabled";

    platform::CullingGroup::EvaluateAll();
    EXPECT_TRUE(water->isPlaying()) << "in view: nothing changes";
    // A half turn about the vertical axis puts the sphere behind the camera.
    camera->transform()->SetRotation(platform::Quaternion::Euler(0, 180, 0));
    platform::CullingGroup::EvaluateAll();
    EXPECT_FALSE(culling->IsVisible());
    EXPECT_TRUE(water->isPaused());
    EXPECT_FALSE(drops->enabled());
    // The sphere stays where the effect was set up.
    go->transform()->SetPosition({0, 0, -10});
    // The effect itself now stands in front of the turned camera. If the sphere had moved with it,
    // this evaluation would start it playing again.
    platform::CullingGroup::EvaluateAll();
    EXPECT_TRUE(water->isPaused());
    camera->transform()->SetRotation(platform::Quaternion::identity());
    // The camera faces the place where the effect was set up, so it resumes although the object
    // has moved to the other side.
    platform::CullingGroup::EvaluateAll();
    EXPECT_TRUE(water->isPlaying());
    EXPECT_TRUE(drops->enabled());
}

TEST_F(ParticleEffectsTest, AnExplosionGrowsFromTwoToEightWhileItsTintFadesThenHides) {
    GameObject* go = GameObject::Create("Explosion");
    // The tint and the renderer list have to be in place before the explosion is enabled for the
    // first time.
    go->SetActive(false);
    auto* sphere = go->AddComponent<platform::Renderer>();
    sphere->sharedMaterial().SetColor(SimpleExplosion::TINT, Color(1, 0.5f, 0, 0.8f));
    auto* explosion = go->AddComponent<SimpleExplosion>();
    explosion->SetRenderers({sphere});
    go->SetActive(true);
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero()) << "hidden until the first frame";
    struct Step {
        float seconds;  // after the previous step
        float radius;
        float alpha;
    };
    // The default intensity eases from 1 to 0 (about half at the middle).
    const Step steps[] = {
        {0.02f, 2.24f, 0.8f * 0.9953f}, {0.24f, 5.12f, 0.8f * 0.47f}, {0.22f, 7.76f, 0.0f}};
    // The steps add up to 0.02, 0.26 and 0.48 s. The expected sizes follow a straight line from 2
    // to 8 over 0.5 s: at 0.26 s, 2 + 6 * 0.52 = 5.12. The alpha is the authored 0.8 times the
    // remaining intensity.
    for (const Step& step : steps) {
        ParticleSeconds(step.seconds);
        EXPECT_NEAR(go->transform()->localScale().x, step.radius, 0.05f) << step.seconds;
        EXPECT_NEAR(sphere->material().GetColor(SimpleExplosion::TINT).a, step.alpha, 0.02f)
            << step.seconds;
        EXPECT_TRUE(sphere->enabled());
    }
    // Takes the total to 0.52 s, just past the end, where the size is exactly 8.
    ParticleSeconds(0.04f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 8.0f);
    EXPECT_FALSE(sphere->enabled()) << "over: its renderers hide";
    EXPECT_FLOAT_EQ(sphere->material().GetColor(SimpleExplosion::TINT).a, 0.8f)
        << "with their tint restored";

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(sphere->enabled()) << "enabling plays it again";
    ParticleSeconds(0.02f);
    EXPECT_NEAR(go->transform()->localScale().x, 2.24f, 0.05f);
}

// Gives each decal test a ground to hit, a generator and one splat template read from a file
// written for the test.
class DecalTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data path is global, so the old one is kept for TearDown; later tests would
        // otherwise go on using this fixture's folder.
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        // Written before Prefabs::Get asks for the template by name below.
        WriteFile("templates/Blood Splat.json", R"({ "name": "Blood Splat" })");
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGround);
        ground->AddComponent<platform::BoxCollider>()->SetSize({100, 1, 100});
        // The box is 1 high and centred at -0.5, which puts its upper face at y = 0, the height
        // the decal checks count from.
        ground->transform()->SetPosition({0, -0.5f, 0});
        m_decals = GameObject::Create("Decals")->AddComponent<DynamicDecalGenerator>();
        // The mask holds one bit per layer, so layer 9 is passed as 1 << 9 = 512.
        m_decals->SetLayerMask(1 << kGround);
        m_decals->SetBloodSplats({Prefabs::Get("Blood Splat")});
        platform::Engine::RunFrames(1, kParticleFrame);
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        EngineTest::TearDown();
    }
    static constexpr int kGround = 9;
    std::filesystem::path m_previousDataPath;
    DynamicDecalGenerator* m_decals = nullptr;
};

TEST_F(DecalTest, AHeadOnShotLeavesARoundDecalAndAGrazingOneAStretchedDecal) {
    EXPECT_EQ(DynamicDecalGenerator::Instance(), m_decals);
    struct Case {
        const char* what;
        Vector3 direction;
        Vector3 scale;
    };
    // The directions are not of unit length. From y = 1 the shallow one drops 0.1 for each unit
    // along x and lands about 10 units away, inside both the 50 allowed and the ground's half
    // width of 50.
    const Case cases[] = {
        {"straight down", {0, -1, 0}, {1, 1, 1}},
        {"a shallow angle", {1, -0.1f, 0}, {4, 0.6f, 1}},
        {"45 degrees", {1, -1, 0}, {3.05f, 0.663f, 1}},
    };
    for (const Case& c : cases) {
        GameObject* decal = m_decals->Project({0, 1, 0}, c.direction, 50.0f);
        ASSERT_NE(decal, nullptr) << c.what;
        EXPECT_EQ(decal->name(), "Dynamic Decal");
        const Vector3 scale = decal->transform()->localScale();
        EXPECT_NEAR(scale.x, c.scale.x, 0.01f) << c.what;
        EXPECT_NEAR(scale.y, c.scale.y, 0.01f) << c.what;
        EXPECT_NEAR(decal->transform()->position().y, 0.01f, 1e-3f) << "just above the ground";
        // The single child is the splat; it has to be active to be seen.
        ASSERT_EQ(decal->transform()->childCount(), 1) << c.what;
        EXPECT_TRUE(decal->transform()->GetChild(0)->gameObject()->activeSelf());
    }
}

// Takes away one condition at a time and expects null each time. The child count at the end shows
// that no half-made decal was left under the generator.
TEST_F(DecalTest, NothingIsMadeWithoutAHitOrATemplate) {
    const int before = m_decals->transform()->childCount();
    EXPECT_EQ(m_decals->Project({0, 1, 0}, {0, 1, 0}, 50.0f), nullptr) << "shot at the sky";
    // The ground is 1 unit below the start, out of reach of a shot of 0.5.
    EXPECT_EQ(m_decals->Project({0, 1, 0}, {0, -1, 0}, 0.5f), nullptr) << "too short";
    m_decals->SetLayerMask(1 << 3);
    EXPECT_EQ(m_decals->Project({0, 1, 0}, {0, -1, 0}, 50.0f), nullptr) << "other layers";
    // The ground can be hit again, so the empty template list is the only reason left for the null
    // that follows.
    m_decals->SetLayerMask(1 << kGround);
    m_decals->SetBloodSplats({});
    EXPECT_EQ(m_decals->Project({0, 1, 0}, {0, -1, 0}, 50.0f), nullptr) << "no template";
    EXPECT_EQ(m_decals->transform()->childCount(), before);
}

// Bursts near the local survivor only.
class BurstTest : public testing::SurvivorPlayTest {};

TEST_F(BurstTest, BurstsComeOnlyNearTheLocalPlayerAndLeavingStopsThem) {
    Play();
    // A failed ASSERT inside Play returns only from Play, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    // A fixed seed makes the drawn waits and lengths the same on each run.
    platform::Random::InitState(5);
    GridEntity* owner = survivor->GetComponent<GridEntity>();
    // The zone handlers take a grid entity and look for a Survivor on the same object, so one
    // added here serves as well as one already there.
    if (owner == nullptr)
        owner = survivor->gameObject()->AddComponent<GridEntity>();
    GameObject* stranger = GameObject::Create("Stranger");
    GridEntity* other = stranger->AddComponent<GridEntity>();

    GameObject* go = GameObject::Create("Steam Vent");
    ParticleSystem* steam = MakeEffect(go);
    auto* burst = go->AddComponent<BurstParticlesAndSound>();
    burst->SetParts(steam, nullptr, nullptr);
    // Six seconds is longer than the longest wait of 5 s, so a burst that was going to come would
    // have come.
    ParticleSeconds(6.0f);
    EXPECT_FALSE(steam->isPlaying()) << "far from the player: never";
    burst->OnEnterNearZone(other);
    ParticleSeconds(6.0f);
    EXPECT_FALSE(burst->IsNear()) << "only the local player counts";

    // Even rounds leave during the burst and odd rounds let it run out, so both ways of stopping
    // are followed by another entry.
    for (int round = 0; round < 5; ++round) {
        const float entered = platform::Time::time();
        burst->OnEnterNearZone(owner);
        EXPECT_GE(burst->NextBurst() - entered, 1.0f);
        EXPECT_LE(burst->NextBurst() - entered, 5.0f);
        int frames = 0;
        // Gives up after 400 frames, or 8 s, well past the longest wait, so a burst that does not
        // come fails the test instead of hanging it.
        while (!steam->isPlaying() && frames++ < 400)
            platform::Engine::RunFrames(1, kParticleFrame);
        ASSERT_TRUE(steam->isPlaying());
        const float started = platform::Time::time();
        // A burst starts on a frame and not at the drawn moment itself, hence the allowance of one
        // frame either way.
        EXPECT_GE(started - entered, 1.0f - kParticleFrame);
        EXPECT_LE(started - entered, 5.0f + kParticleFrame);
        // The end is drawn in the frame the burst starts, from the same clock reading, so only
        // float rounding is allowed for.
        EXPECT_GE(burst->StopAt() - started, 0.5f - 1e-4f);
        EXPECT_LE(burst->StopAt() - started, 1.0f + 1e-4f);
        if (round % 2 == 0) {
            // Left within the burst: it stops at once.
            burst->OnExitNearZone(owner);
            EXPECT_FALSE(steam->isPlaying());
            EXPECT_FALSE(burst->IsPlaying());
        } else {
            // One frame more than the longest burst. A second burst cannot have begun either: the
            // shortest one ends at 0.5 s and the next is at least 1 s after that.
            ParticleSeconds(1.02f);
            EXPECT_FALSE(burst->IsPlaying()) << "a burst lasts at most a second";
            burst->OnExitNearZone(owner);
        }
        ParticleSeconds(6.0f);
        EXPECT_FALSE(burst->IsPlaying()) << "away: no more bursts";
    }
}

TEST_F(BurstTest, ALoopingBurstSoundEndsWithTheBurstAndAOneShotIsLeftToFinish) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    GridEntity* owner = survivor->GetComponent<GridEntity>();
    if (owner == nullptr)
        owner = survivor->gameObject()->AddComponent<GridEntity>();
    SoundManager* sounds = SoundManager::Instance();
    if (sounds == nullptr)
        sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "one-shot");
        // The cue and the clip last 5 s, so a one-shot cannot have finished by itself when it is
        // checked.
        game::testing::PlayableCueSO cue(5.0f);
        ASSERT_TRUE(cue.Configure({{"m_loop", loop}}));
        const platform::AudioClip hiss(5.0f);
        GameObject* go = GameObject::Create("Steam Vent");
        ParticleSystem* steam = MakeEffect(go);
        auto* extra = go->AddComponent<platform::AudioSource>();
        extra->SetClip(&hiss);
        extra->SetLoop(loop);
        auto* burst = go->AddComponent<BurstParticlesAndSound>();
        burst->SetParts(steam, &cue, extra);
        burst->OnEnterNearZone(owner);
        // Started directly, without the random wait. No frame runs before Stop, so Update has no
        // part in the result.
        burst->Play();
        const platform::AudioSource* played = nullptr;
        // The cue is played through a source from the sound manager's pool, which is recognised by
        // its clip.
        for (const platform::Ref<platform::AudioSource>& pooled : sounds->GeneralPool().GetPool())
            if (pooled.Get() != nullptr && pooled->isPlaying() && pooled->clip() == &cue.Clip())
                played = pooled.Get();
        ASSERT_NE(played, nullptr) << "the burst plays its cue";
        EXPECT_TRUE(extra->isPlaying());
        burst->Stop();
        // One line covers both cases: the looping sound must have ended and the one-shot must
        // still be heard.
        EXPECT_EQ(played->isPlaying(), !loop);
        EXPECT_EQ(extra->isPlaying(), !loop);
        burst->OnExitNearZone(owner);
        // Destroyed before the cue and the clip go out of scope, because the burst and its extra
        // source were given pointers to them.
        GameObject::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace game
