/*
 * Keeps a shadow caster listed with the BlobShadowManager while it is enabled and works out the
 * heading of its shadow. Deserialize stores paths only; Awake resolves them from the top of the
 * hierarchy, and Start caches the transform and registers again. The heading comes either from the
 * object itself or, with m_overrideRoot, from m_rootTransform plus a fixed turn. It is available
 * as an angle or as a cosine and sine, and the two forms must stay in step.
 */
#include "presentation/render/BlobShadow.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/render/BlobShadowManager.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {

REGISTER_COMPONENT(BlobShadow);

namespace {

// The cosine and sine of a rotation's Euler y, from the decomposition (y,
// then x, then z) that gives its angles. Its entries are taken times the
// squared length, which the final normalisation removes, so the quaternion
// needs no normalising. A caster tilted less than 60 degrees off upright is
// read in single precision, already exact to its rounding there; a steeper
// one in double, with the angles' own test for gimbal lock.
void ShadowYawOf(const platform::Quaternion& q, float& c, float& s) {
    {
        const float norm2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        const float sinY = 2.0f * (q.x * q.z + q.w * q.y);
        const float cosY = q.w * q.w + q.z * q.z - q.x * q.x - q.y * q.y;
        const float length2 = sinY * sinY + cosY * cosY;
        // length2 is the squared cosine of the tilt times norm2 squared, so 0.25 stands for a
        // cosine of 0.5, the 60 degrees. A zero quaternion fails the strict comparison and falls
        // through. For q = (0, 0.707, 0, 0.707) sinY is 1 and cosY is 0, a quarter turn.
        if (length2 > 0.25f * norm2 * norm2) {
            const float inverse = 1.0f / std::sqrt(length2);
            c = cosY * inverse;
            s = sinY * inverse;
            return;
        }
    }
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    const double norm2 = xx + yy + zz + ww;
    // sin(z) cos(x) and cos(z) cos(x), times the squared length.
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = ww + yy - xx - zz;
    double sinY = 0.0;
    double cosY = 0.0;
    // Both terms carry the factor cos(x), so their squares sum to cos(x) squared. The bound 1e-18
    // thus means a cosine of about 1e-9, where y and z turn about the same axis and can't be told
    // apart.
    if (m10 * m10 + m11 * m11 > 1e-18 * norm2 * norm2) {
        sinY = 2.0 * (x * z + w * y);
        cosY = ww + zz - xx - yy;
    } else {
        // In gimbal lock z is taken as zero and the whole turn is given to y, read from other
        // matrix entries because the usual ones vanish here.
        sinY = 2.0 * (w * y - x * z);
        cosY = ww + xx - yy - zz;
    }
    const double length2 = sinY * sinY + cosY * cosY;
    c = 1.0f;
    s = 0.0f;
    // Written as a negation so that NaN is caught too. A zero or invalid quaternion leaves the
    // heading at 0 degrees, cosine 1 and sine 0.
    if (!(length2 > 0.0))
        return;
    const double inverse = 1.0 / std::sqrt(length2);
    c = static_cast<float>(cosY * inverse);
    s = static_cast<float>(sinY * inverse);
}

}  // namespace

void BlobShadow::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isActive", m_isActive);
    reader.Optional("m_fadeDist", m_fadeDist);
    reader.Optional("m_scaleFactor", m_scaleFactor);
    reader.Optional("m_verticalThreshold", m_verticalThreshold);
    reader.Optional("m_submergeDist", m_submergeDist);
    reader.Optional("m_submergeScale", m_submergeScale);
    reader.Optional("m_submergeThreshold", m_submergeThreshold);
    reader.Optional("m_alpha", m_alpha);
    reader.Optional("m_overrideRoot", m_overrideRoot);
    reader.Optional("m_relativeRotation", m_relativeRotation);
    // Whether the field was present is kept apart from its text, because an empty path is valid
    // and means the root itself.
    m_hasRootPath = reader.Optional("m_rootTransform", m_rootPath);
    m_hasRaycasterPath = reader.Optional("m_raycaster", m_raycasterPath);
}

