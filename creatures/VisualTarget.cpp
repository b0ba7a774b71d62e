/*
 * Decides whether one target sees another and remembers the seen ones in a fixed set of slots. The
 * controller calls CheckVision, which works on positions cached per frame and reports its result
 * through ModifyTargetsInViewList. A slot is a handle plus a filled flag, and m_numberOfTargets
 * counts the flags, so the three must change together. The flag tells a slot whose target was
 * destroyed from a free one; DropDestroyedTargets uses this before the list is queried for a
 * target. Near zones decide when a creature is registered with the controller.
 */
#include "creatures/VisualTarget.h"

#include <algorithm>
#include <cmath>

#include "combat/FlagNames.h"
#include "core/grid/IGridEntity.h"
#include "core/math/EnumMaskUtils.h"
#include "creatures/VisualController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VisualTarget);

namespace {

// Degrees between two directions; 0 when either has almost no length.
float AngleBetween(const platform::Vector3& from, const platform::Vector3& to) {
    const float lengths = from.magnitude() * to.magnitude();
    // Avoids a division by zero below.
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN. NaN compares false with
    // the half angle, so the target would pass as inside the cone.
    const float cosine = std::clamp(platform::Vector3::Dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * platform::Mathf::Rad2Deg;
}

}  // namespace

void VisualTarget::SetSideTag(DamageGroups sideTag) {
    m_sideTag = sideTag;
    // The controller keeps its own copy of the side and filters by it before calling CheckVision,
    // so a stale copy would hide the target from viewers or offer it to the wrong ones.
    if (VisualController* controller = VisualController::Instance())
        controller->SideTagChanged(this, sideTag);
}

// Goes from cheap tests to the costly ray and stops at the first that decides. Failing range or
// cone removes the target, while a refusal in the first condition leaves the list untouched.
void VisualTarget::CheckVision(VisualTarget* target, int rayCastLayerMask, int currentFrame) {
    if (!m_checkVision || target == nullptr || target == this ||
        !EnumMaskUtils::HasDamageGroupInFlaggedEnum(target->m_sideTag, m_targetsTags))
        return;
    RefreshCache(currentFrame);
    target->RefreshCache(currentFrame);
    const platform::Vector3 toTarget =
        target->m_cachedTransformPosition - m_cachedTransformPosition;
    // Range and cone are measured to a point at the viewer's own height, so a target 9 m ahead and
    // 6 m up counts as 9 m away.
    const platform::Vector3 flat(toTarget.x, 0.0f, toTarget.z);
    const float distanceSqr = flat.sqrMagnitude();
    // At close range neither the cone nor the ray is asked: a target right behind the viewer is
    // seen.
    if (distanceSqr <= m_cacheRangeCQCSqr) {
        ModifyTargetsInViewList(target, true);
        return;
    }
    const bool small = target->m_currentVisualSize == VisualSizes::Small;
    const float rangeSqr = small ? m_cachedRangeSmallSqr : m_cachedRangeNormalSqr;
    // A distance equal to the range is already outside. Both sides are squared, which saves a
    // square root.
    if (distanceSqr >= rangeSqr) {
        ModifyTargetsInViewList(target, false);
        return;
    }
    // m_angle is the full width of the cone, so half of it applies to either side: 90 would allow
    // 45 degrees left or right.
    if (AngleBetween(m_cachedTransformForward, flat) > m_angle * 0.5f) {
        ModifyTargetsInViewList(target, false);
        return;
    }
    // The ray runs at one height above both positions, lower for a small target, so low cover can
    // hide a small one that a normal one would show over.
    const float height = small ? VIEW_VISUAL_SIZE_SMALL_OFFSET : m_viewPointVerticalOffset;
    const platform::Vector3 raise(0.0f, height, 0.0f);
    const platform::Vector3 from = m_cachedTransformPosition + raise;
    const platform::Vector3 ray = target->m_cachedTransformPosition + raise - from;
    const float length = ray.magnitude();
    // The length cannot be 0 here, since a flat distance of 0 was already taken by the close range
    // test.
    if (!platform::Physics::Raycast(from, ray / length, length, rayCastLayerMask))
        ModifyTargetsInViewList(target, true);
    // A blocked ray leaves the target as it was: one seen before stays seen
    // while it is behind cover inside range and cone.
}

bool VisualTarget::HasTarget() {
    DropDestroyedTargets();
    return m_numberOfTargets > 0;
}

// Measures from the current positions in all three dimensions, not from the cached ones. On a tie
// the earlier slot wins.
VisualTarget* VisualTarget::GetClosestTarget() {
    DropDestroyedTargets();
    if (m_numberOfTargets == 0)
        return nullptr;
    const platform::Vector3 position = transform()->position();
    VisualTarget* closest = nullptr;
    float closestSqr = 0.0f;
    for (const auto& ref : m_targetsInView) {
        VisualTarget* target = ref.Get();
        if (target == nullptr)
            continue;
        const float sqr = (target->transform()->position() - position).sqrMagnitude();
        if (closest == nullptr || sqr < closestSqr) {
            closest = target;
            closestSqr = sqr;
        }
    }
    return closest;
}

bool VisualTarget::IsInView(const VisualTarget* target) const {
    // Free slots read as null, so a null argument would otherwise match one of them.
    if (target == nullptr)
        return false;
    for (const auto& ref : m_targetsInView) {
        if (ref.Get() == target)
            return true;
    }
    return false;
}

// Every slot is searched: removals from the middle leave gaps, and a listed
// target behind a gap must still be found (or it would be listed twice and
// never leave). A new target takes the first free slot, so a list without
// gaps stays packed at the front.
void VisualTarget::ModifyTargetsInViewList(VisualTarget* target, bool addToList) {
    if (target == nullptr)
        return;
    int freeSlot = -1;
    for (int slot = 0; slot < MAX_TARGETS_IN_VIEW; ++slot) {
        const auto index = static_cast<size_t>(slot);
        if (!m_slotFilled[index]) {
            if (freeSlot < 0)
                freeSlot = slot;
            continue;
        }
        if (m_targetsInView[index].Get() != target)
            continue;
        // Already listed: adding again changes nothing, and removing frees the slot without moving
        // the others.
        if (!addToList) {
            m_targetsInView[index].Reset();
            m_slotFilled[index] = false;
            --m_numberOfTargets;
        }
        return;
    }
    if (!addToList)
        return;
    if (freeSlot < 0) {
        platform::Debug::LogError("[ERROR] Can't find space for new visualtarget on " +
                                  gameObject()->name());
        return;
    }
    m_targetsInView[static_cast<size_t>(freeSlot)] = target;
    m_slotFilled[static_cast<size_t>(freeSlot)] = true;
    ++m_numberOfTargets;
}

// Called by the controller for targets that are leaving. Slots whose target was destroyed are
// passed over here and left to DropDestroyedTargets.
void VisualTarget::ClearTargetList(std::span<const platform::Ref<VisualTarget>> targets) {
    if (m_numberOfTargets == 0)
        return;
    for (size_t index = 0; index < m_targetsInView.size(); ++index) {
        if (!m_slotFilled[index])
            continue;
        const VisualTarget* held = m_targetsInView[index].Get();
        for (const auto& target : targets) {
            if (held != nullptr && target.Get() == held) {
                m_targetsInView[index].Reset();
                m_slotFilled[index] = false;
                --m_numberOfTargets;
                break;
            }
        }
    }
}

void VisualTarget::ClearTargets() {
    m_targetsInView.fill(nullptr);
    m_slotFilled.fill(false);
    m_numberOfTargets = 0;
}

void VisualTarget::DropDestroyedTargets() {
    if (m_numberOfTargets == 0)
        return;
    for (size_t index = 0; index < m_targetsInView.size(); ++index) {
        // Filled but with an empty handle means the target was destroyed while listed. The handle
        // is already empty, so just the flag and the count need correcting.
        if (m_slotFilled[index] && !m_targetsInView[index]) {
            m_slotFilled[index] = false;
            --m_numberOfTargets;
        }
    }
}

// CheckVision compares squares, so a range must be changed through here; setting the plain field
// alone would have no effect on sight.
void VisualTarget::SetSight(float rangeNormal, float rangeSmall, float rangeCQC, float angle) {
    m_rangeNormal = rangeNormal;
    m_rangeSmall = rangeSmall;
    m_rangeCQC = rangeCQC;
    m_angle = angle;
    m_cachedRangeNormalSqr = rangeNormal * rangeNormal;
    m_cachedRangeSmallSqr = rangeSmall * rangeSmall;
    m_cacheRangeCQCSqr = rangeCQC * rangeCQC;
}

// A target switched off gets no further checks, so its list would stay as it was if it were not
// emptied here.
void VisualTarget::Toggle(bool option) {
    m_checkVision = option;
    if (!option)
        ClearTargets();
}

// Registers on the first zone of another entity; later entries are ignored while m_isNear holds.
// Without a controller the flag stays false, so a later entry can still register.
void VisualTarget::OnEnterNearZone(IGridEntity* nearZoneOwner, int) {
    VisualController* controller = VisualController::Instance();
    if (m_isNear || controller == nullptr ||
        (nearZoneOwner != nullptr && nearZoneOwner->SceneObject() == gameObject()))
        return;
    m_isNear = true;
    controller->RegisterVisualTarget(this, true);
}

// The mask must be 0 for the creature to leave, so an exit with 2 keeps it registered.
void VisualTarget::OnExitNearZone(IGridEntity* nearZoneOwner, int mask) {
    VisualController* controller = VisualController::Instance();
    if (mask != 0 || !m_isNear || controller == nullptr ||
        (nearZoneOwner != nullptr && nearZoneOwner->SceneObject() == gameObject()))
        return;
    m_isNear = false;
    controller->UnregisterVisualTarget(this, true);
}

// Unlike an exit from a near zone, this does not ask whether the creature was near, so it also
// works for a target registered directly.
void VisualTarget::UnRegister() {
    m_isNear = false;
    if (VisualController* controller = VisualController::Instance())
        controller->UnregisterVisualTarget(this, true);
}

void VisualTarget::Recycle(bool) {
    if (VisualController* controller = VisualController::Instance())
        controller->UnregisterVisualTarget(this, true);
    m_isNear = false;
    // No longer matches a real frame number, so the next check reads the position afresh even if
    // the object was moved within the same frame.
    m_lastCachedFrame = -1;
    m_currentVisualSize = m_initialVisualSize;
    ClearTargets();
}

// Reads the transform at most once per frame number, however many viewers ask. A move after the
// first read shows in the checks of a later frame.
void VisualTarget::RefreshCache(int frame) {
    if (m_lastCachedFrame == frame)
        return;
    m_lastCachedFrame = frame;
    const platform::Transform* own = transform();
    m_cachedTransformPosition = own->position();
    m_cachedTransformForward = own->forward();
}

// Fills the plain ranges and the initial size; Awake derives the squares and the current size from
// them.
void VisualTarget::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_checkVision", m_checkVision);
    reader.Optional("m_viewPointVerticalOffset", m_viewPointVerticalOffset);
    reader.Optional("m_rangeNormal", m_rangeNormal);
    reader.Optional("m_rangeSmall", m_rangeSmall);
    reader.Optional("m_rangeCQC", m_rangeCQC);
    reader.Optional("m_angle", m_angle);
    ReadFlagNames(reader, "m_sideTag", m_sideTag);
    ReadFlagNames(reader, "m_targetsTags", m_targetsTags);
    reader.OptionalEnum("m_initialVisualSize", m_initialVisualSize, kVisualSizesNames);
    reader.Optional("m_enableGizmos", m_enableGizmos);
}

void VisualTarget::Awake() {
    // Passes the fields back through SetSight to compute the squares that CheckVision compares
    // with.
    SetSight(m_rangeNormal, m_rangeSmall, m_rangeCQC, m_angle);
    m_currentVisualSize = m_initialVisualSize;
}

}  // namespace game
