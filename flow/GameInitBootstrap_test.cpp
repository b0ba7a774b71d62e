#include "flow/GameInitBootstrap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameConfig.h"
#include "flow/GameConfigMono.h"
#include "flow/GameController.h"
#include "flow/GameVersion.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/PlayerInitBootstrap.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/PartySystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SystemBrowser.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "save/ScriptableSaveGameProvider.h"
#include "save/SerializableGameData.h"
#include "services/FeatureConfig.h"
#include "ui/GameUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// Counts its runs; finishes at once.
class CountingBootstrap : public InitBootstrap {
public:
    int runs = 0;

protected:
    platform::Routine StartInitRoutine() override {
        ++runs;
        FinishInitBootstrap();
        co_return;
    }
};

class GameInitBootstrapTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlayerPrefs::ResetForTests();
        GameConfig::ResetActiveGameConfig();
        FeatureConfig::SetServerEnabled(false);
        PlayerInitBootstrap::ResetStatics();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    void TearDown() override {
        PlayerInitBootstrap::ResetStatics();
        GameConfig::ResetActiveGameConfig();
        FeatureConfig::SetServerEnabled(true);
        platform::PlayerPrefs::ResetForTests();
        EngineTest::TearDown();
        platform::AssetDatabase::Reset();
    }

    static void Read(platform::Component& component, const char* json) {
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(json);
        platform::JsonReader reader(node, "test", "", errors);
        component.Deserialize(reader);
        ASSERT_TRUE(errors.Empty()) << errors.ToString();
    }

    // The start-up's objects: configuration with `minGameVersion`, a build
    // of version 1.0.0, a save manager over an in-memory record, a survivor
    // in the scene, and the controller that starts it all.
    void StartGame(const char* minGameVersion, const std::function<void()>& beforeStart = {}) {
        WriteFile("definitions/configs/GameConfig.json",
                  std::string(R"({ "type": "GameConfigSO", "m_minGameVersion": ")") +
                      minGameVersion + R"(" })");
        GameObject* initObject = GameObject::Create("Game Init");
        initObject->SetActive(false);
        auto* version = initObject->AddComponent<GameVersion>();
        version->Configure("1.0.0", 1);
        auto* mono = initObject->AddComponent<GameConfigMono>();
        Read(*mono, R"({ "m_defaultConfig": "configs/GameConfig" })");
        init = initObject->AddComponent<GameInitBootstrap>();
        init->SetGameConfigMono(mono);
        auto* save = initObject->AddComponent<SaveGameManager>();
        save->SetLocalSaveGameProvider(&provider);
        initObject->SetActive(true);

        GameObject* survivor = GameObject::Create("Scene Survivor");
        survivor->SetTag("Player");
        survivor->AddComponent<Survivor>();
        survivor->AddComponent<PlayerInitBootstrap>();

        GameObject::Create("Game Controller")->AddComponent<GameController>();
        if (beforeStart)
            beforeStart();
        for (int i = 0; i < 100 && !init->HasFinished(); ++i)
            Frames(1);
    }

    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& entry : init->StateEntries())
            steps.push_back(entry->Context());
        return steps;
    }

    ScriptableSaveGameProvider provider;
    GameInitBootstrap* init = nullptr;
};

TEST_F(GameInitBootstrapTest, StartUpLoadsTheSaveAndRegistersTheMainPlayerInOrder) {
    provider.HeldRecord()->SerializablePlayer().SetPlayerName(std::string("Ana"));
    platform::PlayerPrefs::SetString(GameInitBootstrap::USER_ID_KEY, "user-7");
    LogCapture log;
    StartGame("");
    ASSERT_TRUE(init->HasFinished());
    EXPECT_FALSE(init->InitErrors().HasErrors()) << init->InitErrors().ToString();

    const std::vector<std::string> expected = {"Start",
                                               "Game Config",
                                               "Load Game",
                                               "Initialize Main Local PLayer Data",
                                               "Setup Managers before Scene",
                                               "Create Default Pools",
                                               "Initialize New Scene",
                                               "Custom Scene Behaviour",
                                               "Finish"};
    EXPECT_EQ(Steps(), expected);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->PlayerId(), "user-7");
    EXPECT_EQ(player->PlayerName(), "Ana");
    EXPECT_EQ(player->GetSurvivor(), nullptr) << "no survivor is placed at start-up";
    EXPECT_EQ(platform::PlayerPrefs::GetInt(GameInitBootstrap::BASE_FROM_START_KEY), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "No SceneInitBootstrap found in"));

    LogCapture again;
    init->StartInit(nullptr);
    EXPECT_TRUE(again.Contains(LogType::Error, "GameInitBootstrap can be initialized only once."));
    EXPECT_EQ(init->StateEntries().back()->Context(), "Finish");
}

