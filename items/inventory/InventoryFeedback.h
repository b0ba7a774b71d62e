// Where inventory moves hand their player-facing feedback to the interface:
// error and info toasts by localization key, and redraw requests for the open
// inventory views. The interface subscribes here; with no subscriber the
// feedback is dropped, which is what a headless run wants.
#pragma once

#include <string_view>

#include "platform/core/Event.h"

namespace game {

class InventoryFeedback {
public:
    // An error toast; `message` is a localization key when `autoLocalize`.
    static void ShowError(std::string_view message, bool playSound, bool autoLocalize) {
        ErrorShown.Invoke(message, playSound, autoLocalize);
    }
    // An info toast with the info sound; `key` is a localization key that the
    // interface resolves before showing it.
    static void ShowMessage(std::string_view key, bool playSound) {
        MessageShown.Invoke(key, playSound);
    }
    // Every open inventory view redraws.
    static void RefreshInventoryUI() { InventoryUIRefreshRequested.Invoke(); }

    static inline platform::Event<std::string_view, bool, bool> ErrorShown;
    static inline platform::Event<std::string_view, bool> MessageShown;
    static inline platform::Event<> InventoryUIRefreshRequested;
};

}  // namespace game
