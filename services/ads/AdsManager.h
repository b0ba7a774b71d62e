// The ad-mediation start-up of the app: initialises the mediation SDK with the
// game's key early in start-up, registers the interstitial callbacks, and
// keeps the interstitial and rewarded units loaded with a capped back-off.
// The game shows no ad, so no load is requested in a normal run.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/services/AdMediation.h"

namespace game {

class AdsManager : public platform::Component {
public:
    // The longest wait between failed loads is 2^MAX_RETRY_EXPONENT seconds.
    static constexpr int MAX_RETRY_EXPONENT = 6;
    // The readiness log line, followed by "True" or "False".
    static constexpr const char* INTERSTITIAL_READY_LOG = "Interstitial ad ready: ";

    // The registered manager, or none.
    static AdsManager* Instance() { return s_instance.Get(); }

    // The game's SDK key, a build setting (SURVIVOR_AD_SDK_KEY); never
    // logged.
    static const std::string& SdkKey();

    // The frame-stepped start-up: key, initialisation, at most one frame's
    // wait for the SDK, then the interstitial callbacks. The game controller
    // runs it on itself.
    platform::Routine StartMaxSdk();

    void InitializeInterstitialAds();
    void LoadInterstitial();
    // Subscribes the rewarded callbacks and loads the first rewarded ad.
    void InitializeRewardedAds();
    void LoadRewardedAd();

    // Asks the SDK whether an interstitial of the game's unit is ready and
    // only logs the answer, as claiming a quest reward and the world map's
    // tutorial do. Nothing without a registered manager.
    static void LogInterstitialReady();

    // Seconds before the next load after `failures` consecutive failures.
    static float RetryDelay(int failures);

    const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }
    int RetryAttemptInterstitial() const { return retryAttemptInterstitial; }
    int RetryAttemptRewarded() const { return retryAttemptRewarded; }

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(platform::JsonReader& reader) override;

    // SDK handlers.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                       const platform::AdErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const platform::AdErrorInfo& errorInfo,
                                              const platform::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                     const platform::AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const platform::AdErrorInfo& errorInfo,
                                          const platform::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const platform::AdReward& reward,
                                         const platform::AdInfo& adInfo);

private:
    // The engine's delayed call: the load after `seconds` of scaled time.
    platform::Routine LoadInterstitialAfter(float seconds);
    platform::Routine LoadRewardedAdAfter(float seconds);
    void Unsubscribe();

    std::string interstitialAdUnitId;
    int retryAttemptInterstitial = 0;
    std::string rewardedAdUnitId;
    int retryAttemptRewarded = 0;

    static inline platform::Ref<AdsManager> s_instance;
};

}  // namespace game
