/*
 * Sets whether a button can be used and how opaque it looks from one flag.
 */
#include "devtools/DeveloperButton.h"

#include "platform/ui/Canvas.h"

namespace game {

void DeveloperButton::Set(platform::CanvasGroup* button, bool canAct) {
    if (button == nullptr)
        return;
    button->SetInteractable(canAct);
    button->SetAlpha(canAct ? 1.0f : DISABLED_ALPHA);
}

}  // namespace game
