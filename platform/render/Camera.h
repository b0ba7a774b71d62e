// A camera: where the view is seen from (its transform), how it projects
// (perspective or orthographic) and onto which pixels, so game code can map
// between the world, the screen and the viewport. Nothing is drawn.
//
// Screen points are in pixels from the bottom-left of the camera's pixel
// rect, with z the depth in world units along the camera's forward; viewport
// points are the same with x and y in [0, 1].
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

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

    // Fields "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic",
    // "orthographicSize", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    Rect m_pixelRect{0.0f, 0.0f, 1920.0f, 1080.0f};
    float m_aspect = 0.0f;  // 0: follow the pixel rect
};

}  // namespace platform
