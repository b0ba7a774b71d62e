// What an actor's eyes see and how it is seen: as a viewer it has a side to
// look for, a cone, three ranges and the targets it currently sees; as a
// target it has a side and a visual size. The scene's VisualController runs
// the checks.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "combat/DamageGroups.h"
#include "core/errors/IRecyclable.h"
#include "core/grid/INearZoneListener.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// A Small target (a crouching one) is seen from nearer and along a lower ray.
enum class VisualSizes : int { Normal = 0, Small = 1 };

inline constexpr std::pair<std::string_view, VisualSizes> kVisualSizesNames[] = {
    {"Normal", VisualSizes::Normal},
    {"Small", VisualSizes::Small},
};

class VisualTarget : public platform::Component, public INearZoneListener, public IRecyclable {
public:
    static constexpr float VIEW_VISUAL_SIZE_SMALL_OFFSET = 0.7f;
    static constexpr int MAX_TARGETS_IN_VIEW = 20;

    // This viewer against one target: a target within the close range is
    // seen in any direction; one inside range and cone is seen when the
    // sight ray (tested against `rayCastLayerMask`) is clear, and keeps its
    // state when the ray is blocked; anything else is out of view.
    void CheckVision(VisualTarget* target, int rayCastLayerMask, int currentFrame);
    bool HasTarget();
    // The seen target nearest to this actor now (the lower slot on a tie);
    // null when none.
    VisualTarget* GetClosestTarget();
    // The in-view list holds distinct targets.
    void ModifyTargetsInViewList(VisualTarget* target, bool addToList);
    void NoTargetVisible(VisualTarget* target) { ModifyTargetsInViewList(target, false); }
    // Removes every listed target from the in-view list.
    void ClearTargetList(std::span<const platform::Ref<VisualTarget>> targets);
    void ClearTargets();
    bool IsInView(const VisualTarget* target) const;
    int NumberOfTargets() const { return m_numberOfTargets; }

    void ChangeVisualSize(VisualSizes visualSize) { m_currentVisualSize = visualSize; }
    DamageGroups SideTag() const { return m_sideTag; }
    void SetSideTag(DamageGroups sideTag);
    DamageGroups TargetsTags() const { return m_targetsTags; }
    void SetTargetsTags(DamageGroups tags) { m_targetsTags = tags; }
    VisualSizes CurrentVisualSize() const { return m_currentVisualSize; }
    const platform::Vector3& CachedTransformPosition() const { return m_cachedTransformPosition; }
    // Ranges in metres; `angle` is the cone's full width in degrees.
    void SetSight(float rangeNormal, float rangeSmall, float rangeCQC, float angle);

    // Looking on or off; off also empties the in-view list.
    void Toggle(bool option);
    bool CheckVisionEnabled() const { return m_checkVision; }
    bool IsNear() const { return m_isNear; }

    // Notices from the actor's own near zone are ignored.
    void OnEnterNearZone(IGridEntity* nearZoneOwner, int mask) override;
    // Leaves vision only once no near zone holds the actor (mask 0).
    void OnExitNearZone(IGridEntity* nearZoneOwner, int mask) override;
    // A dying creature stops seeing and being seen.
    void UnRegister();
    // Back to the size the actor was created with, seeing nothing.
    void Recycle(bool recycleAll) override;

    // Fields "m_checkVision", "m_viewPointVerticalOffset", "m_rangeNormal",
    // "m_rangeSmall", "m_rangeCQC", "m_angle", "m_sideTag", "m_targetsTags"
    // (names), "m_initialVisualSize", "m_enableGizmos".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    // Position and forward direction, read at most once per frame.
    void RefreshCache(int frame);
    // Empties slots whose target was destroyed.
    void DropDestroyedTargets();

    bool m_checkVision = true;
    float m_viewPointVerticalOffset = 1.6f;
    float m_rangeNormal = 10.0f;
    float m_rangeSmall = 5.0f;
    float m_rangeCQC = 1.0f;
    float m_angle = 45.0f;
    DamageGroups m_sideTag = DamageGroups::Zombie;
    DamageGroups m_targetsTags = DamageGroups::Player;
    VisualSizes m_initialVisualSize = VisualSizes::Normal;
    bool m_enableGizmos = false;
    int m_lastCachedFrame = -1;
    int m_numberOfTargets = 0;
    bool m_isNear = false;
    float m_cachedRangeNormalSqr = 100.0f;
    float m_cachedRangeSmallSqr = 25.0f;
    float m_cacheRangeCQCSqr = 1.0f;
    platform::Vector3 m_cachedTransformForward;
    platform::Vector3 m_cachedTransformPosition;
    VisualSizes m_currentVisualSize = VisualSizes::Normal;
    std::array<platform::Ref<VisualTarget>, MAX_TARGETS_IN_VIEW> m_targetsInView{};
    // Which slots hold a target, destroyed or not: a destroyed one reads
    // empty but still counts until it is swept.
    std::array<bool, MAX_TARGETS_IN_VIEW> m_slotFilled{};
};

}  // namespace game
