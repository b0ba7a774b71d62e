#include "flow/StormController.h"

#include <gtest/gtest.h>

#include "flow/LightningFlashEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/render/Shader.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "presentation/WeatherManager.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {
namespace {

// A storm with a fixed 2 s pause and a fixed 3 s duration, its cinematic
// long enough to loop through a whole storm (the loop clips are content).
class StormControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TerrainSkinSO::SetStormControllerOn(true);
        WeatherManager::m_isRaining = false;
        // Inactive while the settings are made: the pause is drawn on waking.
        platform::GameObject* go = platform::GameObject::Create("Storm");
        go->SetActive(false);
        rain = go->AddComponent<platform::AudioSource>();
        director = go->AddComponent<platform::PlayableDirector>();
        director->SetDuration(100.0);
        storm = go->AddComponent<StormController>();
        storm->m_minTimeBetweenStormsInSeconds = 2.0f;
        storm->m_maxTimeBetweenStormsInSeconds = 2.0f;
        storm->m_minDurationStormInSeconds = 3.0f;
        storm->m_maxDurationStormInSeconds = 3.0f;
        go->SetActive(true);
        Frames(1, 0.0f);  // Start rests the cinematic at its beginning
    }
    void TearDown() override {
        TerrainSkinSO::SetStormControllerOn(false);
        WeatherManager::m_isRaining = false;
        EngineTest::TearDown();
    }
    // The cinematic's last frames once the loop is released.
    void PlayCinematicOut() {
        director->SetTime(director->duration() - 0.01);
        Frames(3, 0.1f);
    }

    platform::AudioSource* rain = nullptr;
    platform::PlayableDirector* director = nullptr;
    StormController* storm = nullptr;
};

TEST(StormControllerStatics, RandomSecondsAreWholeSecondsWithinTheRange) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(StormController::RandomNumberOfSeconds(10.9f, 10.0f), 10.0f);
        const float drawn = StormController::RandomNumberOfSeconds(8.0f, 2.0f);
        EXPECT_GE(drawn, 2.0f);
        EXPECT_LE(drawn, 8.0f);
        EXPECT_EQ(drawn, static_cast<float>(static_cast<int>(drawn)));
    }
}

TEST_F(StormControllerTest, AStormStartsAfterThePauseAndStopsAfterItsDurationThenPausesAgain) {
    EXPECT_FALSE(storm->IsRaining());
    EXPECT_FALSE(WeatherManager::m_isRaining);
    Frames(19, 0.1f);  // 1.9 s of 2 s
    EXPECT_FALSE(storm->IsRaining());
    Frames(2, 0.1f);
    ASSERT_TRUE(storm->IsRaining());
    EXPECT_TRUE(WeatherManager::m_isRaining);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_FLOAT_EQ(storm->StormTimer().Duration(), 3.0f);

    Frames(28, 0.1f);
    EXPECT_FALSE(storm->IsStopping());
    Frames(3, 0.1f);
    EXPECT_TRUE(storm->IsStopping());
    EXPECT_TRUE(storm->IsRaining()) << "the cinematic plays out before the rain ends";
    EXPECT_FALSE(storm->JumpToMarker({"Loop"}));

    PlayCinematicOut();
    EXPECT_FALSE(storm->IsRaining());
    EXPECT_FALSE(WeatherManager::m_isRaining);
    EXPECT_FLOAT_EQ(storm->StartStormTimer().Duration(), 2.0f);
}

TEST_F(StormControllerTest, TheRainFadesInOverTheFadeTimeOfEveryStorm) {
    storm->Play();
    EXPECT_FLOAT_EQ(rain->volume(), 0.0f);
    Frames(2, 0.1f);
    EXPECT_NEAR(rain->volume(), 0.5f, 1e-4f);  // 0.2 s of a 0.4 s fade
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(rain->volume(), 1.0f);

    storm->Stop();
    PlayCinematicOut();
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(rain->volume(), 0.0f) << "faded out after the stop";

    storm->Play();
    Frames(12, 0.1f);
    EXPECT_FLOAT_EQ(rain->volume(), 1.0f) << "a later storm fades in too";
}

