/*
 * Shows a blast radius as a ring sprite and makes it flicker once a fuse runs low. Awake finds or
 * adds the ring below the path read by Deserialize and leaves it hidden; ActiveArea then shows,
 * hides and sizes it. LateUpdate does its work only between an ActiveArea call that switches on
 * and the next that switches off. Without a fuse from WatchFuse a flicker can't begin.
 */
#include "combat/ExplosionInfoModule.h"

#include <cmath>

#include "combat/ExplosionController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ExplosionInfoModule);

namespace {
// The ring floats this far above the ground it marks.
constexpr float RING_LIFT = 0.15f;
}  // namespace

void ExplosionInfoModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_showArea", m_showArea);
    reader.Optional("m_areaVisualParent", m_areaVisualParentPath);
    reader.Optional("m_timeToStartFlicker", m_timeToStartFlicker);
}

void ExplosionInfoModule::Awake() {
    platform::Transform* parent = transform();
    if (!m_areaVisualParentPath.empty()) {
        parent = transform()->Find(m_areaVisualParentPath);
        if (parent == nullptr) {
            platform::Debug::LogError("[ERROR] No area visual parent at " + m_areaVisualParentPath +
                                      " below " + name());
            parent = transform();
        }
    }
    m_areaVisualParent = parent;
    platform::SpriteRenderer* ring =
        parent->gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
    if (ring == nullptr)
        ring = parent->gameObject()->AddComponent<platform::SpriteRenderer>();
    m_areaVisual = ring;
    // Each flicker step multiplies this stored colour, not the ring's current one, so the dimming
    // doesn't build up from frame to frame.
    m_originalColor = ring->color();
    // The display's own object stays active so that it keeps running; a
    // ring on the display itself is hidden by its renderer instead.
    if (parent == transform())
        ring->SetEnabled(false);
    else
        parent->gameObject()->SetActive(false);
}

void ExplosionInfoModule::WatchFuse(ExplosionController* explosion) {
    m_timer = explosion;
}

platform::SpriteRenderer* ExplosionInfoModule::AreaVisual() const {
    return m_areaVisual.Get();
}

platform::Transform* ExplosionInfoModule::AreaVisualParent() const {
    return m_areaVisualParent.Get();
}

void ExplosionInfoModule::ActiveArea(bool active, float area, float height) {
    m_active = active;
    // Clearing both makes the next showing start steady and its first flicker start at the dark
    // end of the wave.
    if (!active) {
        m_flickeringEnable = false;
        m_currentTime = 0.0f;
    }
    platform::Transform* parent = m_areaVisualParent.Get();
    platform::SpriteRenderer* ring = m_areaVisual.Get();
    const bool shown = active && m_showArea;
    if (parent != nullptr) {
        if (parent == transform()) {
            if (ring != nullptr)
                ring->SetEnabled(shown);
        } else {
            parent->gameObject()->SetActive(shown);
        }
    }
    if (!m_showArea || ring == nullptr)
        return;
    platform::Transform* ringTransform = ring->transform();
    // The ring keeps its size whatever the scale of the objects above it.
    const platform::Transform* above = ringTransform->parent();
    const float parentScale = above != nullptr ? std::fabs(above->lossyScale().x) : 1.0f;
    // Under a parent scale of 0.5 this gives about 2, which cancels it. Just x is read, so it
    // suits evenly scaled parents; the small addend prevents a division by zero.
    const float scale = 1.0f / (parentScale + 0.0001f);
    ringTransform->SetLocalScale(platform::Vector3(scale, scale, scale));
    ringTransform->SetLocalPosition(platform::Vector3(0.0f, RING_LIFT - height, 0.0f));
    ring->SetSize(platform::Vector2(2.0f * area, 2.0f * area));
}

void ExplosionInfoModule::LateUpdate() {
    if (!m_active)
        return;
    // The turn from the parent's up to world up goes on the left, so it applies in world space on
    // top of the current rotation.
    if (platform::Transform* parent = m_areaVisualParent.Get())
        parent->SetRotation(
            platform::Quaternion::FromToRotation(parent->up(), platform::Vector3::up()) *
            parent->rotation());
    const ExplosionController* fuse = m_timer.Get();
    // The flag latches: once the time left drops below the threshold, the flicker goes on until
    // ActiveArea(false), whatever the fuse does next.
    if (!m_flickeringEnable && fuse != nullptr && fuse->FuseRunning() &&
        fuse->CustomTimer().GetTimeLeft() < m_timeToStartFlicker)
        m_flickeringEnable = true;
    if (!m_flickeringEnable)
        return;
    // A triangle wave: 0 to 1 and back once per period.
    const float phase = std::fmod(m_currentTime / (FLICKER_PERIOD * 0.5f), 2.0f);
    // With a period of 0.2, a time of 0.05 gives phase 0.5 and wave 0.5, 0.1 gives full colour,
    // and 0.15 gives 0.5 again.
    const float wave = 1.0f - std::fabs(phase - 1.0f);
    if (platform::SpriteRenderer* ring = m_areaVisual.Get())
        ring->SetColor(m_originalColor * wave);
    m_currentTime += platform::Time::deltaTime();
}

}  // namespace game
