#include "ui/pointer/SimpleDragRotate.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SimpleDragRotate);

void SimpleDragRotate::OnDrag(platform::PointerEventData& eventData) {
    transform()->Rotate(platform::Vector3::up(), m_speed * eventData.delta.x,
                        platform::Transform::Space::Self);
}

void SimpleDragRotate::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_speed", m_speed);
}

}  // namespace game