TEST_F(StormControllerTest, ATerrainSkinWithoutStormsKeepsItDryUntilItAllowsThem) {
    TerrainSkinSO::SetStormControllerOn(false);
    Frames(40, 0.1f);
    EXPECT_FALSE(storm->IsRaining());
    TerrainSkinSO::SetStormControllerOn(true);
    Frames(1, 0.1f);
    EXPECT_TRUE(storm->IsRaining()) << "the run-out pause is checked every frame";
}

TEST_F(StormControllerTest, ASurvivorInTheLakeKeepsTheStormUntilANewDurationAfterLeaving) {
    platform::GameObject* lake = platform::GameObject::Create("Lake");
    auto* trigger = lake->AddComponent<StormTrigger>();
    trigger->SetController(storm);
    platform::GameObject* other = platform::GameObject::Create("Crate");
    auto* crate = other->AddComponent<platform::BoxCollider>();
    platform::GameObject* body = platform::GameObject::Create("Survivor");
    body->AddComponent<Survivor>();
    auto* survivor = body->AddComponent<platform::BoxCollider>();

    trigger->OnTriggerEnter(crate);
    EXPECT_FALSE(storm->InLakeMode());
    trigger->OnTriggerEnter(survivor);
    EXPECT_TRUE(storm->InLakeMode());
    EXPECT_TRUE(storm->IsRaining()) << "starts at once when dry";

    Frames(60, 0.1f);
    EXPECT_FALSE(storm->IsStopping()) << "no timer runs in the lake";
    director->Stop();  // the cinematic ended: it starts again
    Frames(1, 0.1f);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_TRUE(storm->IsRaining());

    trigger->OnTriggerExit(survivor);
    EXPECT_FALSE(storm->InLakeMode());
    EXPECT_FLOAT_EQ(storm->StormTimer().Elapsed(), 0.0f);
    Frames(29, 0.1f);
    EXPECT_FALSE(storm->IsStopping());
    Frames(2, 0.1f);
    EXPECT_TRUE(storm->IsStopping());
}

TEST_F(StormControllerTest, MarkersJumpBackOnlyWhileTheirConditionHolds) {
    storm->Play();
    EXPECT_TRUE(storm->JumpToMarker({"Loop"}));
    EXPECT_EQ(storm->JumpToMarker({"Thunder Loop"}), !storm->Thunder());
    storm->ChangeThunder();
    EXPECT_EQ(storm->JumpToMarker({"Thunder Loop"}), !storm->Thunder());

    platform::LogCapture log;
    EXPECT_FALSE(storm->JumpToMarker({"Flash"}));
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "Unrecognized jump to marker: Flash"));
}

TEST_F(StormControllerTest, TheThunderFlagTogglesEveryThreeSeconds) {
    const bool first = storm->Thunder();
    Frames(29, 0.1f);
    EXPECT_EQ(storm->Thunder(), first);
    Frames(2, 0.1f);
    EXPECT_NE(storm->Thunder(), first);
}

using LightningFlashEffectTest = platform::testkit::EngineTest;

TEST_F(LightningFlashEffectTest, TheFlashAboveHalfWritesTheGainedExcessIntoTheFirstComponent) {
    struct Case {
        float flash;
        float expected;
    };
    const Case cases[] = {{0.5f, 0.0f}, {0.2f, 0.0f}, {0.6f, 1.5f}, {1.0f, 7.5f}};
    auto* effect = platform::GameObject::Create("Flash")->AddComponent<LightningFlashEffect>();
    for (const Case& c : cases) {
        platform::Shader::SetGlobalVector(LightningFlashEffect::STORM_DATA(),
                                          platform::Vector4(9.0f, 2.0f, 3.0f, 4.0f));
        effect->m_flash = c.flash;
        effect->SetFlash(0.0f);
        const platform::Vector4 data =
            platform::Shader::GetGlobalVector(LightningFlashEffect::STORM_DATA());
        EXPECT_NEAR(data.x, c.expected, 1e-5f) << c.flash;
        EXPECT_EQ(data.y, 2.0f);
        EXPECT_EQ(data.z, 3.0f);
        EXPECT_EQ(data.w, 4.0f);
    }
    platform::Shader::ResetGlobals();
}

}  // namespace
}  // namespace game
