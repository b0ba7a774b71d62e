#include "combat/ThrowableObject.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"

namespace game {

void ThrowableObject::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_throwStateName", m_throwStateName);
    reader.Optional("m_shootRatioTime", m_shootRatioTime);
    reader.Optional("m_originOffset", m_originOffset);
}

platform::Vector3 ThrowableObject::GetDamageOriginWithOffset(
    const platform::Vector3& target) const {
    const IDamageDoer* owner = Owner();
    const platform::Vector3 origin =
        owner != nullptr ? owner->GetDamageOrigin() : transform()->position();
    platform::Vector3 facing = target - origin;
    facing.y = 0.0f;
    // Straight above or below the origin there is no facing: the offset
    // keeps the world's axes.
    const platform::Quaternion rotation = facing.sqrMagnitude() > 1e-8f
                                              ? platform::Quaternion::LookRotation(facing)
                                              : platform::Quaternion::identity();
    return origin + rotation * m_originOffset;
}

void ThrowableObject::Throw(const platform::Vector3& origin, const platform::Vector3& target,
                            float forceHeightNormalized) {
    transform()->SetParent(nullptr, true);
    transform()->SetPosition(origin);
    m_isThrown = true;
    m_throwOrigin = origin;
    m_throwTarget = target;
    m_throwForceHeight = forceHeightNormalized;
}

}  // namespace game
