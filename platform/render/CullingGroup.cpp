/*
 * Watches bounding spheres against a camera's frustum and reports changes through a callback.
 * Groups enter a shared list when constructed; EvaluateAll walks it, and each group compares new
 * results with its stored flags. Reset only empties the list, so a group that outlives it is no
 * longer evaluated.
 */
#include "platform/render/CullingGroup.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Visibility.h"

namespace platform {

namespace {

// The live groups; a group removes itself when it goes away.
std::vector<CullingGroup*>& Groups() {
    static std::vector<CullingGroup*> groups;
    return groups;
}

}  // namespace

REGISTER_RUN_STATE_RESET(CullingGroup::Reset);

CullingGroup::CullingGroup() {
    Groups().push_back(this);
}

CullingGroup::~CullingGroup() {
    std::erase(Groups(), this);
}

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
    m_spheres = std::move(spheres);
    // Old flags are discarded, so a sphere in view is reported as newly visible at the next
    // evaluation, even if it was visible before.
    m_visible.assign(m_spheres.size(), false);
}

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && index < static_cast<int>(m_visible.size()) && m_visible[index];
}

void CullingGroup::Dispose() {
    m_disposed = true;
    onStateChanged = nullptr;
    // Leaves the list at once; the destructor's later erase then finds nothing.
    std::erase(Groups(), this);
}

void CullingGroup::Evaluate() {
    const Camera* camera = m_targetCamera.Get();
    if (!m_enabled || m_disposed || camera == nullptr || !camera->enabled() ||
        camera->gameObject() == nullptr || !camera->gameObject()->activeInHierarchy())
        return;
    for (size_t i = 0; i < m_spheres.size(); ++i) {
        const bool visible =
            Visibility::SphereInFrustum(*camera, m_spheres[i].position, m_spheres[i].radius);
        if (visible == m_visible[i])
            continue;
        // Stored before the call, so a listener asking IsVisible gets the new state.
        m_visible[i] = visible;
        if (onStateChanged)
            onStateChanged(CullingGroupEvent{static_cast<int>(i), visible, !visible});
    }
}

void CullingGroup::EvaluateAll() {
    // A listener may make or dispose groups: work from a copy, checking each
    // group is still live before it runs.
    const std::vector<CullingGroup*> groups = Groups();
    for (CullingGroup* group : groups) {
        if (std::find(Groups().begin(), Groups().end(), group) != Groups().end())
            group->Evaluate();
    }
}

void CullingGroup::Reset() {
    Groups().clear();
}

}  // namespace platform
