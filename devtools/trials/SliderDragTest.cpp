/*
 * Moves and turns an object from slider values around the pose it had in Awake. The slider
 * handlers store their value and call Refresh, which rebuilds the pose from the stored start, so
 * repeated drags do not add up.
 */
#include "devtools/trials/SliderDragTest.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Vector3;

REGISTER_COMPONENT(SliderDragTest);

void SliderDragTest::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_moveDist", m_moveDist);
    reader.Optional("m_translate", m_translate);
    reader.Optional("m_rotate", m_rotate);
    reader.Optional("m_rotation", m_rotation);
}

void SliderDragTest::Awake() {
    // The start pose is stored before Refresh, which moves the object.
    m_position = transform()->position();
    m_rotation0 = transform()->eulerAngles().y;
    m_isSetup = true;
    Refresh();
}

void SliderDragTest::OnSliderDragLeftRight(float value) {
    m_right = value - 0.5f;
    Refresh();
}

void SliderDragTest::OnSliderDragForwardBack(float value) {
    m_forward = value - 0.5f;
    Refresh();
}

void SliderDragTest::OnSliderDragUpDown(float value) {
    m_up = value - 0.5f;
    Refresh();
}

void SliderDragTest::OnSliderRotate(float value) {
    // The full slider spans a turn either way: 0.75 gives the start yaw plus 180 degrees.
    m_rotation = (value - 0.5f) * 2.0f * 360.0f + m_rotation0;
    Refresh();
}

void SliderDragTest::Refresh() {
    // A slider event before Awake has no start pose to work from; its value is only stored.
    if (!m_isSetup)
        return;
    platform::Transform* own = transform();
    if (m_translate) {
        // Forward and right follow the object's facing, while up is the world's.
        const Vector3 offset =
            own->forward() * m_forward + own->right() * m_right + Vector3::up() * m_up;
        // Offsets reach 0.5 at most for values from 0 to 1, so the doubling makes a full slider
        // move exactly m_moveDist.
        own->SetPosition(m_position + offset * m_moveDist * 2.0f);
    }
    if (m_rotate) {
        const Vector3 euler = own->eulerAngles();
        own->SetRotation(platform::Quaternion::Euler(euler.x, m_rotation, euler.z));
    }
}

}  // namespace game
