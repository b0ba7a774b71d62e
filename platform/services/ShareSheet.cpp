#include "platform/services/ShareSheet.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {

constexpr std::string_view DEFAULT_PACKAGE_NAME = "com.survivor.game";

struct ShareState {
    std::string packageName{DEFAULT_PACKAGE_NAME};
    std::vector<ShareIntent> started;
};

ShareState& State() {
    static ShareState state;
    return state;
}

}  // namespace

const std::string& ShareSheet::PackageName() {
    return State().packageName;
}

void ShareSheet::SetPackageName(std::string_view packageName) {
    State().packageName = packageName;
}

std::string ShareSheet::UriForFile(std::string_view authority, std::string_view path) {
    std::string uri = "content://";
    uri += authority;
    if (path.empty() || path.front() != '/')
        uri += '/';
    uri += path;
    return uri;
}

void ShareSheet::Start(const ShareIntent& intent) {
    State().started.push_back(intent);
}

const std::vector<ShareIntent>& ShareSheet::Started() {
    return State().started;
}

// The requests a run started are its own.
REGISTER_RUN_STATE_RESET(ShareSheet::Reset);

void ShareSheet::Reset() {
    State() = ShareState{};
}

}  // namespace platform
