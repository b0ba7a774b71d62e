// The fire of a camp fire or fireplace: its flames, light and sound live on
// one effect object that is switched on while the fire burns.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

// TODO: listening for the end of its source's contextual action
// (IContextualActionListener, needs/) and what the fire does then come with
// the effects subsystem's own content (presentation/); only the lit switch is
// here so far.
class CampfireFX : public platform::Component {
public:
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
