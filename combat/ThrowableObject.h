// The base of thrown weapons: what the throw animation plays, when in it the
// object leaves the hand, where it starts from and where it was sent.
#pragma once

#include <string>

#include "combat/Weapon.h"
#include "platform/math/Vector3.h"

namespace game {

class ThrowableObject : public Weapon {
public:
    // The animator state of the throw.
    std::string m_throwStateName;

    // The time of the throw animation the throw step hands to the throw action.
    float GetShootRatioTime() const { return m_shootRatioTime; }

    // The owner's damage origin (the object's own without an owner) plus the
    // origin offset turned to face `target` on the ground plane.
    platform::Vector3 GetDamageOriginWithOffset(const platform::Vector3& target) const;

    // Lets the object go from the hand: it leaves its parent at `origin`,
    // bound for `target`; `forceHeightNormalized` (0..1) is the arc's height.
    // TODO: the flight along the arc, the landing and its damage come with
    // the throw sequence's throwables (combat/); so far the launch is kept.
    virtual void Throw(const platform::Vector3& origin, const platform::Vector3& target,
                       float forceHeightNormalized);
    bool IsThrown() const { return m_isThrown; }
    const platform::Vector3& ThrowOrigin() const { return m_throwOrigin; }
    const platform::Vector3& ThrowTarget() const { return m_throwTarget; }
    float ThrowForceHeight() const { return m_throwForceHeight; }

    // The weapon's fields, then "m_throwStateName", "m_shootRatioTime" and
    // "m_originOffset".
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_shootRatioTime = 1.0f;
    platform::Vector3 m_originOffset;
    bool m_isThrown = false;
    platform::Vector3 m_throwOrigin;
    platform::Vector3 m_throwTarget;
    float m_throwForceHeight = 0.0f;
};

}  // namespace game
