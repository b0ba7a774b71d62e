#include "platform/services/RemoteConfig.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace platform {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

struct RemoteConfigState {
    RemoteConfig::FetchAnswer answer = RemoteConfig::FetchAnswer::Success;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    Values published;
    Values fetched;
    Values active;
};

RemoteConfigState& State() {
    static RemoteConfigState state;
    return state;
}

}  // namespace

std::string_view ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

void RemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/,
                              std::function<void(const ServiceTask&)> onCompleted) {
    RemoteConfigState& state = State();
    ServiceTask task;
    switch (state.answer) {
        case FetchAnswer::None:
            state.lastFetchStatus = LastFetchStatus::Pending;
            return;
        case FetchAnswer::Failure:
            state.lastFetchStatus = LastFetchStatus::Failure;
            task.isFaulted = true;
            break;
        case FetchAnswer::Success:
            state.lastFetchStatus = LastFetchStatus::Success;
            state.fetched = state.published;
            break;
    }
    task.isCompleted = true;
    if (onCompleted)
        onCompleted(task);
}

LastFetchStatus RemoteConfig::GetLastFetchStatus() {
    return State().lastFetchStatus;
}

void RemoteConfig::ActivateAsync(std::function<void(const ServiceTask&)> onCompleted) {
    State().active = State().fetched;
    if (onCompleted)
        onCompleted(ServiceTask{true, false});
}

std::string RemoteConfig::GetStringValue(std::string_view key) {
    const Values& active = State().active;
    const auto it = active.find(key);
    return it != active.end() ? it->second : std::string();
}

void RemoteConfig::SetFetchAnswer(FetchAnswer answer) {
    State().answer = answer;
}

void RemoteConfig::SetPublishedValue(std::string_view key, std::string_view value) {
    State().published.insert_or_assign(std::string(key), std::string(value));
}

bool RemoteConfig::LoadPublishedValues(const std::filesystem::path& file) {
    Values& published = State().published;
    published.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    ContentErrors errors;
    nlohmann::json root;
    if (ParseJsonFile(file, root, errors) && !root.is_object())
        errors.Add(file.string(), "", "the remote configuration must be a JSON object");
    if (errors.Empty()) {
        for (const auto& [key, value] : root.items()) {
            if (value.is_string())
                published.emplace(key, value.get<std::string>());
            else
                errors.Add(file.string(), key, "a remote configuration value must be a string");
        }
    }
    for (const ContentError& error : errors)
        Debug::LogError("[ERROR] Remote configuration: " + error.ToString());
    return errors.Empty();
}

void RemoteConfig::Reset() {
    State() = RemoteConfigState{};
}

}  // namespace platform
