// The render pipeline's frame: after every LateUpdate, each enabled camera
// is rendered in rising depth by the renderer of the active pipeline asset
// (GraphicsSettings), rebuilt whenever the asset changes. What each camera's
// rendering did is kept as its plan until the next frame.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/ScriptableRenderer.h"

namespace platform {

class Camera;

// Facts of the graphics device that the renderer plans around; settable
// by tests. Defaults: a mobile device that copies textures, has depth
// render textures and multisampled textures, and resolves no
// multisampling by itself.
struct GraphicsDevice {
    static inline bool supportsTextureCopy = true;
    static inline bool supportsDepthRenderTexture = true;
    static inline bool supportsMultisampledTextures = true;
    static inline bool supportsMultisampleAutoResolve = false;
    // The device's anti-aliasing sample count (the quality settings'
    // anti-aliasing), set by the renderer for the main camera.
    static inline int antiAliasing = 1;
    static void Reset();
};

class RenderPipelineManager {
public:
    RenderPipelineManager() = delete;

    // Around each camera's rendering: the context and the camera.
    static Event<ScriptableRenderContext&, Camera*>& beginCameraRendering();
    static Event<ScriptableRenderContext&, Camera*>& endCameraRendering();

    // Renders every enabled camera of an active object, by depth, with the
    // active asset; nothing without one. The engine calls it each frame
    // once an asset was made active; tests may call it themselves.
    static void Render();
    // Renders one camera into the given plan (cleared first). False, and
    // nothing planned, without an active asset with renderer data.
    static bool RenderCamera(Camera& camera, CameraPlan& plan);

    // This frame's plans, one per camera rendered, in rendering order.
    static std::span<const CameraPlan> framePlans();
    // The plan of the camera this frame, or null.
    static const CameraPlan* PlanOf(const Camera* camera);
    // The renderer of the active asset, built on first use; null without
    // an asset with renderer data.
    static ScriptableRenderer* currentRenderer();
    // Frames in which Render planned at least one camera.
    static int renderedFrames();

    // Drops the renderer, the plans and the subscriptions: a new run
    // starts without a pipeline.
    static void Reset();
};

}  // namespace platform
