/*
 * Moves or turns objects anew in each Update, from the absolute game time or a target's current
 * position. Nothing is added up from frame to frame, so no error builds up. The two lookers leave
 * their rotation alone while they have no target.
 */
#include "devtools/trials/TrialMovers.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

REGISTER_COMPONENT(MoveTest);
REGISTER_COMPONENT(TestAutoMove);
REGISTER_COMPONENT(LookAtTester);
REGISTER_COMPONENT(PolergetPositionController);

void MoveTest::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_max", m_max);
}

void MoveTest::Update() {
    Vector3 position = transform()->position();
    // With m_max 3, time 2 gives x = 2, and time 4 gives 2 again on the way back.
    position.x = Mathf::PingPong(platform::Time::time(), m_max);
    transform()->SetPosition(position);
}

void TestAutoMove::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_direction", m_direction);
    reader.Optional("m_length", m_length);
    reader.Optional("m_speed", m_speed);
}

// At speed 1 the wave is 0 at time 0, 1 at 0.5, 0 at 1 and -1 at 1.5.
float TestAutoMove::Wave(float time, float speed) {
    // PingPong over 0..2 has period 4; twice the phase gives period 2 in
    // time x speed, and the quarter shift starts it at 0 going up.
    return Mathf::PingPong(time * speed * 2.0f + 1.0f, 2.0f) - 1.0f;
}

void TestAutoMove::Start() {
    // The fixed centre of the walk; Update measures each offset from it.
    m_pos = transform()->position();
}

void TestAutoMove::Update() {
    const float w = Wave(platform::Time::time(), m_speed);
    transform()->SetPosition(m_pos + m_direction * m_length * w);
}

void LookAtTester::Update() {
    const platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    const Vector3 offset = target->position() - transform()->position();
    // A nearly zero offset has no usable direction, so it is not normalized.
    const Vector3 direction = offset.magnitude() < 0.00001f ? Vector3::zero() : offset.normalized();
    transform()->SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

void PolergetPositionController::Update() {
    const platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    // Points from the target to this object; dropping y keeps the object upright.
    Vector3 direction = transform()->position() - target->position();
    direction.y = 0.0f;
    transform()->SetRotation(Quaternion::LookRotation(direction));
}

}  // namespace game