TEST_F(GameInitBootstrapTest, MinimumVersionAboveTheBuildStopsTheStartUpWithCodeOne) {
    StartGame("2.0");
    ASSERT_TRUE(init->HasFinished());
    int gateErrors = 0;
    EXPECT_TRUE(init->InitErrors().HasErrors(GameInitBootstrap::INVALID_GAME_VERSION_ERROR_CODE,
                                             gateErrors));
    EXPECT_NE(init->InitErrors().ToString().find(
                  "GameConfig Min Required Version : 2.0 Game Version: 1.0.0"),
              std::string::npos);
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr) << "nothing after the gate ran";
    EXPECT_FALSE(provider.HeldRecord()->SerializablePlayer().PlayerId().has_value());

    LogCapture log;
    init->InitBootstrapRecycle(false);
    EXPECT_TRUE(log.Contains("It is forbidden to recycle the GameInitBootstrap!"));
    EXPECT_TRUE(init->HasFinished()) << "a failed start-up cannot run again either";
}

// Only the app's end destroys the persistent start-up legitimately; any
// other destroy still tries the recycle the start-up refuses.
TEST_F(GameInitBootstrapTest, TheAppsEndDestroysTheStartUpWithoutTheForbiddenRecycle) {
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting);
        StartGame("");
        ASSERT_TRUE(init->HasFinished());
        LogCapture log;
        if (quitting)
            platform::Engine::Quit();
        platform::Engine::Reset();
        EXPECT_EQ(log.Contains("It is forbidden to recycle the GameInitBootstrap!"), !quitting);
        EXPECT_EQ(GameInitBootstrap::Instance(), nullptr);
        if (quitting) {
            EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
        }
        PlayerInitBootstrap::ResetStatics();
        GameConfig::ResetActiveGameConfig();
    }
}

// The splash and the other scenes without gameplay have no scene bootstrap
// by design.
TEST_F(GameInitBootstrapTest, AStartInASceneListedWithoutPlayerDoesNotMissItsSceneBootstrap) {
    platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("Splash"));
    LogCapture log;
    StartGame("", [this] {
        Read(*init, R"({ "m_scenesWithoutPlayer": ["Splash"] })");
        // What the splash's analytics start-up tells a normal device.
        GameController::Instance()->SetDevMode(1);
    });
    ASSERT_TRUE(init->HasFinished());
    EXPECT_FALSE(init->InitErrors().HasErrors()) << init->InitErrors().ToString();
    EXPECT_FALSE(log.Contains("No SceneInitBootstrap found"));
    EXPECT_TRUE(log.Contains("Scene Splash is listed without player: True"));
}

TEST_F(GameInitBootstrapTest, TheUpdatePromptOpensTheStorePageOfTheDevice) {
    platform::SystemBrowser::Reset();
    GameInitBootstrap::SetStoreUrls("https://store.test/android", "https://store.test/other");
    for (auto device : {platform::RuntimePlatform::Android, platform::RuntimePlatform::IPhonePlayer,
                        platform::RuntimePlatform::LinuxPlayer}) {
        platform::Application::SetPlatform(device);
        GameInitBootstrap::OpenStorePage();
    }
    platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(platform::SystemBrowser::OpenedUrls(),
              (std::vector<std::string>{"https://store.test/android", "https://store.test/other",
                                        "https://store.test/other"}));
    platform::SystemBrowser::Reset();
}

