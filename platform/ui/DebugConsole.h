// The in-game debug console: an overlay for developers and testers with a
// button for each option the game hands its options service, grouped under
// category names. The console lives for the rest of the run once started and
// belongs to no scene, so scene loads and the game's own clean-ups leave it
// alone. Headless nothing is drawn: tests and the runner press an option by
// its name, and the console records its starts and every press.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DebugConsole {
public:
    DebugConsole() = delete;

    // One button of the console.
    struct Option {
        std::string category;
        std::string name;
        std::function<void()> action;
    };

    // Starts the console; once it runs, a later call changes nothing.
    static void Init();
    static bool IsLoaded();
    // How often Init was called since the last reset, the first included.
    static int InitRequests();

    // The options service. An option shows under its category in the order
    // it was added; a name already added, an empty name or no action is
    // refused (false). Options may be added before the console starts.
    static bool AddOption(std::string_view category, std::string_view name,
                          std::function<void()> action);
    // Every option, in the order added.
    static const std::vector<Option>& Options();
    // The option of that name, or null.
    static const Option* FindOption(std::string_view name);

    // A press of the option's button: runs its action. False, running
    // nothing, while the console is not started or when no option has that
    // name. Recorded either way.
    static bool Press(std::string_view name);
    // Every name pressed since the last reset, oldest first.
    static const std::vector<std::string>& Pressed();

    // Not started, no option, nothing recorded.
    static void Reset();
};

}  // namespace platform
