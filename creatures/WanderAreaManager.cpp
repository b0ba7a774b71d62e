/*
 * Keeps the lists of wander zones and building areas and answers which zone a position belongs to
 * or lies nearest to. A zone enters its list from Start and leaves it in OnDestroy, both through
 * the shared instance that Awake claims. The lookup goes over the zones twice, first asking
 * whether an outline holds the position and then measuring distances, and a zone without an
 * outline is passed over both times. The lists hold handles, so an entry has to be tested for null
 * before use.
 */
#include "creatures/WanderAreaManager.h"

#include <algorithm>
#include <limits>

#include "creatures/OutlineSpline.h"
#include "creatures/SplineCollider.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WanderAreaManager);
REGISTER_COMPONENT(WanderZone);

using platform::Vector3;

namespace {

template <class T>
void AddOnce(std::vector<platform::Ref<T>>& list, T* item) {
    if (item == nullptr)
        return;
    if (std::none_of(list.begin(), list.end(),
                     [item](const auto& ref) { return ref.Get() == item; }))
        list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<platform::Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const auto& ref) { return ref.Get() == item; });
}

}  // namespace

OutlineSpline* WanderZone::Spline() {
    if (!m_spline)
        m_spline = GetComponent<OutlineSpline>();
    return m_spline.Get();
}

void WanderZone::Start() {
    if (m_isRegistered)
        return;
    // Without a manager the flag stays false, so a later Start call can still register the zone
    // and OnDestroy has nothing to undo.
    if (WanderAreaManager* manager = WanderAreaManager::Instance()) {
        manager->RegisterWanderZone(this);
        m_isRegistered = true;
    }
}

void WanderZone::OnDestroy() {
    if (!m_isRegistered)
        return;
    if (WanderAreaManager* manager = WanderAreaManager::Instance())
        manager->UnregisterWanderZone(this);
    m_isRegistered = false;
}

WanderAreaManager::WanderAreaManager() {
    m_splines.reserve(INITIAL_CAPACITY);
    m_splineColliders.reserve(INITIAL_CAPACITY);
}

void WanderAreaManager::RegisterWanderZone(WanderZone* zone) {
    AddOnce(m_splines, zone);
}

void WanderAreaManager::UnregisterWanderZone(WanderZone* zone) {
    RemoveFrom(m_splines, zone);
}

void WanderAreaManager::RegisterSplineCollider(SplineCollider* collider) {
    AddOnce(m_splineColliders, collider);
}

void WanderAreaManager::UnregisterSplineCollider(SplineCollider* collider) {
    RemoveFrom(m_splineColliders, collider);
}

SplineCollider* WanderAreaManager::PrimarySplineCollider() const {
    return m_primarySplineCollider.Get();
}

void WanderAreaManager::SetPrimarySplineCollider(SplineCollider* collider) {
    m_primarySplineCollider = collider;
}

WanderZone* WanderAreaManager::GetClosestAreaModule(const Vector3& position,
                                                    Vector3& closestPoint) const {
    closestPoint = position;
    WanderZone* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // A zone that holds the position wins over any nearer outline, whatever
    // the registration order, so every zone is asked before distances count.
    for (const auto& ref : m_splines) {
        WanderZone* zone = ref.Get();
        OutlineSpline* spline = zone != nullptr ? zone->Spline() : nullptr;
        if (spline != nullptr && spline->ContainsPoint(position))
            return zone;
    }
    for (const auto& ref : m_splines) {
        WanderZone* zone = ref.Get();
        OutlineSpline* spline = zone != nullptr ? zone->Spline() : nullptr;
        if (spline == nullptr)
            continue;
        const Vector3 p = spline->FindNearestPointTo(position, 100.0f);
        const float dx = p.x - position.x;
        const float dz = p.z - position.z;
        const float d = dx * dx + dz * dz;
        if (d < bestDistance) {
            bestDistance = d;
            best = zone;
            closestPoint = p;
            // d is a squared distance, so this limit means 1 m because 1 * 1 = 1; a limit of 2 m
            // would have to read 4.0f. A later zone that is nearer still is not looked at once the
            // search stops here.
            if (d <= 1.0f)
                break;
        }
    }
    return best;
}

void WanderAreaManager::Awake() {
    // A second manager leaves the first in place, and the comparison in OnDestroy keeps the second
    // one's end from clearing the first one's slot.
    if (!s_instance)
        s_instance = this;
}

void WanderAreaManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
