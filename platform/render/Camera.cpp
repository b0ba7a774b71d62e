#include "platform/render/Camera.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : go->GetComponents<Camera>()) {
            if (camera->enabled())
                return camera;
        }
    }
    return nullptr;
}

float Camera::aspect() const {
    if (m_aspect > 0.0f)
        return m_aspect;
    return m_pixelRect.height > 0.0f ? m_pixelRect.width / m_pixelRect.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!m_orthographic)
        return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_nearClipPlane, m_farClipPlane);
    const float halfWidth = m_orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize,
                            m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float depth = position.z;
    float halfHeight;
    if (m_orthographic)
        halfHeight = m_orthographicSize;
    else
        halfHeight = std::tan(m_fieldOfView * Mathf::Deg2Rad * 0.5f) * depth;
    // In the camera's own (left-handed) frame: x right, y up, z forward.
    const Vector3 local(ndcX * halfHeight * aspect(), ndcY * halfHeight, depth);
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    return {(position.x - m_pixelRect.x) / m_pixelRect.width,
            (position.y - m_pixelRect.y) / m_pixelRect.height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return {m_pixelRect.x + position.x * m_pixelRect.width,
            m_pixelRect.y + position.y * m_pixelRect.height, position.z};
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, m_nearClipPlane});
    if (m_orthographic)
        return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Deserialize(JsonReader& reader) {
    reader.Optional("fieldOfView", m_fieldOfView);
    reader.Optional("nearClipPlane", m_nearClipPlane);
    reader.Optional("farClipPlane", m_farClipPlane);
    reader.Optional("orthographic", m_orthographic);
    reader.Optional("orthographicSize", m_orthographicSize);
}

}  // namespace platform
