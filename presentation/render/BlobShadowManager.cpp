/*
 * Keeps a list of registered shadows, narrows it at intervals to those in the camera's ground
 * area, and turns that shorter list into instance matrices and data for one draw. LateUpdate runs
 * the cull before the draw, so a fresh list is used in the same frame. Registering and
 * deregistering move the next cull to the following frame. Drawing also feeds results back to the
 * shadows: normal, offset and height above the ground, the last of which may run game code that
 * changes the lists.
 */
#include "presentation/render/BlobShadowManager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/render/BlobShadow.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {

using platform::Vector3;

REGISTER_COMPONENT(BlobShadowManager);

namespace {

// Seen from above: whether p lies in the triangle a, b, c (either winding).
bool InTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Twice the signed area of the triangle in x and z; the sign tells on which side of the edge
    // p0 lies. Height plays no part.
    const auto side = [](const Vector3& p0, const Vector3& p1, const Vector3& p2) {
        return (p0.x - p2.x) * (p1.z - p2.z) - (p1.x - p2.x) * (p0.z - p2.z);
    };
    const float d1 = side(p, a, b);
    const float d2 = side(p, b, c);
    const float d3 = side(p, c, a);
    const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    // Mixed signs mean outside. A zero counts for neither sign, so points on an edge are inside,
    // and the diagonal shared by two triangles leaves no gap.
    return !(negative && positive);
}

}  // namespace

void BlobShadowManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_layer", m_layer);
    reader.Optional("m_raycast", m_raycast);
    reader.Optional("m_rayDist", m_rayDist);
    reader.Optional("m_rayLayer", m_rayLayer);
}

void BlobShadowManager::OnEnable() {
    if (!s_instance) {
        s_instance = this;
        if (!m_properties)
            m_properties.emplace();
        m_blowShadows.reserve(100);
        m_afterCulling.reserve(100);
        // Sized in full once because Draw writes by index. Entries from Count() onward are left
        // over from earlier frames or unused.
        m_matrices.resize(MAX_INSTANCES);
        m_dataArray.resize(MAX_INSTANCES);
    } else if (s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
    }
}

void BlobShadowManager::OnDestroy() {
    // A surplus manager that destroys itself must not clear the reference to the one in use.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void BlobShadowManager::Register(BlobShadow* shadow) {
    if (shadow == nullptr)
        return;
    if (std::none_of(m_blowShadows.begin(), m_blowShadows.end(),
                     [shadow](const platform::Ref<BlobShadow>& s) { return s.Get() == shadow; }))
        m_blowShadows.emplace_back(shadow);
    shadow->m_isRegistered = true;
    // A quarter of a frame ahead: at 0.02 s frames the cull is due in 0.005 s, so it waits out the
    // current frame and runs in the next.
    m_nextCull = platform::Time::time() + 0.25f * platform::Time::deltaTime();
}

void BlobShadowManager::Deregister(BlobShadow* shadow) {
    if (shadow == nullptr)
        return;
    const auto same = [shadow](const platform::Ref<BlobShadow>& s) { return s.Get() == shadow; };
    std::erase_if(m_blowShadows, same);
    // The visible list must lose the shadow too, or it would still be drawn until the next cull.
    std::erase_if(m_afterCulling, same);
    shadow->m_isRegistered = false;
    m_nextCull = platform::Time::time() + 0.25f * platform::Time::deltaTime();
}

float BlobShadowManager::Raycast(Vector3 position, Vector3& normal) const {
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(position + Vector3::up(), Vector3::down(), hit, m_rayDist,
                                    m_rayLayer))
        return 0.0f;
    normal = hit.normal;
    return hit.point.y;
}

void BlobShadowManager::LateUpdate() {
    // Reset before the early return, so Count() reads 0 when no shadows are registered.
    m_count = 0;
    if (m_blowShadows.empty())
        return;
    Cull();
    Draw();
}

void BlobShadowManager::Cull() {
    const float now = platform::Time::time();
    if (now < m_nextCull)
        return;
    // Set before the camera test: without a camera the old visible list stays and the next try
    // comes after the interval.
    m_nextCull = now + CULL_INTERVAL;
    if (!m_mainCamera)
        m_mainCamera = platform::Camera::main();
    const platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return;

    m_afterCulling.clear();
    RenderExtensionMethods::ProjectFrustumToGround(camera, std::span<Vector3, 4>(m_corners),
                                                   CULL_SCALE, 0.0f);
    for (const platform::Ref<BlobShadow>& ref : m_blowShadows) {
        BlobShadow* shadow = ref.Get();
        // The active flag is read here and not while drawing, so a change shows at the next cull.
        if (shadow == nullptr || !shadow->IsActive())
            continue;
        const platform::Transform* t = shadow->Transform();
        if (t == nullptr)
            continue;
        const Vector3 p = t->position();
        // The quad is split along the diagonal from corner 0 to corner 2, which relies on the
        // corners running in order around it.
        if (InTriangle(p, m_corners[0], m_corners[1], m_corners[2]) ||
            InTriangle(p, m_corners[0], m_corners[2], m_corners[3]))
            m_afterCulling.push_back(ref);
    }
}

