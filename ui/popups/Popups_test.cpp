#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/ReviewManager.h"
#include "platform/services/SystemBrowser.h"
#include "platform/time/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/analytics/AAnalyticsTracker.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/notifications/NotificationsController.h"
#include "services/review/InAppReview.h"
#include "ui/popups/DualOptionPopUp.h"
#include "ui/popups/InfoWindow.h"
#include "ui/popups/PopupsTestSupport.h"
#include "ui/popups/RateUsUI.h"
#include "ui/popups/SupportMail.h"
#include "ui/popups/WaitingWindow.h"

using namespace game;
using game::testing::PopupTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::PlayerPrefs;

namespace {

using game::testing::RecordingTracker;

// Every popup of the directory, each with all its parts.
class PopupsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        GameObject::Create("Notifications")->AddComponent<NotificationsController>();
        AnalyticsService::Initialize(&tracker);

        dual = AddWindow<DualOptionPopUp>(WindowTypes::DualOption, "DualOption");
        dual->SetTitleLabel(Label<VantorText>(dual, "Title"));
        dual->SetDescriptionLabel(Label<VantorText>(dual, "Description"));
        GameObject* bar = Child(dual->gameObject(), "WarningBar");
        dual->SetWarningBar(bar);
        dual->SetWarningLabel(bar->AddComponent<VantorText>());
        dual->SetStaticLabel(Label<VantorText>(dual, "ShortLabel"));
        dual->SetAcceptButton(MakeButton(dual, "Accept"));
        VantorButton* priced = MakeButton(dual, "AcceptWithCost");
        dual->SetAcceptButtonWithCost(priced);
        dual->SetCostLabel(Label(priced, "Cost"));
        dual->SetCancelButton(MakeButton(dual, "Cancel"));

        info = AddWindow<InfoWindow>(WindowTypes::InfoWindow, "Info");
        info->SetTitleLabel(Label(info, "Title"));
        info->SetMessageLabel(Label(info, "Message"));
        info->SetAcceptButton(MakeButton(info, "Accept"));

        waiting = AddWindow<WaitingWindow>(WindowTypes::WaitingServerWindow, "Waiting");
        waiting->SetTitleLabel(Label(waiting, "Title"));
        waiting->SetMessageLabel(Label(waiting, "Message"));
        particles = Label<platform::ParticleSystem>(waiting, "Effect");
        particles->main().playOnAwake = false;
        waiting->SetParticles(particles);

        Start({dual, info, waiting});
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        PopupTest::TearDown();
    }

    struct Answers {
        std::vector<bool> options;
        int callbacks = 0;
    };
    // Opens the dual-option popup with answer recorders; without
    // `askAnswer` only the plain callback is given.
    bool OpenDual(std::string title, Answers& answers, bool askAnswer = true, int cost = 0,
                  std::string shortName = {}, std::string warning = {}) {
        auto parameters = MakeWindowParameters();
        parameters->Set(DualOptionPopUp::TITLE_TEXT, title);
        parameters->Set(DualOptionPopUp::DESCRIPTION_TEXT, "Are you sure?");
        parameters->Set(DualOptionPopUp::WARNING_TEXT, warning);
        if (askAnswer)
            parameters->Set(DualOptionPopUp::OPTION_CALLBACK_BOOL,
                            DualOptionPopUp::OptionAction([&answers](bool accepted) {
                                answers.options.push_back(accepted);
                            }));
        parameters->Set(DualOptionPopUp::CALLBACK,
                        DualOptionPopUp::Callback([&answers] { ++answers.callbacks; }));
        parameters->Set(DualOptionPopUp::COST, cost);
        parameters->Set(DualOptionPopUp::SHORT_NAME, shortName);
        return WindowDirectory::OpenWindowByEnum(WindowTypes::DualOption, WindowOpenModes::Overlay,
                                                 parameters);
    }
    bool OpenInfo(std::function<void()> customAccept = {}) {
        Window* window = nullptr;
        return WindowDirectory::OpenInfoWindow(WindowOpenModes::Overlay, "INFO_TITLE",
                                               "INFO_MESSAGE", false, window,
                                               std::move(customAccept));
    }

    RecordingTracker tracker;
    DualOptionPopUp* dual = nullptr;
    InfoWindow* info = nullptr;
    WaitingWindow* waiting = nullptr;
    platform::ParticleSystem* particles = nullptr;
};

}  // namespace

