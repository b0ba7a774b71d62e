// The fire of a camp fire or fireplace: its flames, light and sound live on
// one effect object that is switched on while the fire burns.
#pragma once

#include <string>

#include "needs/BaseGatherSource.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

class CampfireFX : public platform::Component, public IContextualActionListener {
public:
    // Lighting the fire by hand: the contextual action on its source ended,
    // so an unlit fire lights.
    void OnActionFinished() override;

    bool IsLit() const { return m_isLit; }
    // Shows or hides the effect object (this object's "Fire" child by
    // default).
    void SetIsLit(bool lit);
    void SetEffect(platform::GameObject* effect);
    platform::GameObject* Effect() const { return m_effect.Get(); }

    // "m_effect": path of the effect object below this one, optional.
    void Deserialize(platform::JsonReader& reader) override;
    // The fire starts out.
    void Awake() override;

private:
    platform::Ref<platform::GameObject> m_effect;
    std::string m_effectPath = "Fire";
    bool m_isLit = false;
};

}  // namespace game
