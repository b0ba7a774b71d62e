/*
 * Each component here is self-contained and moves or reshapes its own object every frame, apart
 * from Billboard, which acts once in Start. Deserialize overrides the default settings with
 * whatever fields are present; BouyancyEffect and BlendShapesAnim then capture in Start what
 * Update works from. Movement is scaled by frame time or computed from the clock, so its pace does
 * not depend on the frame rate.
 */
#include "presentation/effects/AmbientMotion.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(BouyancyEffect);
REGISTER_COMPONENT(SimpleRotate);
REGISTER_COMPONENT(SimpleSawtoothMovement);
REGISTER_COMPONENT(Billboard);
REGISTER_COMPONENT(BlendShapesAnim);

// --- BouyancyEffect ---------------------------------------------------------------

void BouyancyEffect::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_amplitudeMovement", m_amplitudeMovement);
    reader.Optional("m_frequencyMovement", m_frequencyMovement);
    reader.Optional("m_amplitudeRotation", m_amplitudeRotation);
    reader.Optional("m_frequencyRotation", m_frequencyRotation);
    reader.Optional("m_rotationVector", m_rotationVector);
    reader.Optional("m_desyncMovement", m_desyncMovement);
}

// Update stays off until OnBecameVisible enables the component. The random offset shifts both
// sines by the same time, so copies with equal settings do not move in step.
void BouyancyEffect::Awake() {
    SetEnabled(false);
    if (m_desyncMovement)
        m_offsetTime = platform::Random::Range(0.0f, 100.0f);
}

void BouyancyEffect::Start() {
    m_position = transform()->position();
    m_rotation = transform()->rotation();
}

void BouyancyEffect::Update() {
    const float t = platform::Time::time() + m_offsetTime;
    platform::Vector3 position = transform()->position();
    // The swing is computed from the stored start height, not the current one, so it cannot build
    // up over frames. A start height of 2 with amplitude 0.175 moves between 1.65 and 2.35; a
    // start height of 0 gives no bob. x and z keep their current values, so other code may move
    // the object sideways.
    position.y = m_position.y * (1.0f + m_amplitudeMovement * std::sin(t * m_frequencyMovement));
    transform()->SetPosition(position);
    // The rocking angle is applied to the stored start rotation, which replaces any rotation set
    // since then. As the right-hand factor, it turns about m_rotationVector in the object's own
    // start frame.
    transform()->SetRotation(
        m_rotation *
        platform::Quaternion::AngleAxis(m_amplitudeRotation * std::sin(t * m_frequencyRotation),
                                        m_rotationVector));
}

// --- SimpleRotate -----------------------------------------------------------------

void SimpleRotate::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_speed", m_speed);
}

void SimpleRotate::Update() {
    transform()->Rotate(m_speed * platform::Time::deltaTime(), platform::Transform::Space::World);
}

// --- SimpleSawtoothMovement ---------------------------------------------------------

void SimpleSawtoothMovement::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_xzBounds", m_xzBounds);
    reader.Optional("m_direction", m_direction);
    reader.Optional("m_speed", m_speed);
}

void SimpleSawtoothMovement::Update() {
    // Normalizing makes m_speed alone set the pace, whatever the length of m_direction.
    transform()->Translate(m_direction.normalized() * m_speed * platform::Time::deltaTime(),
                           platform::Transform::Space::World);
    platform::Vector3 position = transform()->position();
    const float width = m_xzBounds.y - m_xzBounds.x;
    const float depth = m_xzBounds.w - m_xzBounds.z;
    bool wrapped = false;
    // The lower edge wraps and the upper edge does not, so an object moved from exactly -100 to
    // 100 stays there. Shifting by the full width keeps the overshoot: -100.5 becomes 99.5 with
    // the default bounds.
    if (position.x <= m_xzBounds.x) {
        position.x += width;
        wrapped = true;
    } else if (position.x > m_xzBounds.y) {
        position.x -= width;
        wrapped = true;
    }
    // z is tested apart from x, so an object leaving through a corner wraps on both axes in one
    // update.
    if (position.z <= m_xzBounds.z) {
        position.z += depth;
        wrapped = true;
    } else if (position.z > m_xzBounds.w) {
        position.z -= depth;
        wrapped = true;
    }
    if (wrapped)
        transform()->SetPosition(position);
}

// --- Billboard ----------------------------------------------------------------------

void Billboard::Start() {
    // Without a main camera the object keeps its own orientation.
    if (const platform::Camera* camera = platform::Camera::main())
        transform()->SetForward(camera->transform()->forward());
}

// --- BlendShapesAnim ----------------------------------------------------------------

void BlendShapesAnim::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_blendShapeCount", m_blendShapeCount);
    reader.Optional("m_speed", m_speed);
}

void BlendShapesAnim::Start() {
    m_renderer = GetComponent<platform::SkinnedMeshRenderer>();
}

void BlendShapesAnim::Update() {
    platform::SkinnedMeshRenderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    m_phase += platform::Time::deltaTime() * m_speed;
    // The old pair is cleared before m_index1 moves on; otherwise the shape leaving the pair would
    // keep its last weight. Subtracting 1 rather than zeroing carries the excess over: 1.05
    // continues at 0.05.
    if (m_phase >= 1.0f) {
        renderer->SetBlendShapeWeight(m_index1, 0.0f);
        renderer->SetBlendShapeWeight(m_index2, 0.0f);
        m_phase -= 1.0f;
        m_index1 = m_index1 + 1 >= m_blendShapeCount ? 0 : m_index1 + 1;
    }
    m_index2 = m_index1 + 1 >= m_blendShapeCount ? 0 : m_index1 + 1;
    // The two weights add up to 100: a phase of 0.25 gives 75 and 25.
    renderer->SetBlendShapeWeight(m_index1, (1.0f - m_phase) * 100.0f);
    renderer->SetBlendShapeWeight(m_index2, m_phase * 100.0f);
    // Maps the cosine's -1 to 1 onto weights 0 to 100. With the default count of 8 the cycle uses
    // shapes 0 to 7, so it does not touch this one.
    renderer->SetBlendShapeWeight(8,
                                  (std::cos(3.0f * platform::Time::time()) + 1.0f) * 0.5f * 100.0f);
}

}  // namespace game
