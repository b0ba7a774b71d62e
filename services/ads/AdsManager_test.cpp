/*
 * Exercises the manager against the mediation layer, whose recorded load requests, forced failures
 * and held initialisation stand in for real ad traffic. Managers come from a JSON template, so
 * their unit ids pass through Deserialize as they do in the game. Time moves only when a test
 * calls Frames, which lets the waits between loads be measured from the recorded request times.
 * Tests that loop over cases reset the engine first, because a manager left over from the previous
 * pass would make the next one a duplicate.
 */
#include "services/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/AdMediation.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::AdFormat;
using platform::AdMediation;

// The tests repeat these two ids as literals when they force failures or show ads, so a change
// here has to be made there too.
constexpr const char* kFixture = R"({"name": "Ads", "components": [
    {"type": "AdsManager", "interstitialAdUnitId": "00000000000000a1",
     "rewardedAdUnitId": "00000000000000b2"}]})";

class AdsManagerTest : public platform::testkit::EngineTest {
protected:
    AdsManager* MakeManager() {
        WriteFile("templates/Ads.json", kFixture);
        platform::GameObject* go = platform::Instantiate("Ads");
        // Gives null when the template cannot be instantiated.
        return go != nullptr ? go->GetComponent<AdsManager>() : nullptr;
    }

    // Seconds between consecutive loads of the format, in order.
    static std::vector<float> LoadIntervals(AdFormat format) {
        std::vector<float> times;
        for (const platform::AdLoadRequest& load : AdMediation::LoadRequests()) {
            if (load.format == format)
                times.push_back(load.time);
        }
        std::vector<float> intervals;
        // Starting at 1 keeps an empty or single-entry list out of the loop: n loads give n - 1
        // intervals, and none for zero or one.
        for (size_t i = 1; i < times.size(); ++i)
            intervals.push_back(times[i] - times[i - 1]);
        return intervals;
    }
};

TEST_F(AdsManagerTest, FailedLoadsBackOffDoublingUpToTheCapAndASuccessStartsOver) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(format == AdFormat::Interstitial ? "interstitial" : "rewarded");
        platform::Engine::Reset();
        AdsManager* ads = MakeManager();
        ASSERT_NE(ads, nullptr);
        const bool interstitial = format == AdFormat::Interstitial;
        const std::string unit = interstitial ? "00000000000000a1" : "00000000000000b2";
        auto attempts = [&] {
            return interstitial ? ads->RetryAttemptInterstitial() : ads->RetryAttemptRewarded();
        };
        // Six failures reach the 64 s cap and two more show that the wait stays there.
        AdMediation::FailNextLoads(unit, 8);
        if (interstitial) {
            ads->InitializeInterstitialAds();
            ads->LoadInterstitial();
        } else {
            ads->InitializeRewardedAds();  // loads the first rewarded ad
        }
        // The failure is reported within the load call, so the count is already 1 before a frame
        // has run.
        EXPECT_EQ(attempts(), 1);
        // Eight failures, then the ninth load fills.
        Frames(2100, 0.125f);  // 254 s of waits
        const std::vector<float> expected{2, 4, 8, 16, 32, 64, 64, 64};
        const std::vector<float> intervals = LoadIntervals(format);
        ASSERT_EQ(intervals.size(), expected.size());
        // A wait ends on a frame, so an interval can run over by up to one step of 0.125 s; the
        // tolerance is just above that.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(intervals[i], expected[i], 0.15f) << "after failure " << i + 1;
        EXPECT_EQ(attempts(), 0) << "a load that fills resets the count";

        // The next failure waits 2 s again.
        AdMediation::FailNextLoads(unit, 1);
        if (interstitial)
            ads->LoadInterstitial();
        else
            ads->LoadRewardedAd();
        EXPECT_EQ(attempts(), 1);
        // These 5 s are enough for a 2 s retry but not for a 64 s one, so a count that had not
        // been reset would show up as a missing load.
        Frames(40, 0.125f);
        const std::vector<float> after = LoadIntervals(format);
        // Nine loads came before, then the failed one and its retry: eleven loads, ten intervals.
        ASSERT_EQ(after.size(), expected.size() + 2);
        EXPECT_NEAR(after.back(), 2.0f, 0.15f);
        EXPECT_EQ(attempts(), 0);
    }
}

