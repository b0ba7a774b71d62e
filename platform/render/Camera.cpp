#include "platform/render/Camera.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(Camera);
REGISTER_COMPONENT(AdditionalCameraData);

namespace {
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& ref : EnabledCameras()) {
        if (Camera* camera = ref.Get())
            out.push_back(camera);
    }
}

void Camera::OnEnable() {
    EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(),
                  [this](const Ref<Camera>& camera) { return !camera || camera.Get() == this; });
}

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : go->GetComponents<Camera>()) {
            if (camera->enabled())
                return camera;
        }
    }
    return nullptr;
}

void Camera::Render() {
    if (m_targetTexture == nullptr)
        return;
    m_targetTexture->Fill(Color32(m_backgroundColor));
    ++m_renderCount;
}

float Camera::aspect() const {
    if (m_aspect > 0.0f)
        return m_aspect;
    return m_pixelRect.height > 0.0f ? m_pixelRect.width / m_pixelRect.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (m_worldToCamera)
        return *m_worldToCamera;
    const Transform* t = transform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (m_projection)
        return *m_projection;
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
    reader.Optional("depth", m_depth);
    reader.Optional("cullingMask", m_cullingMask);
    reader.Optional("allowHDR", m_allowHDR);
    reader.Optional("allowMSAA", m_allowMSAA);
    reader.Optional("clearsToSkybox", m_clearsToSkybox);
    // A camera that draws into a texture of its own (a shadow or effects
    // map that shaders read) is given the texture's size in content.
    reader.Object(
        "targetTexture",
        [this](JsonReader& texture) {
            int width = 0;
            int height = 0;
            int depthBits = 0;
            if (texture.Required("width", width) && width < 1)
                texture.Error("width", "must be at least 1");
            if (texture.Required("height", height) && height < 1)
                texture.Error("height", "must be at least 1");
            if (texture.Optional("depthBufferBits", depthBits) && depthBits != 0 &&
                depthBits != 16 && depthBits != 24 && depthBits != 32)
                texture.Error("depthBufferBits", "must be 0, 16, 24 or 32");
            if (texture.Ok())
                m_targetTexture = std::make_shared<RenderTexture>(width, height, depthBits);
        },
        false);
}

void AdditionalCameraData::Deserialize(JsonReader& reader) {
    static constexpr std::pair<std::string_view, CameraOverrideOption> kOptions[] = {
        {"Off", CameraOverrideOption::Off},
        {"On", CameraOverrideOption::On},
        {"UsePipelineSettings", CameraOverrideOption::UsePipelineSettings}};
    reader.OptionalEnum("requiresDepthOption", m_requiresDepthOption, kOptions);
    reader.OptionalEnum("requiresColorOption", m_requiresColorOption, kOptions);
    reader.Optional("renderPostProcessing", m_renderPostProcessing);
    if (reader.Optional("antialiasing", m_antialiasing) &&
        (m_antialiasing < 0 || m_antialiasing > 2)) {
        reader.Error("antialiasing", "must be 0, 1 or 2");
        m_antialiasing = 0;
    }
    reader.Optional("renderShadows", m_renderShadows);
}

}  // namespace platform
