// Small movers and lookers for trying motion in a test scene: a ping-pong
// slide, a back-and-forth walk, an object that looks at a target and one
// that turns away from it in the ground plane.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

// x follows the game time up to m_max and back; y and z stay.
class MoveTest : public platform::Component {
public:
    void Update() override;
    // "m_max", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetMax(float max) { m_max = max; }

private:
    float m_max = 0.0f;
};

// Walks from the start position along m_direction and back, m_length to
// either side, in a triangle wave of period 2 / m_speed seconds that leaves
// the start position going forward.
class TestAutoMove : public platform::Component {
public:
    void Start() override;
    void Update() override;
    // "m_direction", "m_length" and "m_speed", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // The wave in -1..1 at a time.
    static float Wave(float time, float speed);

    void SetMotion(const platform::Vector3& direction, float length, float speed) {
        m_direction = direction;
        m_length = length;
        m_speed = speed;
    }

private:
    platform::Vector3 m_direction{1.0f, 0.0f, 0.0f};
    float m_length = 3.0f;
    float m_speed = 1.0f;
    platform::Vector3 m_pos;
};

// Turns its forward axis toward the target, world up kept up.
class LookAtTester : public platform::Component {
public:
    void Update() override;
    void SetTarget(platform::Transform* target) { m_target = target; }

private:
    platform::Ref<platform::Transform> m_target;
};

// Looks away from the target in the horizontal plane.
class PolergetPositionController : public platform::Component {
public:
    void Update() override;
    void SetTarget(platform::Transform* target) { m_target = target; }

private:
    platform::Ref<platform::Transform> m_target;
};

}  // namespace game
