/*
 * Implements the cursor lock and the flying camera. FlyThrough keeps a target rotation and
 * position apart from the transform: Start seeds both from the current pose, each physics step
 * moves them by mouse and keys, and the transform then covers a tenth of the remaining way.
 */
#include "devtools/trials/TrialCameras.h"

#include "platform/codec/JsonReader.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Input;
using platform::KeyCode;
using platform::Quaternion;
using platform::Vector3;

REGISTER_COMPONENT(CursorLockHide);
REGISTER_COMPONENT(FlyThrough);

namespace {

// A key axis as the desktop's default bindings give it: -1, 0 or 1.
float FlyKeyAxis(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
    float axis = 0.0f;
    // Opposite keys held together cancel to 0, and a key plus its alternative still counts once.
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt))
        axis += 1.0f;
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt))
        axis -= 1.0f;
    return axis;
}

}  // namespace

void CursorLockHide::Start() {
    platform::Cursor::SetVisible(false);
}

void CursorLockHide::Update() {
    // Repeated each frame, so a lock released elsewhere is taken back at the next update.
    platform::Cursor::SetLockState(platform::CursorLockMode::Locked);
}

void FlyThrough::Deserialize(platform::JsonReader& reader) {
    reader.Optional("lookSpeed", m_lookSpeed);
    reader.Optional("moveSpeed", m_moveSpeed);
}

void FlyThrough::Start() {
    m_newRot = transform()->localRotation();
    m_newPos = transform()->position();
    const Vector3 euler = transform()->rotation().eulerAngles();
    m_rotationX = euler.y;
    // Negated because pitch is counted upward here, as a turn about the left axis.
    m_rotationY = -euler.x;
    m_lastMouse = Input::mousePosition();
}

void FlyThrough::FixedUpdate() {
    const platform::Vector2 mouse = Input::mousePosition();
    const platform::Vector2 mouseAxes = (mouse - m_lastMouse) * MOUSE_AXIS_SENSITIVITY;
    // Stored even while the button is up; otherwise the first step of a look would jump by all the
    // movement made before it.
    m_lastMouse = mouse;
    if (Input::GetMouseButton(1)) {
        m_rotationX += mouseAxes.x * m_lookSpeed;
        m_rotationY =
            platform::Mathf::Clamp(m_rotationY + mouseAxes.y * m_lookSpeed, -90.0f, 90.0f);
    }
    // Yaw is applied outside pitch, so the target never rolls.
    m_newRot = Quaternion::AngleAxis(m_rotationX, Vector3::up()) *
               Quaternion::AngleAxis(m_rotationY, Vector3::left());
    transform()->SetLocalRotation(Quaternion::Slerp(transform()->localRotation(), m_newRot, EASE));

    const float factor = Input::GetKey(KeyCode::LeftShift) ? FAST_FACTOR : 1.0f;
    const float vertical =
        (Input::GetKey(KeyCode::E) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::Q) ? 1.0f : 0.0f);
    const float forwardAxis =
        FlyKeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    const float rightAxis =
        FlyKeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    const platform::Transform* t = transform();
    // Distances are per physics step, not per second: 2 units by default, 10 with Shift.
    m_newPos += (t->forward() * forwardAxis + t->right() * rightAxis + t->up() * vertical) *
                m_moveSpeed * factor;
    transform()->SetPosition(t->position() * (1.0f - EASE) + m_newPos * EASE);
}

}  // namespace game
