/*
 * Checks visual effects driven by weather, time and visibility, by running short fixed frames and
 * reading back what a component wrote to its renderer, transform or material. The tests put
 * authored values into the shared material and expect the animated ones in the renderer's own. The
 * rain flag and the time scale are static and outlive a scene's objects, so the fixture or the
 * test puts them back. Visibility is settled by hand with a culling pass, which has to come before
 * the check that relies on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Visibility.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/RenderNotifier.h"
#include "presentation/WeatherManager.h"
#include "presentation/effects/AmbientMotion.h"
#include "presentation/effects/CloudFlipbookFX.h"
#include "presentation/effects/FadeFX.h"
#include "presentation/effects/RainSheet.h"
#include "presentation/effects/SinkableObject.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Renderer;
using platform::Vector3;
using platform::Vector4;

constexpr float kAmbientFrame = 0.02f;

class AmbientAnimationTest : public platform::testkit::EngineTest {
protected:
    // The rain flag is static, so a test that left it on would start the next one in the rain.
    void TearDown() override {
        WeatherManager::SetIsRaining(false);
        EngineTest::TearDown();
    }
    static void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame count: 0.5 s is 25 frames, even if the
        // division comes out a hair below 25.
        Frames(static_cast<int>(seconds / kAmbientFrame + 0.5f), kAmbientFrame);
    }
    // A main camera at the origin looking along +z.
    static platform::Camera* MakeMainCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        return go->AddComponent<platform::Camera>();
    }
    // A rain sheet of one renderer, `distance` in front of the player.
    RainSheet* MakeRain(float distance, bool alwaysOn = false) {
        MakeMainCamera();
        GameObject* player = GameObject::Create("Player");
        player->SetTag("Player");
        GameObject* go = GameObject::Create("Rain");
        go->transform()->SetPosition({0, 0, distance});
        m_sheet = go->AddComponent<Renderer>();
        // Tint and soft factor are set before the rain component exists, so it can take them as
        // the base that its factors multiply: a factor of 0.5 turns the alpha of 0.8 into 0.4.
        m_sheet->sharedMaterial().SetColor(RainSheet::TINT, Color(0.5f, 0.6f, 0.7f, 0.8f));
        m_sheet->sharedMaterial().SetFloat(RainSheet::SOFT_FACTOR, 2.0f);
        auto* rain = go->AddComponent<RainSheet>();
        rain->SetRenderers({m_sheet});
        rain->SetAlwaysOn(alwaysOn);
        return rain;
    }
    float SheetAlpha() const { return m_sheet->material().GetColor(RainSheet::TINT).a; }

    Renderer* m_sheet = nullptr;
};

TEST_F(AmbientAnimationTest, RainFadesInWithTheStormAndOutTwoAndAHalfTimesSlower) {
    RainSheet* rain = MakeRain(1.0f);
    Frames(1, kAmbientFrame);
    EXPECT_FALSE(m_sheet->enabled()) << "dry: the sheets switch off";

    WeatherManager::SetIsRaining(true);
    Seconds(0.5f);
    EXPECT_TRUE(m_sheet->enabled());
    EXPECT_NEAR(rain->AlphaFac(), 0.5f, 0.03f);
    EXPECT_NEAR(SheetAlpha(), 0.8f * rain->AlphaFac(), 1e-5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(rain->AlphaFac(), 1.0f) << "full after one second";

    WeatherManager::SetIsRaining(false);
    // Fading out takes 2.5 s, so 1.25 s leaves 1 - 1.25 / 2.5 = 0.5, and 1.3 s more passes the end
    // at 2.55 s.
    Seconds(1.25f);
    EXPECT_NEAR(rain->AlphaFac(), 0.5f, 0.03f) << "half way out after 1.25 s";
    EXPECT_TRUE(m_sheet->enabled());
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(rain->AlphaFac(), 0.0f);
    EXPECT_FALSE(m_sheet->enabled()) << "faded out: the renderers switch off";
}

TEST_F(AmbientAnimationTest, AlwaysOnRainIgnoresTheWeather) {
    RainSheet* rain = MakeRain(1.0f, true);
    Seconds(3.0f);
    EXPECT_TRUE(m_sheet->enabled());
    EXPECT_FLOAT_EQ(rain->AlphaFac(), 1.0f);
}

TEST_F(AmbientAnimationTest, RainSoftensWithTheDistanceToThePlayer) {
    struct Case {
        float distance;
        float soft;  // times the authored soft factor
    };
    // The factor is 1 up to a distance of 1.57 and 0.25 from 10.57 on. 6.07 is half way between,
    // so 1 - 0.75 * 0.5 = 0.625.
    const Case cases[] = {
        {0.5f, 1.0f}, {1.57f, 1.0f}, {6.07f, 0.625f}, {10.57f, 0.25f}, {30.0f, 0.25f}};
    for (const Case& c : cases) {
        MakeRain(c.distance, true);
        Frames(2, kAmbientFrame);
        EXPECT_NEAR(m_sheet->material().GetFloat(RainSheet::SOFT_FACTOR), 2.0f * c.soft, 1e-4f)
            << "at " << c.distance;
    }
}

TEST_F(AmbientAnimationTest, AFlipBookShowsTheFrameOfItsPhaseAndBlendsToTheNext) {
    struct Case {
        float phase;
        Vector4 st;    // scale and offset of the frame shown
        Vector4 data;  // step to the next frame, blend weight
    };
    const float third = 1.0f / 3.0f;
    // The grid has 5 columns and 3 rows, so the phase times 15 is the position in frames. Phase
    // 0.5 gives 7.5: frame 7 is column 2 of row 1, with offset (0.4, 1/3), half blended into frame
    // 8 one column on.
    const Case cases[] = {
        {0.0f, {0.2f, third, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f, 0.0f}},
        {0.5f, {0.2f, third, 0.4f, third}, {0.2f, 0.0f, 0.5f, 0.0f}},
        // The last frame (col 4, row 2) blends back to the first.
        {14.5f / 15.0f, {0.2f, third, 0.8f, 2 * third}, {-0.8f, -2 * third, 0.5f, 0.0f}},
        // The fifth frame of a row steps to the next row.
        {4.5f / 15.0f, {0.2f, third, 0.8f, 0.0f}, {-0.8f, third, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Clouds");
        auto* renderer = go->AddComponent<Renderer>();
        auto* clouds = go->AddComponent<CloudFlipbookFX>();
        clouds->SetSpeed(0.0f);
        clouds->SetPhase(c.phase);
        Frames(1, kAmbientFrame);
        const Vector4 st = renderer->material().GetVector(CloudFlipbookFX::TEX2_ST);
        const Vector4 data = renderer->material().GetVector(CloudFlipbookFX::DATA_VECTOR);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(st[i], c.st[i], 1e-4f) << "phase " << c.phase << " st " << i;
            EXPECT_NEAR(data[i], c.data[i], 1e-3f) << "phase " << c.phase << " data " << i;
        }
    }

    // At speed 1 the whole grid plays once a second.
    GameObject* go = GameObject::Create("Clouds");
    auto* renderer = go->AddComponent<Renderer>();
    go->AddComponent<CloudFlipbookFX>();
    // Half a second is position 7.5 again. Frame 7 spans about 0.467 to 0.533 s, so a timer one
    // step off still shows the same offset.
    Seconds(0.5f);
    EXPECT_NEAR(renderer->material().GetVector(CloudFlipbookFX::TEX2_ST).z, 0.4f, 1e-4f);
    EXPECT_NEAR(renderer->material().GetVector(CloudFlipbookFX::TEX2_ST).w, third, 1e-4f);
}

TEST_F(AmbientAnimationTest, ASunkObjectReachesItsDepthAndItsMaterialLearnsHowDeep) {
    GameObject* go = GameObject::Create("Crate");
    auto* renderer = go->AddComponent<Renderer>();
    auto* sink = go->AddComponent<SinkableObject>();
    Frames(1, kAmbientFrame);
    EXPECT_EQ(renderer->material().GetColor(SinkableObject::TINT), sink->Tint())
        << "the ground tint is applied at start";
    EXPECT_FLOAT_EQ(renderer->material().GetFloat(SinkableObject::SCALE), 0.0f);

    sink->ToggleSink();
    EXPECT_FLOAT_EQ(sink->TargetHeight(), -0.9f);
    Seconds(0.2f);
    EXPECT_LT(go->transform()->position().y, -0.1f);
    EXPECT_GT(go->transform()->position().y, -0.8f) << "on its way";
    // 0.2 s and 1.32 s make 1.52 s, one frame past the 1.5 s descent, so the height is checked
    // right after arrival.
    Seconds(1.32f);
    EXPECT_NEAR(go->transform()->position().y, -0.9f, 1e-6f) << "down after 1.5 s";
    Seconds(1.0f);
    EXPECT_NEAR(renderer->material().GetFloat(SinkableObject::SCALE), 1.0f, 1e-3f)
        << "a tenth below the ground line is fully sunk";

    sink->ToggleSink();
    EXPECT_FLOAT_EQ(sink->TargetHeight(), 0.0f);
    Seconds(2.0f);
    EXPECT_NEAR(go->transform()->position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(renderer->material().GetFloat(SinkableObject::SCALE), 0.0f, 0.01f);
}

TEST_F(AmbientAnimationTest, ASawtoothMoverWrapsAroundItsBox) {
    struct Case {
        Vector3 start;
        Vector3 direction;
        Vector3 expected;
    };
    // The box reaches from -100 to 100, and leaving it shifts the position by the width of 200,
    // which keeps the overshoot: -100.5 + 200 = 99.5. The fourth case lies inside and stays; the
    // last shows that the position decides, not the direction.
    const Case cases[] = {
        {{-100.5f, 0, 0}, {-1, 0, 0}, {99.5f, 0, 0}}, {{100.5f, 0, 3}, {1, 0, 0}, {-99.5f, 0, 3}},
        {{5, 0, -100.5f}, {0, 0, -1}, {5, 0, 99.5f}}, {{0, 0, 0}, {-1, 0, 0}, {0, 0, 0}},
        {{-100.5f, 0, 0}, {0, 0, 0}, {99.5f, 0, 0}},  // no direction: only the wrap
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Cloud");
        go->transform()->SetPosition(c.start);
        auto* mover = go->AddComponent<SimpleSawtoothMovement>();
        mover->SetDirection(c.direction);
        mover->SetSpeed(0.001f);
        Frames(1, kAmbientFrame);
        const Vector3 at = go->transform()->position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.start.x << ", " << c.start.z;
        EXPECT_NEAR(at.z, c.expected.z, 1e-3f) << c.start.x << ", " << c.start.z;
    }
}

TEST_F(AmbientAnimationTest, AFadeRunsInUnscaledTimeWhileTheGameIsPaused) {
    platform::Time::SetTimeScale(0.0f);
    struct Case {
        bool fadeOut;
        float alphaAtHalf;
        float alphaAtEnd;
        bool enabledAtEnd;
    };
    for (const Case c : {Case{true, 0.5f, 0.0f, false}, Case{false, 0.5f, 1.0f, true}}) {
        GameObject* go = GameObject::Create("Fade");
        auto* renderer = go->AddComponent<Renderer>();
        renderer->sharedMaterial().SetColor(FadeFX::TINT, Color(1, 0.5f, 0.25f, 1));
        auto* fade = go->AddComponent<FadeFX>();
        fade->SetFadeOut(c.fadeOut);
        // The fade lasts 0.5 s, so 0.25 s is the middle and 0.3 s more passes the end. One frame
        // changes the alpha by 0.04, within the tolerance of 0.05.
        Seconds(0.25f);
        EXPECT_NEAR(renderer->material().GetColor(FadeFX::TINT).a, c.alphaAtHalf, 0.05f);
        Seconds(0.3f);
        const Color tint = renderer->material().GetColor(FadeFX::TINT);
        EXPECT_FLOAT_EQ(tint.a, c.alphaAtEnd);
        EXPECT_FLOAT_EQ(tint.g, 0.5f) << "only the alpha fades";
        EXPECT_EQ(renderer->enabled(), c.enabledAtEnd);
        EXPECT_TRUE(fade->IsFinished());
    }
    // The loop uses EXPECT checks, which carry on after a failure, so this line is still reached
    // and the static time scale does not stay at 0 for what follows.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(AmbientAnimationTest, TheWeatherManagerIsOnePerRunAndTheFlagOutlivesIt) {
    WeatherManager* first = WeatherManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Weather Manager");
    EXPECT_EQ(WeatherManager::Instance(), first);
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    platform::Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<WeatherManager>();
    Frames(1, kAmbientFrame);
    EXPECT_FALSE(second) << "a second manager removes its object";
    EXPECT_EQ(WeatherManager::Instance(), first);

    WeatherManager::SetIsRaining(true);
    platform::Object::Destroy(first->gameObject());
    // Destroy is deferred, so a frame has to run before the next Instance call, which then finds
    // no manager and makes a new one.
    Frames(1, kAmbientFrame);
    EXPECT_TRUE(WeatherManager::IsRaining());
    WeatherManager* next = WeatherManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject()->name(), "Weather Manager");
}

// Renderers counted as seen by one camera, as the render pipeline settles
// them at a frame's end.
void CullFor(const platform::Camera& camera) {
    // The calls belong in this order, since what is seen is settled at EndFrame from the culling
    // done since BeginFrame. Cull needs the list, but it is not read here.
    std::vector<Renderer*> seen;
    platform::Visibility::BeginFrame();
    platform::Visibility::Cull(camera, seen);
    platform::Visibility::EndFrame();
}

TEST_F(AmbientAnimationTest, ARenderNotifierIsVisibleWhileOneOfItsRenderersIsSeen) {
    platform::Camera* camera = MakeMainCamera();
    GameObject* tree = GameObject::Create("Tree");
    GameObject* crown = GameObject::Create("Crown");
    crown->transform()->SetParent(tree->transform(), false);
    auto* trunk = tree->AddComponent<Renderer>();
    auto* leaves = crown->AddComponent<Renderer>();
    // The camera at the origin looks along +z, so bounds at z = -10 lie behind it and those at 10
    // in front.
    trunk->SetBounds({{0, 0, -10}, Vector3::one()});
    leaves->SetBounds({{0, 0, -10}, Vector3::one()});
    auto* notifier = tree->AddComponent<RenderNotifier>();
    EXPECT_TRUE(notifier->IsVisible()) << "visible when created";
    notifier->SetRenderers({trunk, leaves});

    CullFor(*camera);
    Frames(1, kAmbientFrame);
    EXPECT_FALSE(notifier->IsVisible()) << "both behind the camera";
    leaves->SetBounds({{0, 0, 10}, Vector3::one()});
    CullFor(*camera);
    Frames(1, kAmbientFrame);
    EXPECT_TRUE(notifier->IsVisible()) << "one renderer in view is enough";

    notifier->SetRenderers({});
    Frames(1, kAmbientFrame);
    EXPECT_FALSE(notifier->IsVisible()) << "with no renderer nothing is seen";
}

TEST_F(AmbientAnimationTest, ABobbingObjectMovesOnlyWhileSeen) {
    platform::Camera* camera = MakeMainCamera();
    GameObject* buoy = GameObject::Create("Buoy");
    buoy->transform()->SetPosition({0, 2, 10});
    auto* renderer = buoy->AddComponent<Renderer>();
    // These bounds lie behind the camera although the object stands in front of it at z = 10, so
    // the renderer's bounds decide what is seen, not the transform.
    renderer->SetBounds({{0, 0, -10}, Vector3::one()});
    auto* bob = buoy->AddComponent<BouyancyEffect>();
    EXPECT_FALSE(bob->enabled()) << "it waits to be seen";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(buoy->transform()->position().y, 2.0f);
    renderer->SetBounds({{0, 2, 10}, Vector3::one()});
    CullFor(*camera);
    EXPECT_TRUE(bob->enabled());
    Seconds(0.3f);
    const float t = platform::Time::time();
    // The height follows from the current time and the start height, not from summed steps: from 2
    // it swings by 2 * 0.175 = 0.35 either way, and from 0 it would not move.
    EXPECT_NEAR(buoy->transform()->position().y, 2.0f * (1.0f + 0.175f * std::sin(t * 2.5f)), 1e-4f)
        << "the bob is proportional to the start height";
}

}  // namespace
}  // namespace game
