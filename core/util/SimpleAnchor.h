// Puts its object on an anchor point (a hand, a socket) with fixed offsets:
// how a loaded prop is placed into the survivor's hand.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace game {

class SimpleAnchor : public platform::Component {
public:
    platform::Vector3 m_positionOffset = platform::Vector3::zero();
    platform::Vector3 m_rotationOffset = platform::Vector3::zero();  // Euler degrees

    // Makes the object a child of anchor, at the offsets in the anchor's
    // space, whatever its world placement was before.
    void SetIntoAnchor(platform::Transform* anchor);

    // Fields "m_positionOffset" and "m_rotationOffset", both optional.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