TEST_F(PopupsTest, DualOptionAnswersOnceThroughBothCallbacksAndForgetsThem) {
    struct Case {
        const char* name;
        bool accept;
        bool priced;
    };
    const Case cases[] = {
        {"accept", true, false},
        {"accept with price", true, true},
        {"cancel", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        ASSERT_TRUE(OpenDual("Delete item?", answers, true, c.priced ? 25 : 0));
        ASSERT_TRUE(dual->IsActive());
        VantorButton* button = !c.accept  ? dual->CancelButton()
                               : c.priced ? dual->AcceptButtonWithCost()
                                          : dual->AcceptButton();
        Tap(button);
        EXPECT_FALSE(dual->IsOpened());
        EXPECT_EQ(dual->ClosedMode(), WindowCloseModes::CloseButton);
        EXPECT_EQ(answers.options, std::vector<bool>{c.accept});
        EXPECT_EQ(answers.callbacks, 1);
        // The closed popup hears its buttons no more.
        for (VantorButton* b :
             {dual->AcceptButton(), dual->AcceptButtonWithCost(), dual->CancelButton()})
            Tap(b);
        EXPECT_EQ(answers.options, std::vector<bool>{c.accept});
        EXPECT_EQ(answers.callbacks, 1);
        EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
    }
}

TEST_F(PopupsTest, DualOptionClosedByItsCloseButtonGivesNoAnswer) {
    Answers answers;
    ASSERT_TRUE(OpenDual("Delete item?", answers));
    dual->CloseButton()->OnClick();
    EXPECT_FALSE(dual->IsOpened());
    Tap(dual->AcceptButton());
    EXPECT_TRUE(answers.options.empty());
    EXPECT_EQ(answers.callbacks, 0);
}

TEST_F(PopupsTest, DualOptionAnswerMayOpenThePopupAgainWithNewCallbacks) {
    Answers first;
    Answers second;
    auto parameters = MakeWindowParameters();
    parameters->Set(DualOptionPopUp::TITLE_TEXT, "First");
    parameters->Set(DualOptionPopUp::OPTION_CALLBACK_BOOL,
                    DualOptionPopUp::OptionAction([&](bool accepted) {
                        first.options.push_back(accepted);
                        OpenDual("Second", second);
                    }));
    ASSERT_TRUE(WindowDirectory::OpenWindowByEnum(WindowTypes::DualOption, WindowOpenModes::Overlay,
                                                  parameters));
    Tap(dual->AcceptButton());
    EXPECT_EQ(first.options, std::vector<bool>{true});
    ASSERT_TRUE(dual->IsActive());
    EXPECT_EQ(dual->TitleLabel()->text(), "Second");
    Tap(dual->CancelButton());
    EXPECT_EQ(second.options, std::vector<bool>{false});
    EXPECT_EQ(second.callbacks, 1);
    EXPECT_EQ(first.options, std::vector<bool>{true});
}

TEST_F(PopupsTest, DualOptionShowsItsPartsByTheGivenTexts) {
    struct Case {
        const char* name;
        bool askAnswer;
        int cost;
        const char* shortName;
        const char* warning;
        bool cancelShown;
        bool labelEnabled;
        const char* label;  // null: not checked
        bool pricedShown;
        bool warningShown;
    };
    const Case cases[] = {
        {"plain callback only", false, 0, "", "", false, false, nullptr, false, false},
        {"answer asked", true, 0, "", "", true, true, "Remove", false, false},
        {"short name", true, 0, "Sell", "", true, true, "Sell", false, false},
        {"short name without answer", false, 0, "Sell", "", false, true, "Sell", false, false},
        {"price", true, 25, "", "", true, true, "Remove", true, false},
        {"warning", true, 0, "", "It cannot be undone", true, true, "Remove", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        ASSERT_TRUE(OpenDual("Delete item?", answers, c.askAnswer, c.cost, c.shortName, c.warning));
        EXPECT_EQ(dual->TitleLabel()->text(), "Delete item?");
        EXPECT_EQ(dual->DescriptionLabel()->text(), "Are you sure?");
        EXPECT_EQ(Shown(dual->CancelButton()), c.cancelShown);
        EXPECT_EQ(dual->StaticLabel()->enabled(), c.labelEnabled);
        if (c.label != nullptr) {
            EXPECT_EQ(dual->StaticLabel()->text(), c.label);
        }
        EXPECT_EQ(Shown(dual->AcceptButtonWithCost()), c.pricedShown);
        EXPECT_EQ(dual->Cost(), c.cost);
        EXPECT_EQ(dual->CostLabel()->text(), std::to_string(c.cost));
        EXPECT_EQ(dual->WarningBar()->activeSelf(), c.warningShown);
        EXPECT_EQ(dual->WarningLabel()->text(), c.warning);
        // Accepting closes it whatever was asked, and runs the plain callback.
        Tap(dual->AcceptButton());
        EXPECT_FALSE(dual->IsOpened());
        EXPECT_EQ(answers.callbacks, 1);
        EXPECT_EQ(answers.options, c.askAnswer ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

TEST_F(PopupsTest, DualOptionCostOfAnotherTypeCountsAsNoPrice) {
    auto parameters = MakeWindowParameters();
    parameters->Set(DualOptionPopUp::COST, 25.0f);
    ASSERT_TRUE(WindowDirectory::OpenWindowByEnum(WindowTypes::DualOption, WindowOpenModes::Overlay,
                                                  parameters));
    EXPECT_EQ(dual->Cost(), 0);
    EXPECT_FALSE(Shown(dual->AcceptButtonWithCost()));
}

TEST_F(PopupsTest, DualOptionThroughTheDirectoryOpenerReadsItsKeys) {
    std::vector<bool> answers;
    Window* window = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenDualOptionWindow(
        WindowOpenModes::Overlay, "Reset skills?", "All points come back", "Costs coins",
        [&](bool accepted) { answers.push_back(accepted); }, window, 25, "Reset"));
    EXPECT_EQ(window, dual);
    EXPECT_EQ(dual->TitleLabel()->text(), "Reset skills?");
    EXPECT_EQ(dual->CostLabel()->text(), "25");
    EXPECT_EQ(dual->StaticLabel()->text(), "Reset");
    EXPECT_TRUE(dual->WarningBar()->activeSelf());
    Tap(dual->AcceptButtonWithCost());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PopupsTest, NotificationsPromptCountsItsOpeningsAndAnswersThePermission) {
    for (int i = 0; i < 3; ++i) {
        Answers answers;
        ASSERT_TRUE(OpenDual("Stay informed", answers));
        dual->CloseButton()->OnClick();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("num_notif_window_open"), 3);
    EXPECT_TRUE(tracker.keys.empty());

    // Accepting asks for the permission, which (no dialogue needed on this
    // system) reports the yes; cancelling reports the no itself.
    Answers answers;
    ASSERT_TRUE(OpenDual("Stay informed", answers));
    Tap(dual->AcceptButton());
    ASSERT_TRUE(OpenDual("Stay informed", answers));
    Tap(dual->CancelButton());
    const AnalyticsFields yes{{"option_selected", int32_t{1}}};
    const AnalyticsFields no{{"option_selected", int32_t{0}}};
    EXPECT_EQ(tracker.FieldsOf("push_notif_popup"), (std::vector<AnalyticsFields>{yes, no}));
    EXPECT_EQ(answers.options, (std::vector<bool>{true, false}));

    // Any other title leaves the count and the permission alone.
    tracker.Clear();
    ASSERT_TRUE(OpenDual("Delete item?", answers));
    Tap(dual->AcceptButton());
    EXPECT_EQ(PlayerPrefs::GetInt("num_notif_window_open"), 5);
    EXPECT_TRUE(tracker.keys.empty());
}

TEST_F(PopupsTest, AcceptingTheTurnAwayQuestionReportsTheSurvivorNotHired) {
    const CitySurvivorData survivor(7, "survivor-7", Rarity::R2);
    MerkaAnalyticsUtils::StoreCitySurvivorData(survivor);
    for (bool accept : {false, true}) {
        Answers answers;
        ASSERT_TRUE(OpenDual("Turn away", answers));
        Tap(accept ? dual->AcceptButton() : dual->CancelButton());
    }
    const auto sent = tracker.FieldsOf("receive_survivor");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0].second, AnalyticsValue(std::string("survivor-7")));
    EXPECT_EQ(sent[0][3], (std::pair<std::string, AnalyticsValue>{"survivor_hired", int32_t{0}}));
}

TEST_F(PopupsTest, InfoWindowShowsLocalizedTextsAndAcceptCloses) {
    ASSERT_TRUE(OpenInfo());
    EXPECT_EQ(info->TitleLabel()->text(), "Update");
    EXPECT_EQ(info->MessageLabel()->text(), "A new version is out");
    info->AcceptButton()->OnClick();
    EXPECT_FALSE(info->IsOpened());
    EXPECT_EQ(info->ClosedMode(), WindowCloseModes::CloseButton);
}

TEST_F(PopupsTest, InfoWindowCustomAcceptRunsOncePerPressAndLeavesItOpen) {
    int accepted = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(OpenInfo([&accepted] { ++accepted; }));
        info->CloseButton()->OnClick();
    }
    ASSERT_TRUE(OpenInfo([&accepted] { ++accepted; }));
    info->AcceptButton()->OnClick();
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(info->IsActive());

    // A later opening without one clears it: accept closes again.
    info->CloseButton()->OnClick();
    ASSERT_TRUE(OpenInfo());
    info->AcceptButton()->OnClick();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(info->IsOpened());
}

TEST_F(PopupsTest, TheNotificationsInfoOpensOverWhatIsOpen) {
    Answers answers;
    ASSERT_TRUE(OpenDual("Delete item?", answers));
    WindowDirectory::OpenNotificationsPopUpInfo();
    EXPECT_TRUE(info->IsActive());
    EXPECT_TRUE(dual->IsActive());
    EXPECT_EQ(info->TitleLabel()->text(), "Notifications are off");
}

TEST_F(PopupsTest, InfoAndWaitingWindowsRefuseAnOpeningWithoutTheirTexts) {
    struct Case {
        WindowTypes type;
        const char* missing;
    };
    const Case cases[] = {
        {WindowTypes::InfoWindow, "Title"},
        {WindowTypes::InfoWindow, "Message"},
        {WindowTypes::WaitingServerWindow, "Title"},
        {WindowTypes::WaitingServerWindow, "Message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " without " + c.missing);
        auto parameters = MakeWindowParameters();
        parameters->Set("Title", "WAIT_TITLE");
        parameters->Set("Message", "WAIT_MESSAGE");
        parameters->Remove(c.missing);
        LogCapture capture;
        Window* window = nullptr;
        EXPECT_FALSE(WindowDirectory::OpenWindowByEnum(c.type, window, WindowOpenModes::Overlay,
                                                       parameters));
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->IsOpened());
        EXPECT_TRUE(
            capture.Contains(LogType::Error, std::string("Can't get ") + c.missing + " of type"));
    }
    EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
}

TEST_F(PopupsTest, WaitingWindowRunsItsEffectUntilItsOpenerClosesIt) {
    Window* window = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenWaitingWindow(WindowOpenModes::Overlay,
                                                   WaitingWindowTypes::Server, "WAIT_TITLE",
                                                   "WAIT_MESSAGE", window));
    EXPECT_EQ(window, waiting);
    EXPECT_TRUE(waiting->IsActive());
    EXPECT_EQ(waiting->TitleLabel()->text(), "Connecting");
    EXPECT_EQ(waiting->MessageLabel()->text(), "Please wait");
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(waiting->GetBackgroundTypes(), BackgroundTypes::Default);

    waiting->Close(WindowCloseModes::NonUserControlled);
    EXPECT_FALSE(waiting->IsOpened());
    EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
    EXPECT_FALSE(particles->isPlaying());
    ASSERT_TRUE(WindowDirectory::OpenWaitingWindow(WindowOpenModes::Overlay,
                                                   WaitingWindowTypes::Server, "WAIT_TITLE",
                                                   "WAIT_MESSAGE", window));
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(PopupsTest, OnlyTheServerTypeHasAWaitingWindow) {
    LogCapture capture;
    Window* window = nullptr;
    EXPECT_FALSE(WindowDirectory::OpenWaitingWindow(WindowOpenModes::Overlay,
                                                    static_cast<WaitingWindowTypes>(1),
                                                    "WAIT_TITLE", "WAIT_MESSAGE", window));
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(waiting->IsOpened());
}

namespace {

// The rate-us window with five stars on a screen-sized canvas, and a game
// controller with the store review, whose calls the store records.
class RateUsTest : public PopupTest {
protected:
    static constexpr platform::Color kOff{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr platform::Color kOn{1.0f, 0.8f, 0.0f, 1.0f};

    void SetUp() override {
        PopupTest::SetUp();
        AnalyticsService::Initialize(&tracker);
        GameObject* controllerObject = GameObject::Create("Game Controller");
        review = controllerObject->AddComponent<InAppReview>();
        controllerObject->AddComponent<GameController>();

        window = AddWindow<Window>(WindowTypes::RateUsWindow, "RateUs");
        window->gameObject()->AddComponent<platform::RectTransform>();
        platform::GameObject* content = Child(window->gameObject(), "Content");
        rate = content->AddComponent<RateUsUI>();
        rate->SetSelectedStarColor(kOn);
        rate->SetUnselectedStarColor(kOff);
        rate->SetSupportEmail("help@example.com");
        GameObject* ratingPanel = MakeElement(m_canvas, "RatingPanel", {0, 0, 500, 100});
        ratingPanel->transform()->SetParent(content->transform(), false);
        std::vector<GameObject*> stars;
        for (int i = 0; i < 5; ++i)
            stars.push_back(
                MakeImage(ratingPanel, "Star" + std::to_string(i), {i * 100.0f, 0, 100, 100}));
        rate->SetStars(stars);
        rate->SetRatingPanel(ratingPanel);
        rate->SetSupportPanel(Child(content, "SupportPanel"));
        platform::SystemBrowser::Reset();
        Start({window});
        // The window draws on the test's canvas, so the pointer reaches it.
        window->transform()->SetParent(m_canvas->transform(), false);
    }
    void TearDown() override {
        platform::SystemBrowser::Reset();
        AnalyticsService::ResetForTests();
        PopupTest::TearDown();
    }

    void OpenRateUs() {
        Window* opened = nullptr;
        ASSERT_TRUE(WindowDirectory::OpenRateUsWindow(opened));
        ASSERT_EQ(opened, window);
        platform::Engine::RunFrame(0.02f);  // the content starts
    }
    std::vector<bool> StarsOn() const {
        std::vector<bool> on;
        for (const auto& star : rate->Stars())
            on.push_back(star->GetComponent<platform::Image>()->color() == kOn);
        return on;
    }
    GameObject* Star(int index) const { return rate->Stars()[index].Get(); }
    static platform::Vector2 Centre(GameObject* object) {
        std::array<platform::Vector3, 4> corners;
        object->GetComponent<platform::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    RecordingTracker tracker;
    InAppReview* review = nullptr;
    Window* window = nullptr;
    RateUsUI* rate = nullptr;
};

}  // namespace

TEST_F(RateUsTest, StartsOnTheRatingPanelWithEveryStarSelected) {
    OpenRateUs();
    EXPECT_TRUE(rate->RatingPanel()->activeSelf());
    EXPECT_FALSE(rate->SupportPanel()->activeSelf());
    EXPECT_EQ(rate->Rating(), 5);
    EXPECT_EQ(StarsOn(), std::vector<bool>(5, true));
}

TEST_F(RateUsTest, SelectingAStarLightsItAndThoseBefore) {
    OpenRateUs();
    rate->SelectStar(Star(2));
    EXPECT_EQ(rate->Rating(), 3);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{true, true, true, false, false}));
    rate->SelectStar(rate->RatingPanel());
    EXPECT_EQ(rate->Rating(), 0);
    EXPECT_EQ(StarsOn(), std::vector<bool>(5, false));
}

TEST_F(RateUsTest, PressingAndSlidingAFingerOverTheStarsSelectsThem) {
    OpenRateUs();
    ASSERT_TRUE(platform::EventSystem::PointerDown(Star(1)));
    EXPECT_EQ(rate->Rating(), 2);
    ASSERT_TRUE(platform::EventSystem::BeginDrag(Star(1)));
    ASSERT_TRUE(platform::EventSystem::Drag(Centre(Star(3))));
    EXPECT_EQ(rate->Rating(), 4);
    ASSERT_TRUE(platform::EventSystem::Drag(Centre(Star(0))));
    EXPECT_EQ(rate->Rating(), 1);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{true, false, false, false, false}));
    platform::EventSystem::EndDrag(Star(0));
}

