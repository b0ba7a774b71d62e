#include "core/util/SimpleAnchor.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SimpleAnchor);

void SimpleAnchor::SetIntoAnchor(platform::Transform* anchor) {
    platform::Transform* t = transform();
    t->SetParent(anchor);
    t->SetLocalPosition(m_positionOffset);
    t->SetLocalRotation(platform::Quaternion::Euler(m_rotationOffset));
}

void SimpleAnchor::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_positionOffset", m_positionOffset);
    reader.Optional("m_rotationOffset", m_rotationOffset);
}

}  // namespace game
