// Bounding spheres watched by one camera: each frame the cameras render, a
// group works out which of its spheres the target camera's view volume
// holds, and reports every sphere whose visibility changed. Effects use it
// to sleep while no one looks (particles, for example). A group that is
// disposed, or whose camera is gone, reports nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"

namespace platform {

struct BoundingSphere {
    Vector3 position;
    float radius = 0.0f;
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

class CullingGroup {
public:
    using StateChanged = std::function<void(const CullingGroupEvent&)>;

    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    Camera* targetCamera() const { return m_targetCamera.Get(); }
    void SetTargetCamera(Camera* camera) { m_targetCamera = camera; }
    // A disabled group keeps its spheres' last states and reports nothing.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Every sphere starts out not visible.
    void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
    const std::vector<BoundingSphere>& boundingSpheres() const { return m_spheres; }
    bool IsVisible(int index) const;
    // Called for each sphere that changed, in sphere order.
    StateChanged onStateChanged;
    // Stops the group for good.
    void Dispose();

    // Works out every live group (the render pipeline calls it once per
    // rendered frame).
    static void EvaluateAll();
    // Forgets every group: a new run starts with none.
    static void Reset();

private:
    void Evaluate();

    Ref<Camera> m_targetCamera;
    std::vector<BoundingSphere> m_spheres;
    std::vector<bool> m_visible;
    bool m_enabled = true;
    bool m_disposed = false;
};

}  // namespace platform
