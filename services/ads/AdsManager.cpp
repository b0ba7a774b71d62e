/*
 * Runs the ad side of the app as one scene component: it starts the mediation SDK, subscribes its
 * own methods to the SDK's events and turns their outcomes into new loads. StartMaxSdk only
 * registers the interstitial handlers; a load begins when LoadInterstitial or
 * InitializeRewardedAds is called. From then on the handlers keep a format going: a failed load
 * schedules a later one, a closed or undisplayable ad is replaced at once, and a fill clears the
 * failure count. The two formats share no counter or unit id. Handlers are bound to this object,
 * so OnDestroy has to remove them.
 */
#include "services/ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

#ifndef SURVIVOR_AD_SDK_KEY
#error "SURVIVOR_AD_SDK_KEY is set by services/CMakeLists.txt"
#endif

namespace game {

REGISTER_COMPONENT(AdsManager);

namespace {

using platform::AdMediation;

// The key under which the one shared initialised handler is subscribed, so a
// second start-up does not add another.
const int kSdkInitializedHandlerKey = 0;

}  // namespace

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference. A build without the macro stops at the #error above.
const std::string& AdsManager::SdkKey() {
    static const std::string key = SURVIVOR_AD_SDK_KEY;
    return key;
}

void AdsManager::LogInterstitialReady() {
    const AdsManager* ads = Instance();
    if (ads == nullptr)
        return;
    // The prefix is wrapped in std::string because two plain character pointers cannot be joined
    // with +.
    platform::Debug::Log(
        std::string(INTERSTITIAL_READY_LOG) +
        (AdMediation::IsInterstitialReady(ads->interstitialAdUnitId) ? "True" : "False"));
}

void AdsManager::Awake() {
    // The first manager to wake keeps the registration. An empty reference, or one that already
    // points here, falls through to the assignment below.
    if (s_instance && s_instance.Get() != this) {
        // This removes the whole game object, with its other components, and returns before
        // s_instance can be changed.
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void AdsManager::OnDestroy() {
    Unsubscribe();
    // A duplicate destroyed by Awake also comes through here; without this comparison it would
    // clear the registration of the manager that stays.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void AdsManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("interstitialAdUnitId", interstitialAdUnitId);
    reader.Optional("rewardedAdUnitId", rewardedAdUnitId);
}

platform::Routine AdsManager::StartMaxSdk() {
    // The game needs nothing of the initialised event; the handler only has
    // to be there when the SDK raises it.
    AdMediation::OnSdkInitializedEvent().Subscribe(&kSdkInitializedHandlerKey, [] {});
    // InitializeSdk takes no key, so the key has to be set before it is called.
    AdMediation::SetSdkKey(SdkKey());
    AdMediation::InitializeSdk();
    // This is a single check and not a loop. An SDK that is ready at once costs no frame, and one
    // that is still not ready a frame later does not hold up the registration below.
    if (!AdMediation::IsInitialized()) {
        // The routine runs on the game controller, which may outlive us.
        platform::Ref<AdsManager> self = this;
        co_await platform::NextFrame{};
        // No member may be touched between the resume and this check, since the object may have
        // been destroyed during the frame.
        if (!self)
            co_return;
    }
    InitializeInterstitialAds();
}

// Subscribes without loading, unlike InitializeRewardedAds. A handler added here needs a matching
// line in Unsubscribe with the same object and method.
void AdsManager::InitializeInterstitialAds() {
    AdMediation::OnInterstitialLoadedEvent().Subscribe(this,
                                                       &AdsManager::OnInterstitialLoadedEvent);
    AdMediation::OnInterstitialLoadFailedEvent().Subscribe(
        this, &AdsManager::OnInterstitialLoadFailedEvent);
    AdMediation::OnInterstitialDisplayedEvent().Subscribe(
        this, &AdsManager::OnInterstitialDisplayedEvent);
    AdMediation::OnInterstitialClickedEvent().Subscribe(this,
                                                        &AdsManager::OnInterstitialClickedEvent);
    AdMediation::OnInterstitialHiddenEvent().Subscribe(this,
                                                       &AdsManager::OnInterstitialHiddenEvent);
    AdMediation::OnInterstitialAdFailedToDisplayEvent().Subscribe(
        this, &AdsManager::OnInterstitialAdFailedToDisplayEvent);
}

void AdsManager::LoadInterstitial() {
    AdMediation::LoadInterstitial(interstitialAdUnitId);
}

void AdsManager::InitializeRewardedAds() {
    AdMediation::OnRewardedAdLoadedEvent().Subscribe(this, &AdsManager::OnRewardedAdLoadedEvent);
    AdMediation::OnRewardedAdLoadFailedEvent().Subscribe(this,
                                                         &AdsManager::OnRewardedAdLoadFailedEvent);
    AdMediation::OnRewardedAdDisplayedEvent().Subscribe(this,
                                                        &AdsManager::OnRewardedAdDisplayedEvent);
    AdMediation::OnRewardedAdClickedEvent().Subscribe(this, &AdsManager::OnRewardedAdClickedEvent);
    AdMediation::OnRewardedAdRevenuePaidEvent().Subscribe(
        this, &AdsManager::OnRewardedAdRevenuePaidEvent);
    AdMediation::OnRewardedAdHiddenEvent().Subscribe(this, &AdsManager::OnRewardedAdHiddenEvent);
    AdMediation::OnRewardedAdFailedToDisplayEvent().Subscribe(
        this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    AdMediation::OnRewardedAdReceivedRewardEvent().Subscribe(
        this, &AdsManager::OnRewardedAdReceivedRewardEvent);
    // The load comes after the subscriptions because its result can be reported inside the call
    // itself, and an earlier load would have no handler listening.
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    AdMediation::LoadRewardedAd(rewardedAdUnitId);
}

// The exponent is capped before the power is taken: 1 failure gives 2 s, 3 give 8 s, 6 give 64 s,
// and 9 still give 64 s. Zero would give 1 s, but the handlers count the failure first, so their
// shortest wait is 2 s.
float AdsManager::RetryDelay(int failures) {
    return std::exp2(static_cast<float>(std::min(MAX_RETRY_EXPONENT, failures)));
}

platform::Routine AdsManager::LoadInterstitialAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    LoadInterstitial();
}

platform::Routine AdsManager::LoadRewardedAdAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    LoadRewardedAd();
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const platform::AdInfo&) {
    retryAttemptInterstitial = 0;
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const platform::AdErrorInfo&) {
    // Counting comes before the delay is worked out, so the first failure waits 2 s and not 1 s.
    // The count itself goes on rising past the cap.
    ++retryAttemptInterstitial;
    StartCoroutine(LoadInterstitialAfter(RetryDelay(retryAttemptInterstitial)));
}

void AdsManager::OnInterstitialDisplayedEvent(const std::string&, const platform::AdInfo&) {}

void AdsManager::OnInterstitialClickedEvent(const std::string&, const platform::AdInfo&) {}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const platform::AdInfo&) {
    LoadInterstitial();
}

// A failed display is not counted as a failed load, so there is no wait and the counter stays. If
// the replacement fails to load, OnInterstitialLoadFailedEvent takes over with the back-off.
void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&,
                                                      const platform::AdErrorInfo&,
                                                      const platform::AdInfo&) {
    LoadInterstitial();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    retryAttemptRewarded = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const platform::AdErrorInfo&) {
    // Rewarded failures have their own counter, so trouble with one format does not lengthen the
    // waits of the other.
    ++retryAttemptRewarded;
    StartCoroutine(LoadRewardedAdAfter(RetryDelay(retryAttemptRewarded)));
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const platform::AdInfo&) {}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const platform::AdInfo&) {}

