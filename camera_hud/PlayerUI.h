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

class Survivor;

// TODO: the HUD's sections, buttons and panels (camera_hud/); only what the
// input controller reads is here so far.
class PlayerUI : public platform::Component {
public:
    // The registered HUD, or null.
    static PlayerUI* Instance();

    // The ranged-attack button's object; null when the HUD has none.
    platform::GameObject* RangedButton() const;
    void SetRangedButton(platform::GameObject* button);
    // The ranged-attack button exists and is active in the hierarchy.
    bool IsRangedButtonActive() const;

    // The survivor the HUD shows; null before one is bound.
    Survivor* GetSurvivor() const;
    void SetSurvivor(Survivor* survivor);
    // The block with the battery level and the clock.
    platform::GameObject* BatteryAndClock() const;
    void SetBatteryAndClock(platform::GameObject* block);
    // Hides the battery-and-clock block, then shows it when the HUD's
    // survivor exists and its player's options enable the display.
    void CheckBatteryAndClock();

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::GameObject> m_rangedButton;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<platform::GameObject> m_batteryAndClock;

    static inline platform::Ref<PlayerUI> s_instance;
};

}  // namespace game
