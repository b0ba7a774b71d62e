// A UI element that belongs to a point in the world: it follows a world
// object and is anchored, every frame, at that object's viewport point on
// the floating canvas, optionally scaled with its distance from the camera.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

class FloatingUIManager;

class FloatingUI : public platform::Component {
public:
    static constexpr float DEFAULT_MAX_ORTHO_ZOOM = 15.0f;

    // Each setter stores its value and, once a manager registered the
    // element, places it at once.
    void SetOffset(const platform::Vector3& offset);
    void SetFollowTransform(platform::Transform* newTransform);
    // The offset becomes the dynamic offset, which travels with the change.
    void SetFollowTransform(platform::Transform* newTransform, const platform::Vector3& offset);
    void SetWorldSpaceOffset(const platform::Vector3& offset);
    // Registration's step: follow the object and be placed through the manager.
    void FollowTransform(platform::Transform* transform);

    // The followed object exists.
    bool IsValid() const { return static_cast<bool>(m_transformToFollow); }
    // True from OnEnable to OnDisable; only active elements are placed.
    bool IsActive() const { return m_active; }

    // Anchors the element at the viewport point of the followed object plus
    // its offsets (the first two turned into the object's frame), pushed by
    // the fog-of-war warp when that effect is on, and scales it by depth
    // (perspective) or zoom (orthographic) within [min, max] when asked.
    // `proj` is tan(field of view), computed once per pass by the manager.
    void UpdatePositionInScreen(const platform::Camera& cam, const platform::Vector3& camPos,
                                const platform::Vector3& camFwd, float proj, float min, float max,
                                float refValue);

    // The fog-of-war push of a viewport point for a warp amount: points near
    // the centre move outward, those beyond the unit radius inward by at
    // most a quarter of the warp.
    static platform::Vector2 FogOfWarPush(platform::Vector2 viewportPoint, float warp);

    const platform::Vector3& Offset() const { return m_offset; }
    const platform::Vector3& DynamicOffset() const { return m_dynamicOffset; }
    const platform::Vector3& WorldSpaceOffset() const { return m_worldSpaceOffset; }
    platform::Transform* TransformToFollow() const { return m_transformToFollow.Get(); }
    bool ScaleWithCameraDistance() const { return m_scaleWithCameraDistance; }
    void SetScaleWithCameraDistance(bool scale) { m_scaleWithCameraDistance = scale; }
    float MaxOrthoZoom() const { return m_maxOrthoZoom; }
    void SetMaxOrthoZoom(float zoom) { m_maxOrthoZoom = zoom; }
    platform::RectTransform* RectTransform() const { return m_rectTransform.Get(); }
    FloatingUIManager* Manager() const;

    void Awake() override;
    void OnEnable() override { m_active = true; }
    void OnDisable() override { m_active = false; }
    // Fields "m_offset", "m_scaleWithCameraDistance", "m_maxOrthoZoom", all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    friend class FloatingUIManager;
    void PlaceIfRegistered();

    platform::Vector3 m_offset;
    bool m_scaleWithCameraDistance = false;
    float m_maxOrthoZoom = DEFAULT_MAX_ORTHO_ZOOM;
    platform::Vector3 m_dynamicOffset;
    platform::Vector3 m_worldSpaceOffset;
    platform::Ref<platform::Transform> m_transformToFollow;
    platform::Ref<platform::RectTransform> m_rectTransform;
    platform::Ref<FloatingUIManager> m_floatingUIManager;
    bool m_active = false;
};

}  // namespace game
