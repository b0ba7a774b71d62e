#include "platform/services/SystemBrowser.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

}  // namespace

void SystemBrowser::OpenURL(std::string_view url) {
    Opened().emplace_back(url);
}

const std::vector<std::string>& SystemBrowser::OpenedUrls() {
    return Opened();
}

// The URLs a run opened are its own.
REGISTER_RUN_STATE_RESET(SystemBrowser::Reset);

void SystemBrowser::Reset() {
    Opened().clear();
}

}  // namespace platform
