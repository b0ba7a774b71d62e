#include "services/analytics/AnalyticsInit.h"

#include <nlohmann/json.hpp>

#include "flow/GameController.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/Object.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Time.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/FirebaseAnalytics.h"

namespace game {

REGISTER_COMPONENT(AnalyticsInit);

REGISTER_RUN_STATE_RESET(AnalyticsInit::ResetForTests);

namespace {

std::string StringMember(const nlohmann::json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool IDFAWrapper::Parse(const std::string& idfaJson, IDFAWrapper& wrapper, std::string& error) {
    platform::ContentErrors errors;
    nlohmann::json root;
    if (!platform::ParseJsonText("{\"data\":" + idfaJson + "}", AnalyticsInit::IDFAs, root,
                                 errors)) {
        // Not the parser's words: they quote the text around the fault, which
        // may be a tester's id.
        error = "the list is not valid JSON";
        return false;
    }
    const auto data = root.find("data");
    if (data == root.end() || !data->is_array()) {
        error = "the list is not a JSON array";
        return false;
    }
    IDFAWrapper parsed;
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object()) {
            error = "an entry of the list is not a record";
            return false;
        }
        parsed.data.push_back({StringMember(entry, "OWNER"), StringMember(entry, "IDFA")});
    }
    wrapper = std::move(parsed);
    return true;
}

bool IDFAWrapper::Contains(const std::string& idfa) const {
    for (const IDFAEntry& entry : data) {
        if (entry.IDFA == idfa)
            return true;
    }
    return false;
}

std::string AdvertisingIdHelper::GetAndroidAdvertiserId() {
    std::string id;
    std::string failure;
    if (!platform::AdvertisingId::GetAdvertisingId(id, failure)) {
        platform::Debug::Log("Cant get advertising id " + failure);
        return std::string();
    }
    return id;
}

void AnalyticsInit::Awake() {
    if (!s_init)
        Init();
}

void AnalyticsInit::Init() {
    AnalyticsService::Initialize(&FirebaseAnalytics::Instance());
    s_init = true;
}

void AnalyticsInit::Start() {
    platform::Debug::Log(platform::DeviceInfo::operatingSystem());
    m_myIDFA = AdvertisingIdHelper::GetAndroidAdvertiserId();
    StartCoroutine(WaitForFirebaseAndGetRemoteConfig());
    // A device answers on a worker thread: the answer touches nothing but
    // the ready flag, the application object and the crash-report option.
    platform::Ref<AnalyticsInit> self(this);
    platform::AnalyticsClient::CheckAndFixDependenciesAsync(
        [self](platform::DependencyStatus status) {
            if (status != platform::DependencyStatus::Available) {
                platform::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                          std::string(platform::ToString(status)));
                return;
            }
            AnalyticsInit* init = self.Get();
            if (init == nullptr)
                return;
            init->m_app = &platform::AnalyticsClient::DefaultInstance();
            platform::Debug::Log("Firebase ready to use.");
            init->m_firebaseInit = true;
            platform::AnalyticsClient::SetReportUncaughtExceptionsAsFatal(true);
        });
}

platform::Routine AnalyticsInit::WaitForFirebaseAndGetRemoteConfig() {
    while (!m_firebaseInit.load())
        co_await platform::NextFrame{};
    CheckFirebaseRemoteConfigValues();
}

void AnalyticsInit::CheckFirebaseRemoteConfigValues() {
    platform::Debug::Log("Fetching data...");
    platform::Ref<AnalyticsInit> self(this);
    // A cache age of zero: always the values published now.
    platform::RemoteConfig::FetchAsync(0.0, [self](const platform::ServiceTask& fetchTask) {
        if (AnalyticsInit* init = self.Get())
            init->FetchComplete(fetchTask);
    });
}

void AnalyticsInit::FetchComplete(const platform::ServiceTask& fetchTask) {
    if (!fetchTask.isCompleted) {
        platform::Debug::LogError("Retrieval hasn't finished.");
        return;
    }
    const platform::LastFetchStatus status = platform::RemoteConfig::GetLastFetchStatus();
    if (status != platform::LastFetchStatus::Success) {
        platform::Debug::LogError(platform::Format("{0} was unsuccessful. LastFetchStatus: {1}",
                                                   "FetchComplete",
                                                   std::string(platform::ToString(status))));
        return;
    }
    platform::Ref<AnalyticsInit> self(this);
    platform::RemoteConfig::ActivateAsync([self](const platform::ServiceTask&) {
        AnalyticsInit* init = self.Get();
        if (init == nullptr)
            return;
        init->m_idfaJson = platform::RemoteConfig::GetStringValue(IDFAs);
        init->StartCoroutine(init->CheckIfIDFAIsInRemoteConfig());
    });
}

platform::Routine AnalyticsInit::CheckIfIDFAIsInRemoteConfig() {
    // The comparison ends by itself within its wait, so the game controller's
    // own time-out holds off meanwhile; it ends when the routine does, decided
    // or not.
    ++s_comparing;
    struct ComparingScope {
        ~ComparingScope() { --s_comparing; }
    } comparing;
    float waited = 0.0f;
    while ((m_idfaJson.empty() || m_myIDFA.empty()) && waited < IDFA_WAIT_LIMIT) {
        waited += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }
    IDFAWrapper wrapper;
    std::string error;
    if (!IDFAWrapper::Parse(m_idfaJson, wrapper, error)) {
        // The developer mode stays unknown; the game controller's wait ends
        // it as a normal device.
        platform::Debug::LogError(std::string("[ERROR] The tester list under ") + IDFAs +
                                  " is not a list of devices: " + error);
        co_return;
    }
    // The list names the testers' devices and the id is this device's: the
    // log says only how many are listed and whether this one is.
    platform::Debug::Log("idfaJson: " + std::to_string(wrapper.data.size()) + " entries");
    platform::Debug::Log(std::string("myIDFA: ") + (m_myIDFA.empty() ? "none" : "read"));
    const bool listed = wrapper.Contains(m_myIDFA);
    platform::Debug::Log(std::string("Found idfa: ") + (listed ? "True" : "False"));
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        platform::Debug::LogError("[ERROR] There is no GameController to take the developer mode.");
        co_return;
    }
    // A game that went on without the answer keeps the mode it started with.
    if (controller->DevMode() != 0) {
        platform::Debug::Log("The developer mode was decided already: " +
                             std::to_string(controller->DevMode()));
        co_return;
    }
    controller->SetDevMode(listed ? 2 : 1);
}

}  // namespace game
