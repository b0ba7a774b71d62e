// The ad-mediation SDK: the app's key, initialisation, and interstitial and
// rewarded ad units that load and raise their events. This headless platform
// has no ad network behind it: the SDK records what it was asked, answers a
// load at once (with a failure where a test scripted one) and raises the
// display events when a test plays an ad through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// What the SDK tells about a loaded or shown ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "Headless";
};

// Why a load or a display failed.
struct AdErrorInfo {
    int code = 0;
    std::string message;
};

// A rewarded ad's reward.
struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdFormat { Interstitial, Rewarded };

// One load the SDK was asked for.
struct AdLoadRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitIdentifier;
    // Scaled game time of the request (Time::time).
    float time = 0.0f;
};

class AdMediation {
public:
    AdMediation() = delete;

    // The error code of a scripted load failure: no ad to fill the unit.
    static constexpr int NO_FILL = 204;

    static void SetSdkKey(std::string_view key);
    static const std::string& SdkKey();
    // Starts the SDK. It is initialised at once and raises
    // OnSdkInitializedEvent, unless a test held the initialisation back.
    static void InitializeSdk();
    static bool IsInitialized();
    static int InitializeCalls();
    static Event<>& OnSdkInitializedEvent();

    // Asks for an ad of the unit; the answer (a loaded or a load-failed
    // event) comes before the call returns.
    static void LoadInterstitial(std::string_view adUnitIdentifier);
    static void LoadRewardedAd(std::string_view adUnitIdentifier);
    static bool IsInterstitialReady(std::string_view adUnitIdentifier);
    static bool IsRewardedAdReady(std::string_view adUnitIdentifier);

    // Interstitial events, each with the ad unit.
    static Event<const std::string&, const AdInfo&>& OnInterstitialLoadedEvent();
    static Event<const std::string&, const AdErrorInfo&>& OnInterstitialLoadFailedEvent();
    static Event<const std::string&, const AdInfo&>& OnInterstitialDisplayedEvent();
    static Event<const std::string&, const AdInfo&>& OnInterstitialClickedEvent();
    static Event<const std::string&, const AdInfo&>& OnInterstitialHiddenEvent();
    static Event<const std::string&, const AdErrorInfo&, const AdInfo&>&
    OnInterstitialAdFailedToDisplayEvent();
    // Rewarded events.
    static Event<const std::string&, const AdInfo&>& OnRewardedAdLoadedEvent();
    static Event<const std::string&, const AdErrorInfo&>& OnRewardedAdLoadFailedEvent();
    static Event<const std::string&, const AdInfo&>& OnRewardedAdDisplayedEvent();
    static Event<const std::string&, const AdInfo&>& OnRewardedAdClickedEvent();
    static Event<const std::string&, const AdInfo&>& OnRewardedAdRevenuePaidEvent();
    static Event<const std::string&, const AdInfo&>& OnRewardedAdHiddenEvent();
    static Event<const std::string&, const AdErrorInfo&, const AdInfo&>&
    OnRewardedAdFailedToDisplayEvent();
    static Event<const std::string&, const AdReward&, const AdInfo&>&
    OnRewardedAdReceivedRewardEvent();

    // --- What tests drive and read ---

    // Every load asked for since the last reset, oldest first.
    static const std::vector<AdLoadRequest>& LoadRequests();
    // The next `count` loads of the unit fail with NO_FILL.
    static void FailNextLoads(std::string_view adUnitIdentifier, int count);
    // Holds InitializeSdk back: the SDK stays uninitialised until
    // CompleteInitialization.
    static void HoldInitialization(bool hold);
    static void CompleteInitialization();
    // Plays a loaded interstitial through: displayed, then hidden when the
    // player closes it. A unit with no loaded ad fails to display.
    static void ShowInterstitial(std::string_view adUnitIdentifier);

    // Forgets the key, the initialisation, the loads, the scripts and every
    // subscriber.
    static void Reset();
};

}  // namespace platform
