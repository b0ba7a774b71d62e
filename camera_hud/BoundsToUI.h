// Lays a UI image over the screen rectangle of a world collider every frame,
// so a marker frames its object wherever the camera looks (the world map's
// mission markers).
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Canvas;
class Collider;
class RectTransform;
}  // namespace platform

namespace game {

class BoundsToUI : public platform::Component {
public:
    // Stores the three; the image shows exactly when all three exist.
    void Initialize(platform::Camera* cameraTarget, platform::Canvas* canvas,
                    platform::Collider* coll);
    bool Initialized() const { return m_initialized; }

    void SetImage(platform::RectTransform* image) { m_image = image; }
    void SetSizeOffset(float sizeOffset) { m_sizeOffset = sizeOffset; }

    // Field "m_image" (the image's path below this object) and
    // "m_sizeOffset", both optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    // Places the image, writing only what changed.
    void LateUpdate() override;
    // Forgets the collider and hides the image.
    void OnDisable() override;

private:
    void ShowImage(bool shown);

    platform::Ref<platform::RectTransform> m_image;
    std::string m_imagePath;
    float m_sizeOffset = 1.0f;
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::Collider> m_collider;
    platform::Ref<platform::Canvas> m_canvas;
    bool m_initialized = false;
};

}  // namespace game
