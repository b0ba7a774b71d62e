// The buttons of the developer panels (the admin scene, the online panels)
// are canvas groups: one that can act is interactable at alpha 1, one that
// cannot is locked at alpha 0.65.
#pragma once

namespace platform {
class CanvasGroup;
}

namespace game {

struct DeveloperButton {
    static constexpr float DISABLED_ALPHA = 0.65f;
    // A null button is skipped.
    static void Set(platform::CanvasGroup* button, bool canAct);
};

}  // namespace game
