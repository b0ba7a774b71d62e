// Position, rotation and scale of a game object, relative to its parent, and
// the parent-child hierarchy of the scene. World values are derived from the
// chain of parents on demand.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* parent() const { return m_parent; }
    // worldPositionStays keeps the world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    const Vector3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        m_hasChanged = true;
        ++s_changeVersion;
        if (m_watched)
            ++s_watchedChangeVersion;
    }
    const Quaternion& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        m_hasChanged = true;
        ++s_changeVersion;
        if (m_watched)
            ++s_watchedChangeVersion;
    }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        m_hasChanged = true;
        ++s_changeVersion;
        if (m_watched)
            ++s_watchedChangeVersion;
    }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // A root's world pose is its local one: read inline, as most transforms
    // that move every frame are roots.
    Vector3 position() const { return m_parent == nullptr ? m_localPosition : WorldPosition(); }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return m_parent == nullptr ? m_localRotation : WorldRotation(); }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Product of the scales up the chain; exact without rotated, skewed parents.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    enum class Space { World, Self };
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    // Set by every change of the local values; cleared by whoever watches it.
    bool hasChanged() const { return m_hasChanged; }
    void SetHasChanged(bool v) { m_hasChanged = v; }

    // Counts the parent changes of every transform, so whoever watches the
    // hierarchy can tell that nothing was re-parented since its last look.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }
    // Counts the changes of every transform's local values and parent, so
    // whoever caches world poses can tell that nothing moved since.
    static std::uint64_t changeVersion() { return s_changeVersion; }
    // A watched transform's local changes count in watchedChangeVersion too,
    // so a cache of a few transforms' world poses (the physics world's) can
    // tell that none of them moved while others did. The cache watches its
    // transforms and their parents, and looks again at every re-parenting
    // (hierarchyVersion): a watch is never lifted, and re-parenting does not
    // carry it over.
    void SetWatched() { m_watched = true; }
    static std::uint64_t watchedChangeVersion() { return s_watchedChangeVersion; }

private:
    friend class GameObject;
    friend class Lifecycle;
    void RemoveChild(Transform* child);

    Vector3 WorldPosition() const;
    Quaternion WorldRotation() const;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition = Vector3::zero();
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale = Vector3::one();
    bool m_hasChanged = true;
    bool m_watched = false;
    static inline std::uint64_t s_hierarchyVersion = 0;
    static inline std::uint64_t s_changeVersion = 0;
    static inline std::uint64_t s_watchedChangeVersion = 0;
};

}  // namespace platform
