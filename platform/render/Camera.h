// A camera: where the view is seen from (its transform), how it projects
// (perspective or orthographic) and onto which pixels, so game code can map
// between the world, the screen and the viewport. Nothing is drawn.
//
// Screen points are in pixels from the bottom-left of the camera's pixel
// rect, with z the depth in world units along the camera's forward; viewport
// points are the same with x and y in [0, 1].
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class CommandBuffer;
class RenderTexture;
struct RenderTargetIdentifier;

class Camera : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera", or
    // null.
    static Camera* main();

    float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float farClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the view's height in world units, when orthographic.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }

    // The pixels the camera renders to. There is no screen in this headless
    // stand-in, so the rect is the camera's own: 1920 x 1080 at the origin
    // unless set.
    Rect pixelRect() const { return m_pixelRect; }
    void SetPixelRect(Rect rect) { m_pixelRect = rect; }
    int pixelWidth() const { return static_cast<int>(m_pixelRect.width); }
    int pixelHeight() const { return static_cast<int>(m_pixelRect.height); }
    // Width over height of the pixel rect, unless set.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    // World to view space, which is right-handed: the camera looks down -z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // View space to the clip cube [-1, 1]^3.
    Matrix4x4 projectionMatrix() const;
    // Matrices set by hand (a mirrored view) replace the computed ones until
    // reset.
    void SetWorldToCameraMatrix(const Matrix4x4& matrix) { m_worldToCamera = matrix; }
    void ResetWorldToCameraMatrix() { m_worldToCamera.reset(); }
    void SetProjectionMatrix(const Matrix4x4& matrix) { m_projection = matrix; }
    void ResetProjectionMatrix() { m_projection.reset(); }

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the screen point (along forward when
    // orthographic).
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    // What the render pipeline reads. Cameras render in rising depth.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    // The layers the camera sees, one bit each; all of them unless set.
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    bool allowHDR() const { return m_allowHDR; }
    void SetAllowHDR(bool allow) { m_allowHDR = allow; }
    bool allowMSAA() const { return m_allowMSAA; }
    void SetAllowMSAA(bool allow) { m_allowMSAA = allow; }
    // Whether the camera clears to the sky (else to its colour, or not).
    bool clearsToSkybox() const { return m_clearsToSkybox; }
    void SetClearsToSkybox(bool sky) { m_clearsToSkybox = sky; }
    // Null while the camera renders to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
        m_targetTexture = std::move(texture);
    }
    // What the camera clears its target to when it does not clear to the sky.
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color colour) { m_backgroundColor = colour; }
    // Renders once into the target texture now, whether the camera is
    // enabled or not. Headless, rendering is the clear: every pixel of the
    // target becomes the background colour (meshes are not drawn). Nothing
    // without a target texture.
    void Render();
    // Times Render drew into a target.
    int renderCount() const { return m_renderCount; }

    // The part of the screen the camera covers, in [0, 1]; all of it unless set.
    Rect rect() const { return m_rect; }
    void SetRect(Rect rect) { m_rect = rect; }
    // Work run on the camera's final image (recording, screenshots).
    using CaptureAction = std::function<void(RenderTargetIdentifier, CommandBuffer&)>;
    const std::vector<CaptureAction>& captureActions() const { return m_captureActions; }
    void AddCaptureAction(CaptureAction action) { m_captureActions.push_back(std::move(action)); }
    void ClearCaptureActions() { m_captureActions.clear(); }

    // The enabled cameras, in the order they were enabled (replacing what
    // `out` held).
    static void GetAllCameras(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;

    // Fields "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic",
    // "orthographicSize", "depth", "cullingMask", "allowHDR", "allowMSAA", "clearsToSkybox",
    // and "targetTexture" ({ "width", "height", "depthBufferBits": 0, 16, 24
    // or 32 }, a render texture of the camera's own), all optional.
    void Deserialize(JsonReader& reader) override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    Rect m_pixelRect{0.0f, 0.0f, 1920.0f, 1080.0f};
    float m_aspect = 0.0f;  // 0: follow the pixel rect
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    bool m_allowHDR = true;
    bool m_allowMSAA = true;
    bool m_clearsToSkybox = true;
    std::shared_ptr<RenderTexture> m_targetTexture;
    Color m_backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    int m_renderCount = 0;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<CaptureAction> m_captureActions;
    std::optional<Matrix4x4> m_worldToCamera;
    std::optional<Matrix4x4> m_projection;
};

// Which depth or colour copies a camera asks for, against the pipeline
// asset's settings.
enum class CameraOverrideOption { Off, On, UsePipelineSettings };

// The render pipeline's extra settings of one camera, on the camera's
// object; a camera without it takes every default.
class AdditionalCameraData : public Component {
public:
    CameraOverrideOption requiresDepthOption() const { return m_requiresDepthOption; }
    void SetRequiresDepthOption(CameraOverrideOption option) { m_requiresDepthOption = option; }
    CameraOverrideOption requiresColorOption() const { return m_requiresColorOption; }
    void SetRequiresColorOption(CameraOverrideOption option) { m_requiresColorOption = option; }
    // Setting it overrides the asset's setting.
    void SetRequiresDepthTexture(bool required) {
        m_requiresDepthOption = required ? CameraOverrideOption::On : CameraOverrideOption::Off;
    }
    // The pipeline's own post-processing (not the game's effects).
    bool renderPostProcessing() const { return m_renderPostProcessing; }
    void SetRenderPostProcessing(bool render) { m_renderPostProcessing = render; }
    // 0 none, 1 fast approximate, 2 subpixel morphological.
    int antialiasing() const { return m_antialiasing; }
    void SetAntialiasing(int mode) { m_antialiasing = mode; }
    bool renderShadows() const { return m_renderShadows; }
    void SetRenderShadows(bool render) { m_renderShadows = render; }

    // Fields, all optional: "requiresDepthOption", "requiresColorOption"
    // ("Off", "On", "UsePipelineSettings"), "renderPostProcessing",
    // "antialiasing" (0 to 2), "renderShadows".
    void Deserialize(JsonReader& reader) override;

private:
    CameraOverrideOption m_requiresDepthOption = CameraOverrideOption::UsePipelineSettings;
    CameraOverrideOption m_requiresColorOption = CameraOverrideOption::UsePipelineSettings;
    bool m_renderPostProcessing = false;
    int m_antialiasing = 0;
    bool m_renderShadows = true;
};

}  // namespace platform