// The splash's partial loading waits for a target that a failed start-up
// never chooses, after it closed every window (the prompt too).
TEST_F(GameInitBootstrapTest, FailedStartUpTakesTheWaitingLoadingToEmptyAndOpensThePromptAgain) {
    WriteFile("scenes/Empty.json", R"({"objects": []})");
    platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
    LoadingInitBootstrap* loader = nullptr;
    LogCapture log;
    StartGame("2.0", [&] {
        GameObject* go = GameObject::Create("Loader");
        GameObject::DontDestroyOnLoad(go);
        loader = go->AddComponent<LoadingInitBootstrap>();
        go->AddComponent<OnlinePlayerStatusController>();
        loader->StartPartialLoading();
    });
    bool announced = false;
    OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
        this, [&announced](const OnlinePlayerStatusData&, bool) { announced = true; });
    ASSERT_TRUE(init->HasFinished());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return loader->HasFinished(); }, 300, 0.02f));
    Frames(2);
    EXPECT_FALSE(announced) << "no status after a failed start-up";
    EXPECT_FALSE(loader->InitErrors().HasErrors()) << loader->InitErrors().ToString();
    EXPECT_EQ(loader->SceneToLoad(), GameInitBootstrap::FAILED_START_UP_SCENE);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Empty");
    EXPECT_TRUE(log.Contains("The start-up failed: no player is placed in Empty"));
    // The prompt opened at the gate, then once more after the loading.
    size_t prompts = 0;
    for (const auto& entry : log.Entries())
        prompts += entry.message.find("Opening the prompt UPDATE_GAME_TITLE") != std::string::npos;
    EXPECT_EQ(prompts, 2u);
}

TEST_F(GameInitBootstrapTest, CustomSceneBehaviourRegisteredTwiceStartsOnceAndTheListEmpties) {
    auto* custom = GameObject::Create("Custom")->AddComponent<CountingBootstrap>();
    GameInitBootstrap::AddCustomSceneBehaviour(custom);
    GameInitBootstrap::AddCustomSceneBehaviour(custom);
    EXPECT_EQ(GameInitBootstrap::CustomSceneBehaviourCount(), 1u);
    StartGame("");
    EXPECT_EQ(custom->runs, 1);
    EXPECT_EQ(GameInitBootstrap::CustomSceneBehaviourCount(), 0u);
}

// The floating UI lives with the game UI across scenes and has started
// before the scene's camera exists: the start-up hands it the main camera.
TEST_F(GameInitBootstrapTest, StartUpPlacesFloatingElementsThroughTheScenesMainCamera) {
    GameObject* root = GameObject::Create("Game UI");
    root->SetActive(false);
    GameObject* layer = GameObject::Create("Floating");
    layer->transform()->SetParent(root->transform(), false);
    layer->AddComponent<platform::RectTransform>();
    auto* canvas = layer->AddComponent<platform::Canvas>();
    layer->AddComponent<platform::CanvasGroup>();
    auto* floating = layer->AddComponent<FloatingUIManager>();
    floating->SetUiCanvas(canvas);
    root->AddComponent<GameUI>()->SetLayers({GameUILayer(GameUILayerTypes::Floating, canvas)});
    root->SetActive(true);
    Frames(1);
    ASSERT_EQ(floating->MainCamera(), nullptr);

    GameObject* marker = GameObject::Create("Marker");
    marker->AddComponent<platform::RectTransform>();
    auto* label = marker->AddComponent<FloatingUI>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({2, 1, 10});
    floating->RegisterFloatingObject(marker, crate->transform());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();

    StartGame("");
    ASSERT_TRUE(init->HasFinished());
    EXPECT_FALSE(init->InitErrors().HasErrors()) << init->InitErrors().ToString();
    EXPECT_EQ(floating->MainCamera(), camera);
    Frames(1);
    const platform::Vector3 viewport = camera->WorldToViewportPoint(crate->transform()->position());
    const auto* rect = marker->GetComponent<platform::RectTransform>();
    EXPECT_EQ(label->transform()->parent(), layer->transform()) << "on the floating layer";
    EXPECT_NEAR(rect->anchorMin().x, viewport.x, 1e-4f);
    EXPECT_NEAR(rect->anchorMin().y, viewport.y, 1e-4f);
    EXPECT_NEAR(rect->anchorMax().x, viewport.x, 1e-4f);
    EXPECT_NEAR(rect->anchorMax().y, viewport.y, 1e-4f);
    EXPECT_NE(rect->anchorMin(), platform::Vector2(0.5f, 0.5f)) << "off the screen's centre";
}

