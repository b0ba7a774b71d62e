#include "platform/ui/RectTransform.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(RectTransform);

namespace {

Rect ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
            return rt;
    }
    return nullptr;
}

bool RectTransform::FillsScreen() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->isRootCanvas();
}

Rect RectTransform::ParentWorldRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent != nullptr ? parent->worldRect() : ScreenRect();
}

Rect RectTransform::worldRect() const {
    if (FillsScreen())
        return ScreenRect();
    const Rect parent = ParentWorldRect();
    const Vector2 anchorLow{parent.x + m_anchorMin.x * parent.width,
                            parent.y + m_anchorMin.y * parent.height};
    const Vector2 anchorHigh{parent.x + m_anchorMax.x * parent.width,
                             parent.y + m_anchorMax.y * parent.height};
    const Vector2 size = anchorHigh - anchorLow + m_sizeDelta;
    const Vector2 pivotPoint{anchorLow.x + (anchorHigh.x - anchorLow.x) * m_pivot.x,
                             anchorLow.y + (anchorHigh.y - anchorLow.y) * m_pivot.y};
    const Vector2 p = pivotPoint + m_anchoredPosition;
    return {p.x - m_pivot.x * size.x, p.y - m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const Rect world = worldRect();
    return {-m_pivot.x * world.width, -m_pivot.y * world.height, world.width, world.height};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = worldRect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

Vector2 RectTransform::position() const {
    const Rect r = worldRect();
    return {r.x + m_pivot.x * r.width, r.y + m_pivot.y * r.height};
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (FillsScreen())
        return;
    Write(m_anchoredPosition, m_anchoredPosition + (screenPoint - position()));
}

void RectTransform::Write(Vector2& field, Vector2 v) {
    if (field.x == v.x && field.y == v.y)
        return;
    field = v;
    UiWriteCounter::Note();
}

void RectTransform::Deserialize(JsonReader& reader) {
    reader.Optional("anchorMin", m_anchorMin);
    reader.Optional("anchorMax", m_anchorMax);
    reader.Optional("pivot", m_pivot);
    reader.Optional("anchoredPosition", m_anchoredPosition);
    reader.Optional("sizeDelta", m_sizeDelta);
}

}  // namespace platform