void BlobShadow::Awake() {
    platform::Transform* root = transform()->root();
    // Paths start at the topmost object, not at this one. A path that leads nowhere is logged and
    // gives null.
    const auto find = [&](const std::string& path) {
        platform::Transform* found = path.empty() ? root : root->Find(path);
        if (found == nullptr)
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": no object at '" +
                                      path + "' for its blob shadow");
        return found;
    };
    if (m_hasRootPath)
        m_rootTransform = find(m_rootPath);
    if (m_hasRaycasterPath) {
        if (platform::Transform* t = find(m_raycasterPath)) {
            m_raycaster = t->gameObject()->GetComponent<GroundRaycaster>();
            if (!m_raycaster)
                platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                          ": no ground probe at '" + m_raycasterPath + "'");
        }
    }
}

GroundRaycaster* BlobShadow::Raycaster() const {
    return m_raycaster.Get();
}

void BlobShadow::SetRaycaster(GroundRaycaster* raycaster) {
    m_raycaster = raycaster;
    // Kept in step with the reference here; Start derives it again from whatever reference is set
    // by then.
    m_hasRaycaster = raycaster != nullptr;
}

float BlobShadow::EulerY() const {
    if (m_overrideRoot) {
        const platform::Transform* root = m_rootTransform.Get();
        return (root != nullptr ? root->eulerAngles().y : 0.0f) + m_relativeRotation;
    }
    const platform::Transform* own = m_transform.Get();
    // m_transform is filled in Start, so earlier calls fall back to transform().
    return own != nullptr ? own->eulerAngles().y : transform()->eulerAngles().y;
}

// Gives the cosine and sine of the angle that EulerY returns, without going through the angle.
// With m_overrideRoot and no root the base heading is 0, so only m_relativeRotation counts, as in
// EulerY.
void BlobShadow::YawCosSin(float& cosYaw, float& sinYaw) const {
    cosYaw = 1.0f;
    sinYaw = 0.0f;
    if (!m_overrideRoot) {
        const platform::Transform* own = m_transform.Get();
        ShadowYawOf((own != nullptr ? own : transform())->rotation(), cosYaw, sinYaw);
        return;
    }
    if (const platform::Transform* root = m_rootTransform.Get())
        ShadowYawOf(root->rotation(), cosYaw, sinYaw);
    if (m_relativeRotation != 0.0f) {
        const float turn = m_relativeRotation * platform::Mathf::Deg2Rad;
        const float cr = std::cos(turn);
        const float sr = std::sin(turn);
        // Angle addition. For a root at 30 degrees and a turn of 60 the cosine is 0.866 * 0.5 -
        // 0.5 * 0.866 = 0 and the sine is 0.25 + 0.75 = 1, so 90 degrees. The new cosine waits in
        // c because the sine still needs the old one.
        const float c = cosYaw * cr - sinYaw * sr;
        sinYaw = sinYaw * cr + cosYaw * sr;
        cosYaw = c;
    }
}

void BlobShadow::OnEnable() {
    Register();
}

void BlobShadow::Start() {
    m_transform = transform();
    m_hasRaycaster = static_cast<bool>(m_raycaster);
    // Register returns early while m_isRegistered is set, so the caster is taken out first and
    // handed to the manager again with m_transform and m_hasRaycaster filled in.
    Deregister();
    Register();
}

void BlobShadow::OnDisable() {
    Deregister();
}

void BlobShadow::OnDestroy() {
    Deregister();
}

void BlobShadow::Register() {
    BlobShadowManager* manager = BlobShadowManager::Instance();
    if (m_isRegistered || manager == nullptr)
        return;
    manager->Register(this);
}

// Unlike Register this does not look at m_isRegistered, so the manager may be asked to remove a
// caster it no longer holds, as when a destroy follows a disable. With no manager it does nothing.
void BlobShadow::Deregister() {
    if (BlobShadowManager* manager = BlobShadowManager::Instance())
        manager->Deregister(this);
}

}  // namespace game
