/*
 * Runs the whole benchmark in simulated frames and checks its render scale, stored mean, loading
 * steps, fades and scene change. Make builds a benchmark with its image, and RunToEnd steps frames
 * until the static finished flag is set. Because that flag outlives the benchmark, a test that
 * runs a second one calls Engine::Reset first.
 */
#include "presentation/Benchmark.h"

#include <gtest/gtest.h>

#include "flow/LoadingScreen.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/FramePacing.h"
#include "platform/ui/Screen.h"

namespace game {
namespace {

using platform::PlayerPrefs;

// The benchmark scene: the benchmark with its test image, preferences in the
// test's folder and a scene to follow.
class BenchmarkTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::ResetForTests();
        LoadingScreen::ResetOnInit();
        WriteFile("scenes/Next.json", R"({ "objects": [ { "name": "Ground" } ] })");
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::ResetForTests();
    }
    Benchmark* Make() {
        platform::GameObject* object = platform::GameObject::Create("Benchmark");
        // Kept inactive until the renderer is set, so that the benchmark does not start without
        // its image.
        object->SetActive(false);
        auto* benchmark = object->AddComponent<Benchmark>();
        image = platform::GameObject::Create("Image")->AddComponent<platform::MeshRenderer>();
        benchmark->SetRenderer(image);
        object->SetActive(true);
        return benchmark;
    }
    // Runs frames of `dt` until the benchmark ended, at most a minute.
    static bool RunToEnd(float dt) {
        // The limit is counted in frames: 60 s at 0.02 s each is about 3000, after which the
        // result is false.
        return platform::Engine::RunUntil([] { return Benchmark::Benchmarked(); },
                                          static_cast<int>(60.0f / dt), dt);
    }
    platform::MeshRenderer* image = nullptr;
};

TEST_F(BenchmarkTest, TheImageRendersAtAFixedLowScaleOfA1080RowScreenAndDropsToATenthAfter) {
    // The last row would give 1080 / 200 * 0.3 = 1.62 and shows the upper clamp; 324 rows reach 1
    // just so.
    const std::pair<int, float> table[] = {{2160, 0.15f}, {1080, 0.3f}, {324, 1.0f}, {200, 1.0f}};
    for (const auto& [height, scale] : table) {
        platform::Screen::SetResolution(height * 2, height);
        Benchmark* benchmark = Make();
        // Read without a frame in between, so the scale has to be set as soon as the object
        // becomes active.
        EXPECT_NEAR(benchmark->RenderScale(), scale, 1e-5f) << height;
        platform::GameObject::Destroy(benchmark->gameObject());
        Frames(1);
    }
    EXPECT_EQ(platform::FramePacing::targetFrameRate(), 60);
    EXPECT_EQ(platform::FramePacing::vSyncCount(), 0);
    // The screen still has 200 rows, so this benchmark starts at scale 1 and the 0.1 below can
    // only come from the drop after measuring.
    Benchmark* benchmark = Make();
    ASSERT_TRUE(RunToEnd(0.02f));
    EXPECT_FLOAT_EQ(benchmark->RenderScale(), 0.1f);
}

TEST_F(BenchmarkTest, TheMeanOfThreeQuartersOfASecondIsStoredWithFastFramesCountedAt60Point5) {
    // Frames of 0.01 s would be 100 per second and count as 60.5; the other two lengths stay under
    // the limit and give their true rate.
    const std::pair<float, float> table[] = {{1.0f / 30.0f, 30.0f}, {0.01f, 60.5f}, {0.05f, 20.0f}};
    int attempts = 0;
    for (const auto& [dt, mean] : table) {
        // Clears the finished flag; otherwise RunToEnd would return at once from the second row
        // on.
        platform::Engine::Reset();
        PlayerPrefs::ResetForTests();
        LoadingScreen::ResetOnInit();
        Benchmark* benchmark = Make();
        ASSERT_TRUE(RunToEnd(dt)) << dt;
        EXPECT_NEAR(benchmark->MeanFps(), mean, 0.01f) << dt;
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Benchmark::BENCHMARK), benchmark->MeanFps());
        EXPECT_EQ(PlayerPrefs::GetInt(Benchmark::BENCHMARK_ATTEMPTS), ++attempts)
            << "counted on in the stored file";
        EXPECT_EQ(LoadingScreen::LoadingCurrentStep(), Benchmark::LOADING_STEPS);
        EXPECT_EQ(LoadingScreen::LoadingMaxStep(), Benchmark::LOADING_STEPS);
    }
}

TEST_F(BenchmarkTest, TheImageFadesInAndOutAndTheSceneToFollowIsLoaded) {
    Benchmark* benchmark = Make();
    Frames(2);
    EXPECT_EQ(image->material().GetColor("_Color"), platform::Color(0.0f, 0.0f, 0.0f, 1.0f))
        << "dark for three frames";
    // The fade grows by 2 * 0.02 = 0.04 a frame, so about 25 frames reach full brightness, well
    // within the 100 allowed.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return benchmark->Fade() >= 1.0f; }, 100, 0.02f));
    // Measuring leaves the colour alone, so the image is still at full brightness here.
    EXPECT_FLOAT_EQ(image->material().GetColor("_Color").g, 1.0f);
    ASSERT_TRUE(RunToEnd(0.02f));
    EXPECT_EQ(image->material().GetColor("_Color"), platform::Color(0.0f, 0.0f, 0.0f, 1.0f));
    Frames(3);
    EXPECT_NE(platform::SceneManager::GetActiveScene().name(), "Next") << "none to load: stays";

    platform::Engine::Reset();
    EXPECT_FALSE(Benchmark::Benchmarked());
    // Has to follow the reset, which empties the scene name.
    Benchmark::SetSceneToLoad("Next");
    Make();
    ASSERT_TRUE(RunToEnd(0.02f));
    Frames(3);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Next");
    platform::Engine::Reset();
    EXPECT_TRUE(Benchmark::SceneToLoad().empty());
}

}  // namespace
}  // namespace game
