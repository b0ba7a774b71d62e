// Small self-running props that bring a scene to life: floating objects that
// bob while seen, rotating and drifting props, billboards set once towards
// the camera, and cross-faded blend shapes.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

// Bobs and rocks about its start pose while some camera sees it; the bob is
// proportional to the start height.
class BouyancyEffect : public platform::Component {
public:
    // "m_amplitudeMovement", "m_frequencyMovement", "m_amplitudeRotation",
    // "m_frequencyRotation", "m_rotationVector", "m_desyncMovement".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }

private:
    float m_amplitudeMovement = 0.175f;
    float m_frequencyMovement = 2.5f;
    float m_amplitudeRotation = 0.175f;
    float m_frequencyRotation = 2.5f;
    platform::Vector3 m_rotationVector = platform::Vector3::up();
    bool m_desyncMovement = false;
    platform::Vector3 m_position;
    platform::Quaternion m_rotation;
    float m_offsetTime = 0.0f;
};

// Turns by its speed (degrees per second per world axis).
class SimpleRotate : public platform::Component {
public:
    // "m_speed".
    void Deserialize(platform::JsonReader& reader) override;
    void Update() override;

private:
    platform::Vector3 m_speed{0.0f, 1.0f, 0.0f};
};

// Drifts along a direction and wraps around inside an x-z box.
class SimpleSawtoothMovement : public platform::Component {
public:
    void SetBounds(const platform::Vector4& xzBounds) { m_xzBounds = xzBounds; }
    void SetDirection(const platform::Vector3& direction) { m_direction = direction; }
    void SetSpeed(float speed) { m_speed = speed; }

    // "m_xzBounds" (min x, max x, min z, max z), "m_direction", "m_speed".
    void Deserialize(platform::JsonReader& reader) override;
    void Update() override;

private:
    platform::Vector4 m_xzBounds{-100.0f, 100.0f, -100.0f, 100.0f};
    platform::Vector3 m_direction{-1.0f, 0.0f, 0.0f};
    float m_speed = 1.0f;
};

// Faces the way the main camera faces when it starts; does not follow it.
class Billboard : public platform::Component {
public:
    void Start() override;
};

// Cross-fades a cycle of blend shapes, with blend shape 8 breathing on its own.
class BlendShapesAnim : public platform::Component {
public:
    // "m_blendShapeCount", "m_speed".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    int m_blendShapeCount = 8;
    float m_speed = 1.0f;
    platform::Ref<platform::SkinnedMeshRenderer> m_renderer;
    float m_phase = 0.0f;
    int m_index1 = 0;
    int m_index2 = 0;
};

}  // namespace game
