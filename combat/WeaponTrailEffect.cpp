/*
 * Plays a short sprite effect on the component's own object by switching the object on, animating
 * it frame by frame and switching it off again. Start caches the colour and local position that
 * Play restores, so repeated plays neither drift nor stay faded. m_currentTime measured against
 * m_time is the play state: Update does nothing once the clock has reached the life.
 */
#include "combat/WeaponTrailEffect.h"

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(WeaponTrailEffect);

void WeaponTrailEffect::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_time", m_time);
    reader.Optional("initialScale", initialScale);
    reader.Optional("finalScale", finalScale);
    reader.Optional("m_speed", m_speed);
    platform::ReadAnimationCurve(reader, "alphaCurve", alphaCurve);
    // Clock and life are made equal so that Update stays idle until Play rewinds the clock.
    m_currentTime = m_time;
}

void WeaponTrailEffect::Start() {
    trailRenderer = GetComponent<platform::SpriteRenderer>();
    if (platform::SpriteRenderer* sprite = trailRenderer.Get())
        initialColor = sprite->color();
    m_originalPosition = transform()->localPosition();
    gameObject()->SetActive(false);
}

void WeaponTrailEffect::Play() {
    platform::SpriteRenderer* sprite = trailRenderer.Get();
    if (sprite == nullptr)
        return;
    m_currentTime = 0.0f;
    transform()->SetLocalScale(initialScale);
    transform()->SetLocalPosition(m_originalPosition);
    // A zero life ends the trail on its first frame.
    speed = m_time > 0.0f ? 1.0f / m_time : 0.0f;
    sprite->SetColor(initialColor);
    gameObject()->SetActive(true);
}

void WeaponTrailEffect::Update() {
    if (m_currentTime >= m_time)
        return;
    const float deltaTime = platform::Time::deltaTime();
    m_currentTime += deltaTime;
    platform::Transform* self = transform();
    self->Translate(m_speed * deltaTime, platform::Transform::Space::Self);
    // The blend starts from the current scale, so each frame closes a share of the remaining gap.
    // With a life of 0.15 and frames of 0.03 the share is 0.2, leaving 0.8 of the gap, then 0.64.
    self->SetLocalScale(platform::Vector3::Lerp(self->localScale(), finalScale,
                                                platform::Mathf::Clamp01(deltaTime * speed)));
    if (platform::SpriteRenderer* sprite = trailRenderer.Get()) {
        platform::Color color = sprite->color();
        // The last frame can overshoot the life, so the curve may be asked for a point above 1.
        color.a = alphaCurve.Evaluate(m_time > 0.0f ? m_currentTime / m_time : 1.0f);
        sprite->SetColor(color);
    }
    if (m_currentTime >= m_time)
        gameObject()->SetActive(false);
}

}  // namespace game
