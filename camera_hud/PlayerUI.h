// The gameplay HUD of the local player: while it exists and is active, the
// survivor's fire, melee and ranged buttons are read, and its ranged-attack
// button being shown lets simple controls aim on their own.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

// TODO: the HUD's sections, buttons and panels; only what the input
// controller reads is here so far.
class PlayerUI : public platform::Component {
public:
    // The registered HUD, or null.
    static PlayerUI* Instance();

    // The ranged-attack button's object; null when the HUD has none.
    platform::GameObject* RangedButton() const;
    void SetRangedButton(platform::GameObject* button);
    // The ranged-attack button exists and is active in the hierarchy.
    bool IsRangedButtonActive() const;

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::GameObject> m_rangedButton;

    static inline platform::Ref<PlayerUI> s_instance;
};

}  // namespace game