TEST_F(RateUsTest, AGoodRatingAsksTheStoreForAReviewAndALowOneOffersSupport) {
    struct Case {
        int stars;
        bool review;
    };
    for (const Case& c : {Case{5, true}, Case{4, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(c.stars);
        PlayerPrefs::DeleteAll();
        tracker.Clear();
        const size_t callsBefore = platform::ReviewManager::Calls().size();
        OpenRateUs();
        rate->SelectStar(Star(c.stars - 1));
        rate->AcceptRating();
        EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
        if (c.review) {
            ASSERT_EQ(platform::ReviewManager::Calls().size(), callsBefore + 1);
            EXPECT_EQ(platform::ReviewManager::Calls().back().kind,
                      platform::ReviewCall::Kind::Request);
            EXPECT_FALSE(window->IsOpened());
            EXPECT_EQ(window->ClosedMode(), WindowCloseModes::CloseButton);
        } else {
            EXPECT_EQ(platform::ReviewManager::Calls().size(), callsBefore);
            EXPECT_TRUE(window->IsActive());
            EXPECT_FALSE(rate->RatingPanel()->activeSelf());
            EXPECT_TRUE(rate->SupportPanel()->activeSelf());
            window->CloseButton()->OnClick();
        }
        // Shown once; closed as accepted only by the good rating's review.
        EXPECT_EQ(tracker.FieldsOf("rate_us_view").size(), 1u);
        const AnalyticsFields closed{{"selected_option", int32_t{c.review ? 1 : 0}}};
        EXPECT_EQ(tracker.FieldsOf("rate_us_close"), std::vector<AnalyticsFields>{closed});
        platform::Engine::RunFrame(0.02f);
    }
    // Flushed: the stored value survives a fresh load.
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
}

TEST_F(RateUsTest, SupportMailOpensAMailtoAddressWithTheEscapedSubjectAndBody) {
    OpenRateUs();
    rate->SelectStar(Star(0));
    rate->AcceptRating();
    rate->ClickOnSupport();
    const std::vector<std::string>& urls = platform::SystemBrowser::OpenedUrls();
    ASSERT_EQ(urls.size(), 1u);
    const std::string expected = "mailto:help@example.com?subject=Feedback%20on%20Dunmere&body=" +
                                 SupportMail::MyEscapeURL(SupportMail::ComposeBody());
    EXPECT_EQ(urls[0], expected);
}

TEST(SupportMailTest, EscapesForAQueryWithSpacesAsPercentTwenty) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"Feedback on Dunmere", "Feedback%20on%20Dunmere"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"line\nnext", "line%0Anext"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"keep-_.~", "keep-_.~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SupportMail::MyEscapeURL(c.text), c.escaped);
    }
}