void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const platform::AdInfo&) {}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const platform::AdInfo&) {
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo&,
                                                  const platform::AdInfo&) {
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdReward&,
                                                 const platform::AdInfo&) {}

// Covers both formats even though the start-up subscribes only the interstitial one. The shared
// initialised handler stays: it has its own key and captures nothing of this object.
void AdsManager::Unsubscribe() {
    AdMediation::OnInterstitialLoadedEvent().Unsubscribe(this,
                                                         &AdsManager::OnInterstitialLoadedEvent);
    AdMediation::OnInterstitialLoadFailedEvent().Unsubscribe(
        this, &AdsManager::OnInterstitialLoadFailedEvent);
    AdMediation::OnInterstitialDisplayedEvent().Unsubscribe(
        this, &AdsManager::OnInterstitialDisplayedEvent);
    AdMediation::OnInterstitialClickedEvent().Unsubscribe(this,
                                                          &AdsManager::OnInterstitialClickedEvent);
    AdMediation::OnInterstitialHiddenEvent().Unsubscribe(this,
                                                         &AdsManager::OnInterstitialHiddenEvent);
    AdMediation::OnInterstitialAdFailedToDisplayEvent().Unsubscribe(
        this, &AdsManager::OnInterstitialAdFailedToDisplayEvent);
    AdMediation::OnRewardedAdLoadedEvent().Unsubscribe(this, &AdsManager::OnRewardedAdLoadedEvent);
    AdMediation::OnRewardedAdLoadFailedEvent().Unsubscribe(
        this, &AdsManager::OnRewardedAdLoadFailedEvent);
    AdMediation::OnRewardedAdDisplayedEvent().Unsubscribe(this,
                                                          &AdsManager::OnRewardedAdDisplayedEvent);
    AdMediation::OnRewardedAdClickedEvent().Unsubscribe(this,
                                                        &AdsManager::OnRewardedAdClickedEvent);
    AdMediation::OnRewardedAdRevenuePaidEvent().Unsubscribe(
        this, &AdsManager::OnRewardedAdRevenuePaidEvent);
    AdMediation::OnRewardedAdHiddenEvent().Unsubscribe(this, &AdsManager::OnRewardedAdHiddenEvent);
    AdMediation::OnRewardedAdFailedToDisplayEvent().Unsubscribe(
        this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    AdMediation::OnRewardedAdReceivedRewardEvent().Unsubscribe(
        this, &AdsManager::OnRewardedAdReceivedRewardEvent);
}

}  // namespace game
