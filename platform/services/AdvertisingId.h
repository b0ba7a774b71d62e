// The device's advertising id, as the advertising-id service of the
// device's app store hands it out. Headless there is no such service: the id
// is all zeros, the id a device reports for a player who limits ad
// tracking, unless a test or the runner sets another or makes the reads fail.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class AdvertisingId {
public:
    AdvertisingId() = delete;

    static constexpr std::string_view LIMITED_AD_TRACKING_ID =
        "00000000-0000-0000-0000-000000000000";

    // The id; false, with the service's message in `failure`, when it cannot
    // be read.
    static bool GetAdvertisingId(std::string& id, std::string& failure);

    static void SetAdvertisingId(std::string_view id);
    // Every later read fails with `message`.
    static void SetFailure(std::string_view message);
    // Back to the all-zero id.
    static void Reset();
};

}  // namespace platform
