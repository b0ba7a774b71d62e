/*
 * Keeps the tree of transforms and converts between local and world values. Only values relative
 * to the parent are stored, so a world read walks up the parent links, and a world write is
 * converted through the parent and passed to a local setter. Those setters raise the changed flag
 * and the version counters that caches compare. SetParent is where a transform gets a new parent,
 * and it keeps the child lists and the scene's root list in step.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/SceneRoots.h"

namespace platform {

namespace {

// No rotation and unit scale, exactly: the full formulas would give the same
// point.
bool IsPlainOffset(const Quaternion& q, const Vector3& s) {
    // The comparison is exact, so a scale of 1.0001 takes the full formula. The quaternion (0, 0,
    // 0, -1) also turns nothing but fails the test, and merely takes the longer way to the same
    // point.
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f && s.x == 1.0f && s.y == 1.0f &&
           s.z == 1.0f;
}

}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent)
        return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting as well as a move
    // under a descendant, before any list is touched.
    if (newParent != nullptr && newParent->IsChildOf(this))
        return;  // no cycles
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        // Read while the old parent is still linked: once m_parent changes, the same calls would
        // give the pose under the new parent.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    GameObject* go = gameObject();
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
    } else {
        SceneRoots::Remove(go);
    }
    m_parent = newParent;
    ++s_hierarchyVersion;
    if (newParent != nullptr) {
        newParent->m_children.push_back(this);
    } else {
        // A detached object joins the scene its old root was in: the active one.
        SceneRoots::Add(go, SceneRoots::ActiveHandle());
    }
    if (worldPositionStays) {
        // These setters convert through m_parent, so they must run after it has been switched.
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (newParent != nullptr) {
            Vector3 ps = newParent->lossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            // The world scale is divided by the parent's on each axis: 2 under a parent of 4 gives
            // a local 0.5. Where the parent's scale is zero, the world value is kept as the local
            // one.
            m_localScale =
                Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        } else {
            m_localScale = worldScale;
        }
    }
    // Raised even if no local setter ran, because a new parent alone can move the object in the
    // world.
    m_hasChanged = true;
    ++s_changeVersion;
    Lifecycle::RefreshHierarchy(go);
    // Runs last, so that components see the finished links; a Collider marks its attachments dirty
    // here.
    for (auto& c : go->components()) {
        if (c.get() != this)
            c->OnTransformParentChanged();
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent != nullptr)
        t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Goes down one level per name, taking the first child that matches and never backing up to try a
// namesake. For "Arm/Hand" the first pass matches "Arm" and leaves "Hand". An empty path gives
// null, and "Arm/" gives Arm, since nothing is left after the slash.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == ancestor)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (m_parent == nullptr)
        return 0;
    auto& sib = m_parent->m_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The transform is taken out before the index is clamped, so the index counts places among the
// other siblings. With A, B, C, moving A to 1 gives B, A, C; an index of 3 is clamped to 2 and
// gives B, C, A. A root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (m_parent == nullptr)
        return;
    auto& sib = m_parent->m_children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent != nullptr)
        SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

void Transform::DetachChildren() {
    // SetParent takes each child out of m_children, so the loop must run over a copy.
    std::vector<Transform*> copy = m_children;
    for (Transform* child : copy)
        child->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
}

// Needs a parent; position() answers for roots without calling this.
Vector3 Transform::WorldPosition() const {
    return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::WorldRotation() const {
    return m_parent->rotation() * m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(m_parent != nullptr ? Quaternion::Inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetLocalPosition(p);
    SetLocalRotation(q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        s = Vector3::Scale(s, t->m_localScale);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent != nullptr ? m_parent->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Holders of other objects (managers, pools, level roots) mostly sit
    // unrotated and unscaled: their points only move.
    Vector3 local = IsPlainOffset(m_localRotation, m_localScale)
                        ? p + m_localPosition
                        : m_localRotation * Vector3::Scale(p, m_localScale) + m_localPosition;
    return m_parent != nullptr ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order: the recursion first brings the point into the parent's
// space, then offset, rotation and scale are taken off. An axis with zero scale yields 0, as its
// coordinate cannot be recovered.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p;
    if (IsPlainOffset(m_localRotation, m_localScale))
        return inParent - m_localPosition;
    Vector3 v = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return Vector3(div(v.x, m_localScale.x), div(v.y, m_localScale.y), div(v.z, m_localScale.z));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// Goes through the matrix, so scale stretches the vector, whereas TransformDirection only rotates
// it.
Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes; on the left, as in the
        // other branch, about the world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(m_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then adds the point back: from (3, 0, 0), half a turn about
    // y around (1, 0, 0) takes the offset (2, 0, 0) to (-2, 0, 0) and the position to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr)
        LookAt(target->position(), worldUp);
}

}  // namespace platform
