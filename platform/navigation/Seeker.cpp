#include "platform/navigation/Seeker.h"

#include <utility>

#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(Seeker);

bool StraightLinePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    corners.clear();
    corners.push_back(from);
    corners.push_back(to);
    return true;
}

bool ActiveGraphPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    if (const NavigationMesh* mesh = NavigationMesh::Active(); mesh != nullptr && mesh->IsBuilt())
        return mesh->FindPath(from, to, corners);
    if (const GridGraph* grid = GridGraph::Active())
        return grid->FindPath(from, to, corners);
    return StraightLinePath(from, to, corners);
}

Seeker::Seeker() : m_provider(ActiveGraphPath) {}

void Seeker::StartPath(const Vector3& from, const Vector3& to, PathCallback callback) {
    m_from = from;
    m_to = to;
    m_callback = std::move(callback);
    m_requestFrame = Time::frameCount();
    m_pending = true;
    SetUpdateSleeping(false);
}

void Seeker::CancelCurrentPathRequest() {
    m_pending = false;
    m_callback = nullptr;
}

void Seeker::SetPathProvider(PathProvider provider) {
    m_provider = provider ? std::move(provider) : PathProvider(ActiveGraphPath);
}

void Seeker::Update() {
    if (!m_pending) {
        // Woken again by the next request.
        SetUpdateSleeping(true);
        return;
    }
    if (Time::frameCount() <= m_requestFrame)
        return;
    m_pending = false;
    Path path;
    path.startPoint = m_from;
    path.endPoint = m_to;
    path.error = !m_provider(m_from, m_to, path.vectorPath) || path.vectorPath.empty();
    if (path.error)
        path.vectorPath.clear();
    // The callback may start the next request; it must not be overwritten.
    PathCallback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(path);
}

}  // namespace platform