TEST_F(AdsManagerTest, AClosedOrUndisplayableInterstitialIsReplacedAtOnce) {
    AdsManager* ads = MakeManager();
    ads->InitializeInterstitialAds();
    ads->LoadInterstitial();
    ASSERT_TRUE(AdMediation::IsInterstitialReady("00000000000000a1"));
    // Moves the clock on from the first load, so that the time check below can tell an immediate
    // replacement from the earlier request.
    Frames(3);
    AdMediation::ShowInterstitial("00000000000000a1");  // shown, then closed
    ASSERT_EQ(AdMediation::LoadRequests().size(), 2u);
    EXPECT_FLOAT_EQ(AdMediation::LoadRequests()[1].time, platform::Time::time());
    EXPECT_TRUE(AdMediation::IsInterstitialReady("00000000000000a1"));

    // A failed load leaves a retry waiting; a display that fails meanwhile
    // loads at once and leaves the count as it was.
    AdMediation::FailNextLoads("00000000000000a1", 2);
    ads->LoadInterstitial();
    ASSERT_EQ(ads->RetryAttemptInterstitial(), 1);
    // Cancels the second of the two forced failures, so the load that follows the failed display
    // can fill.
    AdMediation::FailNextLoads("00000000000000a1", 0);
    AdMediation::ShowInterstitial("00000000000000a1");
    // The four are the first load, the replacement after closing, the failed load and the
    // immediate one. No frame has run since the failure, so the waiting retry is not among them.
    EXPECT_EQ(AdMediation::LoadRequests().size(), 4u);
    EXPECT_EQ(ads->RetryAttemptInterstitial(), 0) << "the immediate load filled";
}

TEST_F(AdsManagerTest, StartUpSetsTheKeyAndRegistersTheInterstitialCallbacks) {
    struct Case {
        const char* name;
        bool sdkReadyAtOnce;
    };
    for (const Case& c : {Case{"ready at once", true}, Case{"never ready", false}}) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        AdMediation::HoldInitialization(!c.sdkReadyAtOnce);
        AdsManager* ads = MakeManager();
        platform::LogCapture log;
        // The routine runs up to its first wait inside this call, which is why the key and the
        // initialise call can be checked before any frame.
        ads->StartCoroutine(ads->StartMaxSdk());
        EXPECT_EQ(AdMediation::SdkKey(), AdsManager::SdkKey());
        EXPECT_EQ(AdMediation::InitializeCalls(), 1);
        EXPECT_EQ(AdMediation::OnSdkInitializedEvent().Count(), 1u);
        EXPECT_EQ(AdMediation::OnInterstitialLoadedEvent().Count(), c.sdkReadyAtOnce ? 1u : 0u)
            << "registered in the same frame only when the SDK is ready";
        Frames(1);
        EXPECT_EQ(AdMediation::OnInterstitialLoadedEvent().Count(), 1u);
        EXPECT_EQ(AdMediation::OnInterstitialAdFailedToDisplayEvent().Count(), 1u);
        EXPECT_TRUE(AdMediation::OnRewardedAdLoadedEvent().Empty());
        EXPECT_TRUE(AdMediation::LoadRequests().empty()) << "the start-up loads nothing";
        EXPECT_EQ(AdMediation::IsInitialized(), c.sdkReadyAtOnce);
        // Looks for the key in whatever the start-up logged, in both cases.
        for (const platform::LogEntry& entry : log.Entries())
            EXPECT_EQ(entry.message.find(AdsManager::SdkKey()), std::string::npos);
    }
}

// The readiness of the game's interstitial unit is only logged; without a
// manager nothing is asked.
TEST_F(AdsManagerTest, TheInterstitialReadinessIsLoggedForTheGamesUnit) {
    const std::string line = AdsManager::INTERSTITIAL_READY_LOG;
    {
        platform::LogCapture log;
        AdsManager::LogInterstitialReady();
        EXPECT_TRUE(log.Entries().empty()) << "no manager";
    }
    AdsManager* ads = MakeManager();
    ads->InitializeInterstitialAds();
    platform::LogCapture log;
    AdsManager::LogInterstitialReady();
    AdMediation::FailNextLoads("00000000000000a1", 1);
    ads->LoadInterstitial();
    AdsManager::LogInterstitialReady();
    // RetryDelay(1) is 2 s, or about 100 frames of 0.02 s; the five extra cover the truncating
    // cast and the frame on which the wait ends.
    Frames(static_cast<int>(AdsManager::RetryDelay(1) / 0.02f) + 5);  // the retry fills
    AdsManager::LogInterstitialReady();
    std::vector<std::string> shown;
    for (const platform::LogEntry& entry : log.Entries())
        shown.push_back(entry.message);
    // The three answers are taken before any load, after the failed load and after the retry has
    // filled.
    EXPECT_EQ(shown, (std::vector<std::string>{line + "False", line + "False", line + "True"}));
    EXPECT_EQ(AdMediation::LoadRequests().size(), 2u) << "the query loads nothing itself";
}

TEST(AdsManagerKeyTest, TheKeyIsEightySixLettersDigitsDashesOrUnderscores) {
    const std::string& key = AdsManager::SdkKey();
    EXPECT_EQ(key.size(), 86u);
    // std::isalnum is undefined for negative values, so the character is converted to unsigned
    // first.
    for (char ch : key)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') << ch;
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItsObjectAndTheFirstStaysRegistered) {
    AdsManager* first = MakeManager();
    platform::GameObject::Create("Ads2")->AddComponent<AdsManager>();
    // Gives the destruction requested in Awake a frame to take effect before the object is looked
    // up by name.
    Frames(1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(platform::GameObject::Find("Ads2"), nullptr);
}

}  // namespace
}  // namespace game