TEST(SupportMailTest, BodyCarriesTheDeviceFactsAndPlayerLevel) {
    EXPECT_EQ(SupportMail::Body("Phone", "OS 1", "1.2.3", "dev-1", 7),
              "WRITE YOUR MESSAGE HERE\n\n\n\n____________________________\n\nPlease Do Not "
              "Modify This\n\nModel: Phone\n\nOS: OS 1\n\nVersion: 1.2.3\n\nDeviceID: dev-1\n\n"
              "Player level: 7\n\n____________________________\n\n");
}

namespace {

// The shipped templates of the popups, instantiated from the content folder.
class PopupTemplatesTest : public PopupTest {
protected:
    // An active rate-us window reports its view.
    void SetUp() override {
        PopupTest::SetUp();
        AnalyticsService::Initialize(&tracker);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        PopupTest::TearDown();
    }

    RecordingTracker tracker;

    GameObject* Make(const std::string& name) {
        std::ifstream in(std::string(SURVIVOR_ASSETS_DIR) + "/templates/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << name;
        WriteFile("templates/" + name + ".json", text.str());
        return platform::Instantiate(name);
    }
};

}  // namespace

TEST_F(PopupTemplatesTest, EveryPopupTemplateNamesPartsThatExist) {
    LogCapture capture;
    GameObject* go = Make("DualOptionPopUp");
    ASSERT_NE(go, nullptr);
    auto* dualOption = go->GetComponent<DualOptionPopUp>();
    ASSERT_NE(dualOption, nullptr);
    EXPECT_EQ(dualOption->WindowType(), WindowTypes::DualOption);
    const std::vector<const platform::Component*> parts = {
        dualOption->TitleLabel(),   dualOption->DescriptionLabel(),
        dualOption->WarningLabel(), dualOption->StaticLabel(),
        dualOption->AcceptButton(), dualOption->AcceptButtonWithCost(),
        dualOption->CancelButton(), dualOption->CostLabel(),
        dualOption->CloseButton()};
    for (const platform::Component* part : parts)
        EXPECT_NE(part, nullptr);
    EXPECT_NE(dualOption->WarningBar(), nullptr);

    go = Make("InfoWindow");
    ASSERT_NE(go, nullptr);
    auto* infoWindow = go->GetComponent<InfoWindow>();
    ASSERT_NE(infoWindow, nullptr);
    EXPECT_EQ(infoWindow->WindowType(), WindowTypes::InfoWindow);
    EXPECT_NE(infoWindow->TitleLabel(), nullptr);
    EXPECT_NE(infoWindow->MessageLabel(), nullptr);
    EXPECT_NE(infoWindow->AcceptButton(), nullptr);

    go = Make("WaitingWindow");
    ASSERT_NE(go, nullptr);
    auto* waitingWindow = go->GetComponent<WaitingWindow>();
    ASSERT_NE(waitingWindow, nullptr);
    EXPECT_EQ(waitingWindow->WindowType(), WindowTypes::WaitingServerWindow);
    EXPECT_NE(waitingWindow->TitleLabel(), nullptr);
    EXPECT_NE(waitingWindow->MessageLabel(), nullptr);
    EXPECT_NE(waitingWindow->Particles(), nullptr);

    go = Make("RateUsWindow");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Window>()->WindowType(), WindowTypes::RateUsWindow);
    auto* rateUs = go->GetComponentInChildren<RateUsUI>(true);
    ASSERT_NE(rateUs, nullptr);
    EXPECT_EQ(rateUs->Stars().size(), 5u);
    for (const auto& star : rateUs->Stars())
        EXPECT_TRUE(star);
    EXPECT_NE(rateUs->RatingPanel(), nullptr);
    EXPECT_NE(rateUs->SupportPanel(), nullptr);
    EXPECT_NE(rateUs->AcceptRatingButton(), nullptr);
    EXPECT_NE(rateUs->SupportButton(), nullptr);
    EXPECT_FALSE(rateUs->SupportEmail().empty());

