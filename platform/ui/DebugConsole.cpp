#include "platform/ui/DebugConsole.h"

#include <algorithm>

#include "platform/core/RunState.h"

namespace platform {
namespace {

struct ConsoleState {
    bool loaded = false;
    int initRequests = 0;
    std::vector<DebugConsole::Option> options;
    std::vector<std::string> pressed;
};

ConsoleState& Console() {
    static ConsoleState state;
    return state;
}

}  // namespace

REGISTER_RUN_STATE_RESET(DebugConsole::Reset);

void DebugConsole::Init() {
    ConsoleState& s = Console();
    ++s.initRequests;
    s.loaded = true;
}

bool DebugConsole::IsLoaded() {
    return Console().loaded;
}

int DebugConsole::InitRequests() {
    return Console().initRequests;
}

bool DebugConsole::AddOption(std::string_view category, std::string_view name,
                             std::function<void()> action) {
    if (name.empty() || !action || FindOption(name) != nullptr)
        return false;
    Console().options.push_back(
        Option{std::string(category), std::string(name), std::move(action)});
    return true;
}

const std::vector<DebugConsole::Option>& DebugConsole::Options() {
    return Console().options;
}

const DebugConsole::Option* DebugConsole::FindOption(std::string_view name) {
    const std::vector<Option>& options = Console().options;
    const auto it = std::find_if(options.begin(), options.end(),
                                 [name](const Option& option) { return option.name == name; });
    return it == options.end() ? nullptr : &*it;
}

bool DebugConsole::Press(std::string_view name) {
    ConsoleState& s = Console();
    s.pressed.emplace_back(name);
    const Option* option = FindOption(name);
    if (!s.loaded || option == nullptr)
        return false;
    // The action may add options, which moves the list: run a copy.
    const std::function<void()> action = option->action;
    action();
    return true;
}

const std::vector<std::string>& DebugConsole::Pressed() {
    return Console().pressed;
}

void DebugConsole::Reset() {
    Console() = ConsoleState{};
}

}  // namespace platform
