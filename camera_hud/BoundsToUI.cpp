#include "camera_hud/BoundsToUI.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(BoundsToUI);

namespace {

// Sizes and positions change the image only beyond this, in pixels.
constexpr float SIZE_TOLERANCE = 0.01f;

bool Differs(Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) > SIZE_TOLERANCE || std::fabs(a.y - b.y) > SIZE_TOLERANCE;
}

}  // namespace

void BoundsToUI::Initialize(platform::Camera* cameraTarget, platform::Canvas* canvas,
                            platform::Collider* coll) {
    m_camera = cameraTarget;
    m_canvas = canvas;
    m_collider = coll;
    m_initialized = cameraTarget != nullptr && canvas != nullptr && coll != nullptr;
    ShowImage(m_initialized);
}

void BoundsToUI::ShowImage(bool shown) {
    platform::RectTransform* image = m_image.Get();
    if (image != nullptr && image->gameObject()->activeSelf() != shown)
        image->gameObject()->SetActive(shown);
}

void BoundsToUI::LateUpdate() {
    if (!m_initialized)
        return;
    const platform::Camera* camera = m_camera.Get();
    const platform::Collider* collider = m_collider.Get();
    const platform::Canvas* canvas = m_canvas.Get();
    platform::RectTransform* image = m_image.Get();
    if (camera == nullptr || collider == nullptr || canvas == nullptr || image == nullptr)
        return;

    const platform::Bounds bounds = collider->bounds();
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    Vector3 p1;
    Vector3 p2;
    if (camera->orthographic()) {
        p1 = camera->WorldToScreenPoint(Vector3(c.x - e.x, c.y + e.y, c.z));
        p2 = camera->WorldToScreenPoint(Vector3(c.x + e.x, c.y - e.y, c.z));
    } else {
        // The x half-extent serves both directions: the marker is square to
        // the object's width.
        const Vector3 r = camera->transform()->right();
        const Vector3 u = camera->transform()->up();
        p1 = camera->WorldToScreenPoint(c - r * e.x + u * e.x);
        p2 = camera->WorldToScreenPoint(c + r * e.x - u * e.x);
    }
    // y is the top edge measured from the bottom of the screen, for both
    // projections, as the placement below reads it.
    const float x = p1.x;
    const float y = p1.y;
    const float width = p2.x - p1.x;
    const float height = p1.y - p2.y;

    // TODO: divide by the canvas's scale factor once platform::Canvas scales
    // with the screen; until then a canvas maps one unit to one pixel.
    constexpr float scaleFactor = 1.0f;
    const Vector2 size(width / scaleFactor * m_sizeOffset, height / scaleFactor * m_sizeOffset);
    if (Differs(image->sizeDelta(), size))
        image->SetSizeDelta(size);
    const Vector2 position(x + width * 0.5f, y - height * 0.5f);
    if (Differs(image->position(), position))
        image->SetPosition(position);

    // The image keeps its size when this object is scaled.
    const float s = transform()->localScale().x;
    if (s != 0.0f && std::isfinite(s)) {
        const Vector3 scale = Vector3::one() * (1.0f / s);
        if (image->transform()->localScale() != scale)
            image->transform()->SetLocalScale(scale);
    }
}

void BoundsToUI::OnDisable() {
    m_collider.Reset();
    m_initialized = false;
    ShowImage(false);
}

void BoundsToUI::Awake() {
    if (m_imagePath.empty())
        return;
    platform::Transform* found = transform()->Find(m_imagePath);
    platform::RectTransform* image =
        found != nullptr ? found->GetComponent<platform::RectTransform>() : nullptr;
    if (image == nullptr)
        platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": no image at '" +
                                  m_imagePath + "'");
    m_image = image;
}

void BoundsToUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_image", m_imagePath);
    reader.Optional("m_sizeOffset", m_sizeOffset);
}

}  // namespace game