    EXPECT_FALSE(capture.Contains(LogType::Error, "")) << "no part is missing";
}

TEST_F(PopupTemplatesTest, TheShippedRateUsWindowTakesALowRatingToTheSupportMail) {
    platform::SystemBrowser::Reset();
    GameObject* go = Make("RateUsWindow");
    ASSERT_NE(go, nullptr);
    platform::Engine::RunFrame(0.02f);
    auto* rateUs = go->GetComponentInChildren<RateUsUI>(true);
    ASSERT_NE(rateUs, nullptr);
    EXPECT_EQ(rateUs->Rating(), 5);
    rateUs->SelectStar(rateUs->Stars()[1].Get());
    rateUs->AcceptRatingButton()->OnClick();
    EXPECT_TRUE(rateUs->SupportPanel()->activeSelf());
    EXPECT_FALSE(rateUs->RatingPanel()->activeSelf());
    rateUs->SupportButton()->OnClick();
    ASSERT_EQ(platform::SystemBrowser::OpenedUrls().size(), 1u);
    EXPECT_TRUE(platform::SystemBrowser::OpenedUrls()[0].starts_with(
        "mailto:" + rateUs->SupportEmail() + "?subject=Feedback%20on%20Dunmere&body="));
    platform::SystemBrowser::Reset();
}
