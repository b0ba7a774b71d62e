// A bed among the vital charging stations: while a survivor sleeps in it the
// survivor lies at the bed's action offset, held still, and gets up beside
// the bed when the use ends.
#pragma once

#include <utility>

#include "needs/VitalCharger.h"

namespace game {

class VitalChargerBed : public VitalCharger {
public:
    // For the holder: every movement lock taken, the body made kinematic and
    // the survivor put at the action offset (and turned to it when
    // RotateToActionOffset); then the base use. A refused use leaves the
    // caller as it was.
    std::pair<bool, float> Use(SurvivorNPCBrain* survivor) override;
    // When the holder still exists and was laid down by Use: back at the
    // bed's own position (with an action offset), body simulated again and
    // movement unlocked; then the base unlock. A holder released before its
    // use keeps its locks, which the bed never took.
    void Unlock(bool completed) override;

    bool RotateToActionOffset() const { return m_rotateToActionOffset; }
    void SetRotateToActionOffset(bool rotate) { m_rotateToActionOffset = rotate; }

    // VitalCharger's fields and "m_rotateToActionOffset" (optional).
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_rotateToActionOffset = false;
    // Use took the holder's movement locks and body.
    bool m_holderLaidDown = false;
};

}  // namespace game
