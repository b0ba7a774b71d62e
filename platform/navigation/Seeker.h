// The path-finding request component of an agent: asks for a path from a
// point to a point and hands the result back on a later frame. Where the path
// comes from is pluggable; by default the active scene's navigation mesh
// answers, and in a scene without one paths run straight from the start to
// the end.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// A path as delivered. `vectorPath` holds the corners from the start to the
// end; empty when `error` is set.
struct Path {
    enum class Kind { PointToPoint, Other };

    Kind kind = Kind::PointToPoint;
    bool error = false;
    Vector3 startPoint;
    Vector3 endPoint;
    std::vector<Vector3> vectorPath;

    bool IsPointToPoint() const { return kind == Kind::PointToPoint; }
};

// Fills `corners` with a walkable path from `from` to `to`; false when there
// is none.
using PathProvider =
    std::function<bool(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners)>;

// The straight segment.
bool StraightLinePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
// The provider used until another is set: the active navigation mesh, built,
// else the active grid graph, or the straight segment when the scene has
// neither.
bool ActiveGraphPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);

class Seeker : public Component {
public:
    using PathCallback = std::function<void(const Path&)>;

    Seeker();

    // Replaces a pending request (which is then never delivered). The
    // callback runs once, in the Update of a later frame than this call.
    void StartPath(const Vector3& from, const Vector3& to, PathCallback callback);
    // Drops the pending request, if any: its callback never runs.
    void CancelCurrentPathRequest();
    // No request is pending.
    bool IsDone() const { return !m_pending; }

    // An empty provider restores the default (ActiveGraphPath).
    void SetPathProvider(PathProvider provider);

    void Update() override;

private:
    PathProvider m_provider;
    PathCallback m_callback;
    Vector3 m_from;
    Vector3 m_to;
    int m_requestFrame = 0;
    bool m_pending = false;
};

}  // namespace platform
