// The HUD button of the active skill (the roll): it greys its touch button
// out during the skill's cooldown, shows the cooldown's progress as a fill,
// and answers a press during the cooldown with an error sound.
#pragma once

#include <string>

#include "platform/object/Object.h"
#include "presentation/AudioCue.h"
#include "ui/widgets/VantorButton.h"

namespace platform {
class Image;
class Selectable;
}  // namespace platform

namespace game {

class ActiveSkillButtonUI : public VantorButton {
public:
    // Shows or hides the fill at amount 1; ignored during the cooldown and
    // when the fill already shows as asked.
    void SetFilled(bool active);
    // Called each frame by the HUD. Entering or leaving the cooldown switches
    // the touch button; during the cooldown the fill follows `progress`.
    void SetCooldown(bool inCooldown, float progress);
    // The pointer-down handler: the error sound at the source, during the
    // cooldown only.
    void PlaySound(platform::GameObject* source);

    bool InCooldown() const { return m_inCooldown; }
    void SetTouchButton(platform::Selectable* touchButton) { m_touchButton = touchButton; }
    void SetImageFill(platform::Image* imageFill) { m_imageFill = imageFill; }
    AudioCue& ErrorSound() { return m_errorSound; }

    // Sets itself up as a game button and listens to its pointer-down.
    void Awake() override;
    void OnDestroy() override;
    // The game button's fields, then "m_touchButton" and "m_imageFill"
    // (paths below the button) and "m_errorSound" (a cue key), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Acts only when the cooldown state changes.
    void ConfigureButton(bool inCooldown);
    void ResolvePaths();

    platform::Ref<platform::Selectable> m_touchButton;
    platform::Ref<platform::Image> m_imageFill;
    AudioCue m_errorSound;
    bool m_inCooldown = false;
    std::string m_touchButtonPath;
    std::string m_imageFillPath;
};

}  // namespace game
