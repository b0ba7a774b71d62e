// Keeps its scene object over a target (the player) on x and z, held inside a
// rectangle, at the target's height: level design hangs cameras and trigger
// volumes on it. Nothing else sets the target or the rectangle; they come from
// the scene set-up or from scene events.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

class PlayerFollower : public platform::Component {
public:
    platform::Transform* Target() const { return m_target.Get(); }
    void SetTarget(platform::Transform* target) { m_target = target; }
    // (minimum x, minimum z, width along x, depth along z).
    const platform::Vector4& Bounds() const { return m_bounds; }
    void SetBounds(const platform::Vector4& bounds) { m_bounds = bounds; }

    // Fields "m_target" (the name of a scene object, resolved at start) and
    // "m_bounds", both optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    std::string m_targetName;
    platform::Ref<platform::Transform> m_target;
    platform::Vector4 m_bounds;
};

}  // namespace game