void BlobShadowManager::Draw() {
    int count = 0;
    // A foot's step runs game code, which may switch shadows off and so take
    // them out of this list: walk it by index against its size as it stands.
    for (size_t i = 0; i < m_afterCulling.size(); ++i) {
        // Shadows past the limit are not drawn and also get no normal, offset or step height this
        // frame.
        if (count >= MAX_INSTANCES)
            break;
        BlobShadow* shadow = m_afterCulling[i].Get();
        const platform::Transform* t = shadow != nullptr ? shadow->Transform() : nullptr;
        if (t == nullptr)
            continue;
        const Vector3 p = t->position();
        // These defaults stand when placement is off: flat ground at height 0 with no water. The
        // ray also leaves the normal alone on a miss.
        Vector3 n = Vector3::up();
        float g = 0.0f;
        float h0 = 0.0f;
        float d = 0.0f;
        if (m_raycast) {
            if (const GroundRaycaster* probe =
                    shadow->HasRaycaster() ? shadow->Raycaster() : nullptr) {
                n = probe->GroundNormal();
                g = probe->GroundHeight();
                h0 = probe->GroundHeightRaw();
                d = probe->Depth();
            } else {
                g = Raycast(p, n);
            }
        }
        const bool submerged = d > 0.0f || p.y < g;
        // Distance from the ground, less the threshold, as a share of the fade distance. At 1.375
        // over ground at 1, with the default 0.75, f is 0.5.
        float f =
            submerged
                ? platform::Mathf::Clamp01((g - p.y - shadow->SubmergeThreshold()) /
                                           shadow->SubmergeDist())
                : platform::Mathf::Clamp01((p.y - g - shadow->Threshold()) / shadow->FadeDist());
        // Water fades the shadow by depth even when the caster stands on the ground: 0.3 deep
        // gives 0.6, and 0.5 or more hides it.
        f = std::max(platform::Mathf::Clamp01(2.0f * d), f);
        shadow->SetNormal(n);
        shadow->SetOffset(submerged ? 0.0f : f);
        // Comes after SetNormal because a foot may compare its bone with that normal during this
        // call.
        shadow->SetStepHeight(p.y - h0);

        float c = 1.0f;
        float s = 0.0f;
        shadow->YawCosSin(c, s);
        const Vector3 scale = t->lossyScale();
        platform::Matrix4x4& m = m_matrices[static_cast<size_t>(count)];
        // Starts again from identity; the entries not set below, such as m11, keep their identity
        // values. The rest is a yaw about the vertical with the caster's x and z scale, at the
        // ground's height.
        m = platform::Matrix4x4();
        m.m00 = c * scale.x;
        m.m02 = s * scale.z;
        m.m03 = p.x;
        m.m13 = g;
        m.m20 = -s * scale.x;
        m.m22 = c * scale.z;
        m.m23 = p.z;
        const float grow = submerged ? shadow->SubmergeScale() : shadow->ScaleFactor();
        // Growth travels in the data and not in the matrix. With f 0.5, a factor of 0.5 and alpha
        // 0.8 this gives opacity 0.4 and size 1.25; the floor of 0.01 keeps the size positive for
        // a negative factor.
        m_dataArray[static_cast<size_t>(count)] = platform::Vector4(
            (1.0f - f) * shadow->m_alpha, std::max(0.01f, 1.0f + f * grow), n.x, n.z);
        ++count;
    }
    // Stored before the mesh and material test, so the count and arrays describe the placed
    // shadows even when nothing can be drawn.
    m_count = count;
    if (count == 0 || m_mesh == nullptr || m_material == nullptr)
        return;
    static const int dataArrayId = platform::Shader::PropertyToID("_DataArray");
    m_properties->SetVectorArray(dataArrayId, std::span<const platform::Vector4>(
                                                  m_dataArray.data(), static_cast<size_t>(count)));
    platform::Graphics::DrawMeshInstanced(m_mesh, 0, m_material, m_matrices, count, &*m_properties,
                                          platform::ShadowCastingMode::Off, false, m_layer);
}

}  // namespace game
