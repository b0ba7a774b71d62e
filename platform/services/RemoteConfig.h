// The remote-configuration client: values the app's backend publishes,
// fetched and then activated before the app reads them, so a value never
// changes under the app's feet. This headless platform has no backend: the
// published values are what the runner or a test publishes, and the backend
// answers a fetch at once, before the call returns.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// An asynchronous request as its continuation sees it.
struct ServiceTask {
    bool isCompleted = false;
    bool isFaulted = false;
};

enum class LastFetchStatus { Success, Failure, Pending };
std::string_view ToString(LastFetchStatus status);

class RemoteConfig {
public:
    RemoteConfig() = delete;

    // Fetches the published values; the continuation runs on the main thread
    // when the fetch ends. Headless nothing is cached between fetches, so
    // every cache age behaves as zero.
    static void FetchAsync(double cacheExpirationSeconds,
                           std::function<void(const ServiceTask&)> onCompleted);
    // Pending until a fetch ends, then whether the last one succeeded.
    static LastFetchStatus GetLastFetchStatus();
    // Makes the values of the last successful fetch the active ones.
    static void ActivateAsync(std::function<void(const ServiceTask&)> onCompleted);
    // The active value of `key`; "" when it has none.
    static std::string GetStringValue(std::string_view key);

    // The backend, for the runner and tests.
    enum class FetchAnswer {
        Success,
        Failure,
        // The fetch never ends: its continuation is never called.
        None,
    };
    static void SetFetchAnswer(FetchAnswer answer);
    static void SetPublishedValue(std::string_view key, std::string_view value);
    // Publishes the members of the JSON object in `file`, each a string,
    // instead of the values published so far; no file publishes nothing. A
    // file that is not a JSON object publishes nothing and a member that is
    // not a string is left out, each logged as an error naming the file (and
    // the member), and the answer is false.
    static bool LoadPublishedValues(const std::filesystem::path& file);

    // No value published, fetched or active; fetches succeed.
    static void Reset();
};

}  // namespace platform
