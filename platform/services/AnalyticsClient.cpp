#include "platform/services/AnalyticsClient.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

namespace platform {
namespace {

struct AnalyticsState {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool reportUncaughtExceptionsAsFatal = false;
    std::vector<AnalyticsEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::filesystem::path recordFile;
    bool recordFileWarned = false;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void AppendRecord(const nlohmann::ordered_json& line) {
    AnalyticsState& state = State();
    if (state.recordFile.empty())
        return;
    std::error_code ec;
    if (state.recordFile.has_parent_path())
        std::filesystem::create_directories(state.recordFile.parent_path(), ec);
    std::ofstream out(state.recordFile, std::ios::binary | std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !state.recordFileWarned) {
        state.recordFileWarned = true;
        Debug::LogWarning("[WARNING] Analytics: could not write the record file " +
                          state.recordFile.string());
    }
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsClient::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onCompleted) {
    if (onCompleted)
        onCompleted(State().dependencyStatus);
}

const AnalyticsApp& AnalyticsClient::DefaultInstance() {
    static const AnalyticsApp app;
    return app;
}

void AnalyticsClient::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    AppendRecord({{"event", name}, {"parameters", std::move(values)}});
    State().events.push_back({std::string(name), std::move(parameters)});
}

void AnalyticsClient::SetUserProperty(std::string_view name, std::string_view value) {
    AppendRecord({{"user_property", name}, {"value", value}});
    State().userProperties.emplace_back(name, value);
}

bool AnalyticsClient::ReportUncaughtExceptionsAsFatal() {
    return State().reportUncaughtExceptionsAsFatal;
}

void AnalyticsClient::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    State().reportUncaughtExceptionsAsFatal = fatal;
}

const std::vector<AnalyticsEvent>& AnalyticsClient::LoggedEvents() {
    return State().events;
}

const std::vector<std::pair<std::string, std::string>>& AnalyticsClient::UserProperties() {
    return State().userProperties;
}

void AnalyticsClient::SetDependencyStatus(DependencyStatus status) {
    State().dependencyStatus = status;
}

void AnalyticsClient::SetRecordFile(const std::filesystem::path& path) {
    State().recordFile = path;
    State().recordFileWarned = false;
}

void AnalyticsClient::Reset() {
    State() = AnalyticsState{};
}

}  // namespace platform
