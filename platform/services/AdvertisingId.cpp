#include "platform/services/AdvertisingId.h"

namespace platform {
namespace {

struct AdvertisingIdState {
    std::string id{AdvertisingId::LIMITED_AD_TRACKING_ID};
    bool fails = false;
    std::string failure;
};

AdvertisingIdState& State() {
    static AdvertisingIdState state;
    return state;
}

}  // namespace

bool AdvertisingId::GetAdvertisingId(std::string& id, std::string& failure) {
    const AdvertisingIdState& state = State();
    if (state.fails) {
        failure = state.failure;
        return false;
    }
    id = state.id;
    return true;
}

void AdvertisingId::SetAdvertisingId(std::string_view id) {
    State().id = id;
    State().fails = false;
}

void AdvertisingId::SetFailure(std::string_view message) {
    State().fails = true;
    State().failure = message;
}

void AdvertisingId::Reset() {
    State() = AdvertisingIdState{};
}

}  // namespace platform
