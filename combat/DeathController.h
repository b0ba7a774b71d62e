// The component on every killable actor that decides how its body dies. So
// far it carries what the takedown offer asks of it: whether the actor may
// be executed from behind, and whether two death-type sets meet.
#pragma once

#include "combat/DamageEnums.h"
#include "platform/object/Component.h"

namespace game {

// TODO: the death options, the allowed death ranges, choosing and playing a
// death (animation, ragdoll, amputation, explosion, execution) and undoing it,
// once the damage targets apply their hits and die (BasicDamageTarget, combat/).
class DeathController : public platform::Component {
public:
    // The two flag sets share a bit.
    static bool IsDeathTypeAvailable(DeathType a, DeathType b) {
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }

    // The actor can be executed by a sneak attack.
    bool AllowedExecution() const { return m_allowedExecution; }
    void SetAllowedExecution(bool allowed) { m_allowedExecution = allowed; }

    // Field "m_allowedExecution", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_allowedExecution = false;
};

}  // namespace game
