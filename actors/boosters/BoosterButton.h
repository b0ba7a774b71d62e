// A button that grants one configured booster to the survivor when pressed.
#pragma once

#include "actors/boosters/BoosterController.h"
#include "actors/boosters/BoosterSO.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class VantorButton;

class BoosterButton : public platform::Component {
public:
    // Stores the controller and shows the button.
    void Initialize(BoosterController* controller);

    const SerializableBooster& Booster() const { return m_Booster; }
    void SetBooster(const SerializableBooster& booster) { m_Booster = booster; }

    // "m_Booster": {"m_boosterSO" (key), "m_effectDuration", "m_totalEffectValue"}.
    void Deserialize(platform::JsonReader& reader) override;
    // The click handler is attached while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick(platform::GameObject* source);

    SerializableBooster m_Booster;
    platform::Ref<VantorButton> m_button;
    platform::Ref<BoosterController> m_BoosterController;
};

}  // namespace game