// The squad hears where the player is: when the start-up ends well and when
// a loading begins (travelling) and ends well. (A failed start-up announces
// nothing: see the test of its waiting loading.)
TEST_F(GameInitBootstrapTest, TheStartUpAndEachLoadingAnnounceThePlayersStatus) {
    WriteFile("scenes/Empty.json", R"({"objects": []})");
    // The next scene has the player's survivor in it, as the start-up's has.
    WriteFile("scenes/Next.json", R"({"objects": [ { "name": "Scene Survivor", "tag": "Player",
        "components": [ { "type": "Survivor" }, { "type": "PlayerInitBootstrap" } ] } ]})");
    platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
    platform::PlayerPrefs::SetString(GameInitBootstrap::USER_ID_KEY, "user-7");
    std::vector<PlayerGamePlaces> places;
    LoadingInitBootstrap* loader = nullptr;
    LogCapture quiet;
    StartGame("", [&] {
        GameObject* go = GameObject::Create("Loader");
        GameObject::DontDestroyOnLoad(go);
        loader = go->AddComponent<LoadingInitBootstrap>();
        go->AddComponent<OnlinePlayerStatusController>();
        OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
            this, [&places](const OnlinePlayerStatusData& status, bool) {
                EXPECT_EQ(status.m_playerId, "user-7");
                places.push_back(status.m_gamePlace);
            });
        loader->StartPartialLoading();
    });
    ASSERT_TRUE(init->HasFinished());
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return loader->WaitingToContinuePartialLoading(); }, 300, 0.02f));
    // The start-up's end, then the waiting loading's first step: both while
    // the splash's loading runs.
    EXPECT_EQ(places, (std::vector<PlayerGamePlaces>{PlayerGamePlaces::Traveling,
                                                     PlayerGamePlaces::Traveling}));
    loader->ContinuePartialLoading("Next", nullptr);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return loader->HasFinished(); }, 300, 0.02f))
        << loader->StateEntries().back()->Context();
    EXPECT_FALSE(loader->InitErrors().HasErrors()) << loader->InitErrors().ToString();
    EXPECT_EQ(places,
              (std::vector<PlayerGamePlaces>{PlayerGamePlaces::Traveling,
                                             PlayerGamePlaces::Traveling, PlayerGamePlaces::None}));
}

// A squad that is new or gone changes what the status says; the same squad
// listed again does not.
TEST_F(GameInitBootstrapTest, ANewSquadOrNoneAnnouncesThePlayersStatus) {
    platform::PlayerPrefs::SetString(GameInitBootstrap::USER_ID_KEY, "user-7");
    LogCapture quiet;
    StartGame("");
    ASSERT_FALSE(init->InitErrors().HasErrors()) << init->InitErrors().ToString();
    GameObject* online = GameObject::Create("Online");
    online->AddComponent<OnlinePlayerStatusController>();
    auto* parties = online->AddComponent<PartySystem>();
    Frames(1);
    std::vector<std::string> partyIds;
    OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
        this, [&partyIds](const OnlinePlayerStatusData& status, bool) {
            partyIds.push_back(status.m_partyId);
        });
    platform::ApiGroup group;
    group.id = "squad-1";
    const Party party(group, {});
    parties->SetActiveParty(party);
    PartySystem::PartyChanged.Invoke(&party, true);
    PartySystem::PartyChanged.Invoke(&party, false);
    parties->SetActiveParty(std::nullopt);
    PartySystem::PartyChanged.Invoke(nullptr, false);
    EXPECT_EQ(partyIds, (std::vector<std::string>{"squad-1", ""}));
}

}  // namespace
}  // namespace game
