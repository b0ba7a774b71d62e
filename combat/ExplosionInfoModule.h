// The blast radius drawn on the ground around an armed explosive: a ring the
// size of the radius that flickers during the last moments of the fuse.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace game {

class ExplosionController;

class ExplosionInfoModule : public platform::Component {
public:
    // One flicker rises from dark to full and back in this time.
    static constexpr float FLICKER_PERIOD = 0.2f;

    // Shows (with the area shown at all) or hides the ring; a shown ring
    // spans the radius and sits `height` lower, less its small lift.
    void ActiveArea(bool active, float area, float height);
    // The explosion whose fuse the ring watches for its flicker.
    void WatchFuse(ExplosionController* explosion);

    bool Active() const { return m_active; }
    bool Flickering() const { return m_flickeringEnable; }
    platform::SpriteRenderer* AreaVisual() const;
    platform::Transform* AreaVisualParent() const;

    // "m_showArea", "m_areaVisualParent" (a child path; the object itself
    // when empty), "m_timeToStartFlicker".
    void Deserialize(platform::JsonReader& reader) override;
    // Hides the ring's parent and caches the ring's colour; a ring is added
    // to the parent when it has none.
    void Awake() override;
    // Keeps the ring upright and runs the flicker.
    void LateUpdate() override;

private:
    bool m_showArea = true;
    std::string m_areaVisualParentPath;
    float m_timeToStartFlicker = 1.0f;
    bool m_active = false;
    bool m_flickeringEnable = false;
    float m_currentTime = 0.0f;
    platform::Ref<platform::Transform> m_areaVisualParent;
    platform::Ref<platform::SpriteRenderer> m_areaVisual;
    platform::Ref<ExplosionController> m_timer;
    platform::Color m_originalColor = platform::Color::white();
};

}  // namespace game
