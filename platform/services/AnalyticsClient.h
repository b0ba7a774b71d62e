// The analytics and crash-report client: the readiness check an app makes
// before its first call, events with typed parameters and user properties.
// This headless platform has no analytics backend; the client keeps what it
// was sent, in order, and, once given a record file, appends each event and
// user property to it as one JSON line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One parameter of an event: text, a whole number or a floating-point number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

// The events the client was sent.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The answer of the readiness check: Available, or why the client cannot run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

// The client's default application object: what an app keeps once the client
// is ready. Lives for the whole run.
class AnalyticsApp {
public:
    const std::string& Name() const { return m_name; }

private:
    std::string m_name = "[DEFAULT]";
};

class AnalyticsClient {
public:
    AnalyticsClient() = delete;

    // Checks that everything the client needs is there. Headless, the answer
    // (Available unless a test set another) comes at once, before the call
    // returns.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted);
    static const AnalyticsApp& DefaultInstance();

    static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);

    // Crash reports: whether an uncaught exception is reported as fatal.
    static bool ReportUncaughtExceptionsAsFatal();
    static void SetReportUncaughtExceptionsAsFatal(bool fatal);

    // What was sent since the last reset, oldest first.
    static const std::vector<AnalyticsEvent>& LoggedEvents();
    static const std::vector<std::pair<std::string, std::string>>& UserProperties();

    // The answer of the next readiness checks.
    static void SetDependencyStatus(DependencyStatus status);
    // Appends every later event ({"event": name, "parameters": {...}} in
    // sending order) and user property ({"user_property": name, "value": v})
    // to `path` as one line each; an empty path writes nothing. A file that
    // cannot be written is warned about once and the client goes on.
    static void SetRecordFile(const std::filesystem::path& path);

    // Forgets what was sent, the record file and the test settings.
    static void Reset();
};

}  // namespace platform
