// A short sprite trail a weapon object can carry: each play shows the sprite,
// slides it along its own axes, eases its scale towards the final one and
// fades it by a curve over its life, then hides it. Animation events of the
// weapon's templates start it.
#pragma once

#include <utility>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class WeaponTrailEffect : public platform::Component {
public:
    // Restarts the trail from its cached pose and colour; nothing without a
    // sprite renderer.
    void Play();

    float Time() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    void SetScales(const platform::Vector3& initial, const platform::Vector3& final) {
        initialScale = initial;
        finalScale = final;
    }
    void SetSpeed(const platform::Vector3& speed) { m_speed = speed; }
    void SetAlphaCurve(platform::AnimationCurve curve) { alphaCurve = std::move(curve); }
    float CurrentTime() const { return m_currentTime; }

    // Fields, all optional: "m_time", "initialScale", "finalScale",
    // "m_speed", "alphaCurve".
    void Deserialize(platform::JsonReader& reader) override;
    // Caches the sprite renderer, its colour and the local position, then
    // hides the object.
    void Start() override;
    void Update() override;

private:
    float m_time = 0.15f;
    platform::Vector3 initialScale = platform::Vector3::one();
    platform::Vector3 finalScale = platform::Vector3::one();
    platform::Vector3 m_speed{-2.0f, 0.0f, 0.0f};
    platform::AnimationCurve alphaCurve = platform::AnimationCurve::Linear(0, 1, 1, 0);
    platform::Color initialColor = platform::Color::white();
    platform::Ref<platform::SpriteRenderer> trailRenderer;
    float speed = 0.0f;
    // Starts finished, so an unplayed trail stays still.
    float m_currentTime = 0.15f;
    platform::Vector3 m_originalPosition;
};

}  // namespace game
