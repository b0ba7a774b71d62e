/*
 * Steers an orthographic camera along the sun and hands its texture, matrix and strength to
 * shaders as global properties. LateUpdate drives it: Setup is retried until the game camera, a
 * light and a target texture are found, then the global switch and the quality level decide
 * whether the camera runs, and last the pose is computed and published. SetActive records the
 * wanted state, while Switch changes the camera and keyword without touching it, which lets the
 * global switch hide the shadows for a time.
 */
#include "presentation/render/CustomShadows.h"

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/QualityController.h"
#include "presentation/world/MainLight.h"
#include "presentation/world/NamedTexture.h"
#include "presentation/world/TerrainManager.h"

namespace game {

REGISTER_COMPONENT(CustomShadows);
REGISTER_COMPONENT(DisableCustomShadows);
// s_enabled is static, so without this a cleared switch would carry over into the next run.
REGISTER_RUN_STATE_RESET(CustomShadows::Reset);

using platform::Shader;
using platform::Vector3;

platform::Camera* CustomShadows::OwnCamera() {
    if (!m_camera)
        m_camera = GetComponent<platform::Camera>();
    return m_camera.Get();
}

bool CustomShadows::IsActive() const {
    // Being const, this can't look the camera up: it answers false until OwnCamera has cached it,
    // which OnEnable sees to.
    const platform::Camera* camera = m_camera.Get();
    return camera != nullptr && camera->enabled();
}

void CustomShadows::SetActive(bool state) {
    m_isEnabled = state;
    Switch(state);
}

void CustomShadows::Switch(bool on) {
    if (platform::Camera* camera = OwnCamera())
        camera->SetEnabled(on);
    if (on) {
        // The map isn't published here; LateUpdate does that together with the matrix.
        Shader::EnableKeyword(KEYWORD);
    } else {
        Shader::DisableKeyword(KEYWORD);
        Shader::SetGlobalTexture(Shader::PropertyToID(MAP_PROPERTY), m_white);
    }
}

void CustomShadows::OnEnable() {
    OwnCamera();
}

void CustomShadows::Start() {
    // Headless there is no editor preview: a started component always runs
    // in the game.
    m_isPlaying = true;
    if (platform::Camera* camera = OwnCamera()) {
        // Copied once: a later change to either field no longer reaches the camera.
        camera->SetOrthographicSize(m_orthographicSize);
        camera->SetFarClipPlane(m_farClip);
    }
}

platform::Transform* CustomShadows::FollowTarget() const {
    if (platform::Transform* forced = m_forceFollow.Get())
        return forced;
    const platform::Camera* main = m_mainCamera.Get();
    const auto* brain = main != nullptr ? main->GetComponent<platform::CameraBrain>() : nullptr;
    const platform::VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    platform::Transform* target = live != nullptr ? live->follow.Get() : nullptr;
    // Two nulls compare equal as well, so following nothing also ends as null.
    return target == m_tempTarget.Get() ? nullptr : target;
}

bool CustomShadows::Setup() {
    if (!m_mainCamera)
        m_mainCamera = platform::Camera::main();
    if (platform::Transform* light = m_lightTr.Get()) {
        m_mainLight = light;
    } else if (MainLight* main = MainLight::Instance()) {
        m_mainLight = main->transform();
    }
    const platform::Camera* camera = OwnCamera();
    return m_mainLight && m_mainCamera && camera != nullptr && camera->targetTexture() != nullptr;
}

void CustomShadows::LateUpdate() {
    // m_isSetup never returns to false, so the references are tested again below in case an object
    // has gone since.
    if (!m_isSetup)
        m_isSetup = Setup();
    platform::Camera* camera = m_camera.Get();
    const platform::Camera* main = m_mainCamera.Get();
    const platform::Transform* light = m_mainLight.Get();
    if (!m_isSetup || light == nullptr || main == nullptr || camera == nullptr ||
        camera->targetTexture() == nullptr)
        return;

    // Switch instead of SetActive, so m_isEnabled survives and the second branch can bring the
    // camera back.
    if (m_isEnabled && !s_enabled)
        Switch(false);
    else if (s_enabled && m_isEnabled && !camera->enabled())
        Switch(true);
    if (!camera->enabled())
        return;
    if (!QualityController::CanopyAndCloudsEnabled()) {
        // This clears the wanted state too, so a higher quality level alone doesn't bring the
        // shadows back.
        SetActive(false);
        return;
    }

    platform::Transform* own = transform();
    // The rotation comes first because forward() below depends on it.
    own->SetRotation(light->rotation());
    float height = TerrainManager::GroundLevel();
    if (const platform::Transform* target = FollowTarget())
        height = target->position().y;
    else if (const platform::Transform* fallback = m_tempTarget.Get())
        height = fallback->position().y;
    const platform::Ray ray =
        main->ScreenPointToRay(Vector3(static_cast<float>(main->pixelWidth()) * 0.5f,
                                       static_cast<float>(main->pixelHeight()) * 0.5f, 1.0f));
    const Vector3 point = RenderExtensionMethods::ProjectToGround(ray, height);
    own->SetPosition(point + m_offset - own->forward() * m_dist);
    // Size 15 gives scale 3, so the 15 units of m_dist measure 5 in the camera's local space.
    const float scale = camera->orthographicSize() / 5.0f;
    own->SetLocalScale(Vector3(scale, scale, scale));

    // Read after rotation, position and scale are set, since the matrix is built from all three.
    Shader::SetGlobalMatrix(Shader::PropertyToID(MATRIX_PROPERTY), own->worldToLocalMatrix());
    Shader::SetGlobalTexture(Shader::PropertyToID(MAP_PROPERTY), camera->targetTexture());
    Shader::SetGlobalFloat(Shader::PropertyToID(STRENGTH_PROPERTY), m_strength);
}

void CustomShadows::Deserialize(platform::JsonReader& reader) {
    // Has to run before Start, which copies the size and far clip to the camera.
    reader.Optional("m_offset", m_offset);
    reader.Optional("m_dist", m_dist);
    reader.Optional("m_orthographicSize", m_orthographicSize);
    reader.Optional("m_farClip", m_farClip);
    reader.Optional("m_strength", m_strength);
    ReadNamedTexture(reader, "m_white", m_white);
}

void DisableCustomShadows::Update() {
    if (Shader::IsKeywordEnabled(CustomShadows::KEYWORD))
        Shader::DisableKeyword(CustomShadows::KEYWORD);
}

}  // namespace game
