// The survivor's side of world interaction: the main local survivor's user
// samples the scene's contextual action sources every 0.35 s of unscaled
// time, at the physics step, and keeps the best usable one as its active
// source, which the HUD shows as the contextual button. Behaviours that take
// the survivor over switch it off meanwhile, so the active source stays fixed.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ContextualActionSource;
class EquipmentHelper;

class ContextualActionUser : public platform::Component {
public:
    // Seconds of unscaled time between two samples.
    static constexpr float SAMPLE_INTERVAL = 0.35f;

    // Marks the user initialised and listening and enables it.
    void Initialize();
    // The same, acting for that player (containers reserved for one player
    // compare it).
    void Initialize(std::string playerId);
    const std::string& PlayerId() const { return m_playerId; }
    bool IsInitialized() const { return m_initialized; }

    // Off always stops listening and disables the user; on does so only for
    // an initialised user.
    void Toggle(bool on);
    bool IsEnabled() const { return enabled(); }
    // Samples at once, outside the rhythm.
    void SampleNow();

    // The current source, or null.
    ContextualActionSource* ActiveContextualActionSource() const;
    ContextualActionSource* ActiveContextualAction() const {
        return ActiveContextualActionSource();
    }
    void SetActiveContextualActionSource(ContextualActionSource* source);
    // Every source the last sample found usable, in slot order.
    const std::vector<ContextualActionSource*>& UsableContextualActions() const {
        return m_usableContextualActions;
    }
    bool HasContextualAction() const { return m_hasContextualAction; }
    bool Listening() const { return m_listening; }
    void SetListening(bool listening) { m_listening = listening; }
    // Outcome flags of the last sample, read by the HUD.
    bool ContextualActionSelected() const { return m_contextualActionSelected; }
    void SetContextualActionSelected(bool value) { m_contextualActionSelected = value; }
    bool ContextualActionUnselected() const { return m_contextualActionUnselected; }
    void SetContextualActionUnselected(bool value) { m_contextualActionUnselected = value; }
    // Set while automatic play drives the survivor.
    bool IsInAutoMode() const { return m_isInAutoMode; }
    void SetIsInAutoMode(bool value) { m_isInAutoMode = value; }
    // The point whose source is preferred, while one is set.
    const platform::Vector3& PreferredPoint() const { return m_preferredPoint; }
    void SetPreferredPoint(const platform::Vector3& point) { m_preferredPoint = point; }
    bool HasPreferredPoint() const { return m_hasPreferredPoint; }
    void SetHasPreferredPoint(bool value) { m_hasPreferredPoint = value; }

    // The eye height of the line-of-sight rays, above the user's position.
    const platform::Vector3& RaycastingPositionOffset() const { return m_raycastingPositionOffset; }
    void SetRaycastingPositionOffset(const platform::Vector3& offset) {
        m_raycastingPositionOffset = offset;
    }
    // The survivor's attach manager, taken when the user is created.
    EquipmentHelper* GetEquipmentHelper() const;
    // The two eye points, position and forward of the last sample.
    const std::array<platform::Vector3, 2>& CachedRaycastOrigins() const {
        return m_cachedRaycastOrigins;
    }
    const platform::Vector3& CachedPosition() const { return m_cachedPosition; }
    const platform::Vector3& CachedForward() const { return m_cachedForward; }
    // Caches position, forward and eye points from the transform now.
    void CacheTransform();

    void Awake() override;
    // The sampling rhythm.
    void FixedUpdate() override;
    // Field "m_raycastingPositionOffset", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void SampleContextualActions();

    platform::Vector3 m_raycastingPositionOffset{0.0f, 1.0f, 0.0f};
    platform::Ref<ContextualActionSource> m_activeContextualActionSource;
    bool m_initialized = false;
    bool m_listening = true;
    std::vector<ContextualActionSource*> m_usableContextualActions;
    bool m_hasContextualAction = false;
    float m_nextCheck = 0.0f;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    std::array<platform::Vector3, 2> m_cachedRaycastOrigins{};
    platform::Vector3 m_cachedPosition;
    platform::Vector3 m_cachedForward{0.0f, 0.0f, 1.0f};
    bool m_contextualActionSelected = false;
    bool m_contextualActionUnselected = false;
    bool m_isInAutoMode = false;
    bool m_hasPreferredPoint = false;
    platform::Vector3 m_preferredPoint;
    std::string m_playerId;
};

}  // namespace game
