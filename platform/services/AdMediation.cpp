#include "platform/services/AdMediation.h"

#include <map>
#include <memory>

#include "platform/core/RunState.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct AdMediationState {
    std::string sdkKey;
    bool initialized = false;
    bool holdInitialization = false;
    int initializeCalls = 0;
    std::vector<AdLoadRequest> loads;
    // Scripted failures left, per format and unit.
    std::map<std::pair<AdFormat, std::string>, int> failuresLeft;
    // Units with a loaded ad that was not shown yet.
    std::map<std::pair<AdFormat, std::string>, bool> ready;

    Event<> sdkInitialized;
    Event<const std::string&, const AdInfo&> interstitialLoaded;
    Event<const std::string&, const AdErrorInfo&> interstitialLoadFailed;
    Event<const std::string&, const AdInfo&> interstitialDisplayed;
    Event<const std::string&, const AdInfo&> interstitialClicked;
    Event<const std::string&, const AdInfo&> interstitialHidden;
    Event<const std::string&, const AdErrorInfo&, const AdInfo&> interstitialDisplayFailed;
    Event<const std::string&, const AdInfo&> rewardedLoaded;
    Event<const std::string&, const AdErrorInfo&> rewardedLoadFailed;
    Event<const std::string&, const AdInfo&> rewardedDisplayed;
    Event<const std::string&, const AdInfo&> rewardedClicked;
    Event<const std::string&, const AdInfo&> rewardedRevenuePaid;
    Event<const std::string&, const AdInfo&> rewardedHidden;
    Event<const std::string&, const AdErrorInfo&, const AdInfo&> rewardedDisplayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> rewardedReceivedReward;
};

// Behind a pointer: the events cannot be assigned, so a reset makes a new
// state.
std::unique_ptr<AdMediationState>& Holder() {
    static std::unique_ptr<AdMediationState> state = std::make_unique<AdMediationState>();
    return state;
}

AdMediationState& State() {
    return *Holder();
}

// Records the load and answers it: a scripted failure, or a loaded ad.
// Returns true when the ad loaded.
bool AnswerLoad(AdFormat format, std::string_view adUnitIdentifier) {
    AdMediationState& state = State();
    const std::string unit(adUnitIdentifier);
    state.loads.push_back({format, unit, Time::time()});
    auto key = std::make_pair(format, unit);
    auto failures = state.failuresLeft.find(key);
    if (failures != state.failuresLeft.end() && failures->second > 0) {
        --failures->second;
        state.ready[key] = false;
        return false;
    }
    state.ready[key] = true;
    return true;
}

}  // namespace

void AdMediation::SetSdkKey(std::string_view key) {
    State().sdkKey = key;
}

const std::string& AdMediation::SdkKey() {
    return State().sdkKey;
}

void AdMediation::InitializeSdk() {
    AdMediationState& state = State();
    ++state.initializeCalls;
    if (!state.holdInitialization)
        CompleteInitialization();
}

bool AdMediation::IsInitialized() {
    return State().initialized;
}

int AdMediation::InitializeCalls() {
    return State().initializeCalls;
}

Event<>& AdMediation::OnSdkInitializedEvent() {
    return State().sdkInitialized;
}

void AdMediation::LoadInterstitial(std::string_view adUnitIdentifier) {
    const std::string unit(adUnitIdentifier);
    if (AnswerLoad(AdFormat::Interstitial, unit))
        State().interstitialLoaded.Invoke(unit, AdInfo{unit});
    else
        State().interstitialLoadFailed.Invoke(unit, AdErrorInfo{NO_FILL, "No Fill"});
}

void AdMediation::LoadRewardedAd(std::string_view adUnitIdentifier) {
    const std::string unit(adUnitIdentifier);
    if (AnswerLoad(AdFormat::Rewarded, unit))
        State().rewardedLoaded.Invoke(unit, AdInfo{unit});
    else
        State().rewardedLoadFailed.Invoke(unit, AdErrorInfo{NO_FILL, "No Fill"});
}

bool AdMediation::IsInterstitialReady(std::string_view adUnitIdentifier) {
    auto it = State().ready.find({AdFormat::Interstitial, std::string(adUnitIdentifier)});
    return it != State().ready.end() && it->second;
}

bool AdMediation::IsRewardedAdReady(std::string_view adUnitIdentifier) {
    auto it = State().ready.find({AdFormat::Rewarded, std::string(adUnitIdentifier)});
    return it != State().ready.end() && it->second;
}

Event<const std::string&, const AdInfo&>& AdMediation::OnInterstitialLoadedEvent() {
    return State().interstitialLoaded;
}
Event<const std::string&, const AdErrorInfo&>& AdMediation::OnInterstitialLoadFailedEvent() {
    return State().interstitialLoadFailed;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnInterstitialDisplayedEvent() {
    return State().interstitialDisplayed;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnInterstitialClickedEvent() {
    return State().interstitialClicked;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnInterstitialHiddenEvent() {
    return State().interstitialHidden;
}
Event<const std::string&, const AdErrorInfo&, const AdInfo&>&
AdMediation::OnInterstitialAdFailedToDisplayEvent() {
    return State().interstitialDisplayFailed;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnRewardedAdLoadedEvent() {
    return State().rewardedLoaded;
}
Event<const std::string&, const AdErrorInfo&>& AdMediation::OnRewardedAdLoadFailedEvent() {
    return State().rewardedLoadFailed;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnRewardedAdDisplayedEvent() {
    return State().rewardedDisplayed;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnRewardedAdClickedEvent() {
    return State().rewardedClicked;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnRewardedAdRevenuePaidEvent() {
    return State().rewardedRevenuePaid;
}
Event<const std::string&, const AdInfo&>& AdMediation::OnRewardedAdHiddenEvent() {
    return State().rewardedHidden;
}
Event<const std::string&, const AdErrorInfo&, const AdInfo&>&
AdMediation::OnRewardedAdFailedToDisplayEvent() {
    return State().rewardedDisplayFailed;
}
Event<const std::string&, const AdReward&, const AdInfo&>&
AdMediation::OnRewardedAdReceivedRewardEvent() {
    return State().rewardedReceivedReward;
}

const std::vector<AdLoadRequest>& AdMediation::LoadRequests() {
    return State().loads;
}

void AdMediation::FailNextLoads(std::string_view adUnitIdentifier, int count) {
    AdMediationState& state = State();
    const std::string unit(adUnitIdentifier);
    state.failuresLeft[{AdFormat::Interstitial, unit}] = count;
    state.failuresLeft[{AdFormat::Rewarded, unit}] = count;
}

void AdMediation::HoldInitialization(bool hold) {
    State().holdInitialization = hold;
}

void AdMediation::CompleteInitialization() {
    AdMediationState& state = State();
    if (state.initialized)
        return;
    state.initialized = true;
    state.sdkInitialized.Invoke();
}

void AdMediation::ShowInterstitial(std::string_view adUnitIdentifier) {
    AdMediationState& state = State();
    const std::string unit(adUnitIdentifier);
    const AdInfo info{unit};
    if (!IsInterstitialReady(unit)) {
        state.interstitialDisplayFailed.Invoke(unit, AdErrorInfo{-1, "Ad not ready"}, info);
        return;
    }
    state.ready[{AdFormat::Interstitial, unit}] = false;
    state.interstitialDisplayed.Invoke(unit, info);
    state.interstitialHidden.Invoke(unit, info);
}

// An app run starts with an SDK that knows nothing.
REGISTER_RUN_STATE_RESET(AdMediation::Reset);

void AdMediation::Reset() {
    Holder() = std::make_unique<AdMediationState>();
}

}  // namespace platform
