// The vital needs of one actor, and the single entry point through which the
// rest of the game reaches them by type.
#pragma once

#include <memory>
#include <vector>

#include "needs/NeedsTypes.h"
#include "needs/VitalState.h"
#include "platform/object/Component.h"

namespace game {

class VitalStatesController : public platform::Component {
public:
    // The last need of that type; null, with the warning "The type {0} do not
    // exist.", when the actor has none.
    VitalState* GetVitalState(VitalStateTypes type) const;

    // The actor's needs, set up with the actor before anything reads them:
    // callers may keep a need while the controller lives.
    void SetVitalStates(std::vector<std::unique_ptr<VitalState>> vitalStates) {
        m_vitalStates = std::move(vitalStates);
    }
    const std::vector<std::unique_ptr<VitalState>>& VitalStates() const { return m_vitalStates; }

    // While set no need changes; behaviours that hold the survivor in a
    // scene (the intro) set it.
    bool Pause() const { return m_pause; }
    void SetPause(bool pause) { m_pause = pause; }

    // TODO: initialisation from the player's needs record and the per-frame
    // change of the needs (which the pause stops), once needs have
    // definitions (VitalState, needs/).

private:
    std::vector<std::unique_ptr<VitalState>> m_vitalStates;
    bool m_pause = false;
};

}  // namespace game
