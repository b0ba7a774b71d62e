/*
 * Exercises the death window on a hand-built scene with a fixed clock. The fixture joins a player
 * to a survivor and gives an inactive window its cinematic, label and button; each test then
 * passes that survivor, another value or no parameter at all to Initialize, and most go on to
 * Open. The tests follow the window's own sequence: the time text, the refusal, the opening
 * effects, the button subscription and finally the load of the city.
 */
#include "combat/DeathWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "camera_hud/CameraManager.h"
#include "flow/GameController.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/PostProcessingSettings.h"
#include "save/SerializationExt.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;

// Holds raw pointers to objects made anew in SetUp for each test. There is no camera by default,
// so a test that needs post-processing must add it before calling Initialize.
class DeathWindowTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        // The time is pinned so that the span between a start date and now is exact. With a
        // running clock, a case such as 59 seconds could tip over into the next second.
        now = SerializationExt::REF_DATE.AddDays(100);
        platform::Clock::SetUtcNow(now);
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        game = GameObject::Create("Game")->AddComponent<GameController>();
        player = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
        survivor = GameObject::Create("Body")->AddComponent<Survivor>();
        // Initialize reaches the start-of-life date through the survivor's player, so without this
        // link every case would show the dash.
        player->SetSurvivor(survivor);

        GameObject* go = GameObject::Create("Death");
        // The window's object is switched off before the component is added, so the first
        // Initialize has to cope with a window that has not been active yet.
        go->SetActive(false);
        director = GameObject::Create("Cinematic")->AddComponent<platform::PlayableDirector>();
        director->transform()->SetParent(go->transform(), false);
        director->SetDuration(4.0);
        timeAlive = GameObject::Create("TimeAlive")->AddComponent<platform::Text>();
        timeAlive->transform()->SetParent(go->transform(), false);
        button = GameObject::Create("BackToCity")->AddComponent<VantorButton>();
        button->transform()->SetParent(go->transform(), false);
        window = go->AddComponent<DeathWindow>();
        window->SetParts(director, timeAlive, button);
        window->SetFinaleTexture("LUT/Finale");
    }
    // The main player, the clock, the preferences and the data path are set through static calls
    // and would outlive the fixture, so each is put back here for the next test.
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::Clock::UseSystemClock();
        platform::PlayerPrefs::ResetForTests();
        EngineTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    // Passing null still sets the key, which makes a different case from parameters that lack it;
    // the refusal test uses both.
    WindowParametersPtr SurvivorParameter(Survivor* s) const {
        auto parameters = MakeWindowParameters();
        parameters->Set(DeathWindow::SURVIVOR, s);
        return parameters;
    }
    // The main camera with its post-processing, reached through the manager.
    PostProcessingSettings* MakeCameraWithPostProcessing() {
        GameObject::Create("CameraManager")->AddComponent<CameraManager>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>();
        return cameraObject->AddComponent<PostProcessingSettings>();
    }

    platform::DateTime now;
    GameController* game = nullptr;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    platform::PlayableDirector* director = nullptr;
    platform::Text* timeAlive = nullptr;
    VantorButton* button = nullptr;
    DeathWindow* window = nullptr;
};

// The cases cross each unit boundary: 61 is one minute and one second, 3600 keeps its zero minutes
// and seconds, and 90061 is 86400 + 3600 + 60 + 1, one of each unit. The same window is reused, so
// every pass must also replace the text left by the one before.
TEST_F(DeathWindowTest, TheTimeAliveIsTheSpanSinceTheLifeStarted) {
    struct Case {
        double secondsAlive;  // negative: no start-of-life date
        const char* text;
    };
    const Case cases[] = {
        {59, "59s"},        {61, "1m 1s"},          {187, "3m 7s"},
        {3600, "1h 0m 0s"}, {90061, "1d 1h 1m 1s"}, {-1, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAlive);
        // The negative case stores zero ticks instead of a date one second ahead, which leads
        // Initialize to the dash.
        player->PlayerExtraData().SetStartAliveDateTicks(
            c.secondsAlive < 0 ? 0 : now.AddSeconds(-c.secondsAlive).Ticks());
        // A new capture for each pass proves that the missing settings are searched for, and
        // logged, on every Initialize while none have been found, although the opening itself
        // succeeds.
        platform::LogCapture log;
        ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, SurvivorParameter(survivor)));
        EXPECT_EQ(timeAlive->text(), c.text);
        EXPECT_EQ(window->GetSurvivor(), survivor);
        EXPECT_TRUE(log.Contains("[ERROR] Can't find postprocessing."));
    }
}

// Covers both halves of the check in Initialize: first the key is absent, then it is present with
// a null survivor.
TEST_F(DeathWindowTest, WithoutItsSurvivorTheWindowRefusesToOpen) {
    platform::LogCapture log;
    EXPECT_FALSE(window->Initialize(WindowOpenModes::Overlay, MakeWindowParameters()));
    EXPECT_TRUE(log.Contains("[ERROR] Can't get Survivor."));
    EXPECT_FALSE(window->Initialize(WindowOpenModes::Overlay, SurvivorParameter(nullptr)));
    EXPECT_EQ(window->GetSurvivor(), nullptr);
}

TEST_F(DeathWindowTest, OpeningPlaysTheCinematicAndBlendsTheFinalGrading) {
    // The camera has to exist before Initialize, because Open only uses the settings found there
    // and does not search again.
    PostProcessingSettings* settings = MakeCameraWithPostProcessing();
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, SurvivorParameter(survivor)));
    EXPECT_EQ(window->PostProcessing(), settings);
    window->Open(false);
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(director->isPlaying());
    EXPECT_EQ(settings->Lut(), "LUT/Finale");
    // The fixture sets no blend time, so this is the default of m_timeToChangeColor.
    EXPECT_FLOAT_EQ(settings->LutBlendTime(), 3.0f);
}

// The second Open in a pass must replace the subscription rather than add one, keeping the count
// at 1, and Close must bring it to 0. The second pass shows that a closed window can subscribe
// again.
TEST_F(DeathWindowTest, ReopeningKeepsOneSubscriptionOnTheButton) {
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, SurvivorParameter(survivor)));
        window->Open(false);
        window->Open(false);
        EXPECT_EQ(button->OnPointerUpEvent.Count(), 1u);
        window->Close(WindowCloseModes::NonUserControlled);
        EXPECT_EQ(button->OnPointerUpEvent.Count(), 0u);
    }
}

TEST_F(DeathWindowTest, TheButtonTakesTheGameBackToTheCity) {
    WriteFile("scenes/City.json", R"({"objects": []})");
    WriteFile("scenes/Empty.json", R"({"objects": []})");
    GameObject* flow = GameObject::Create("Flow");
    // The loader's object must survive the scene change it carries out; otherwise it would be
    // destroyed along with the old scene.
    GameObject::DontDestroyOnLoad(flow);
    auto* loader = flow->AddComponent<LoadingInitBootstrap>();
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, SurvivorParameter(survivor)));
    window->Open(false);
    // Raising the event directly stands for the pointer release and reaches BackToCiTy only
    // because Open has subscribed it.
    button->OnPointerUpEvent.Invoke(button->gameObject());
    EXPECT_EQ(loader->SceneToLoad(), "City");
    EXPECT_TRUE(platform::Engine::RunUntil(
        [] { return platform::SceneManager::GetActiveScene().name() == "City"; }, 300, 0.02f));
}

}  // namespace
}  // namespace game
