// Which renderers the cameras see. Every renderer is tracked from its
// construction; each frame the render pipeline culls the enabled renderers of
// active objects against every camera it renders (world bounds against the
// camera's frustum, the object's layer against the camera's culling mask),
// and at the frame's end a renderer is visible when any camera saw it. On
// the frames that state changes, the components of the renderer's object
// hear OnBecameVisible or OnBecameInvisible.
#pragma once

#include <vector>

namespace platform {

class Camera;
class Renderer;
struct Bounds;
struct Vector3;

class Visibility {
public:
    Visibility() = delete;

    // Called by every renderer as it is made.
    static void Track(Renderer& renderer);

    // A new frame: no camera has seen anything yet.
    static void BeginFrame();
    // The renderers the camera sees now, in the order they were made
    // (replacing what `out` held); each counts as seen this frame.
    static void Cull(const Camera& camera, std::vector<Renderer*>& out);
    // Settles each renderer's isVisible from this frame's culling and
    // notifies the objects whose renderers changed.
    static void EndFrame();

    // Whether any part of the box lies inside the camera's view volume.
    static bool InFrustum(const Camera& camera, const Bounds& bounds);
    // Whether any part of the sphere lies inside the camera's view volume.
    static bool SphereInFrustum(const Camera& camera, const Vector3& center, float radius);

    // Forgets every renderer: a new run starts with none.
    static void Reset();
};

}  // namespace platform
