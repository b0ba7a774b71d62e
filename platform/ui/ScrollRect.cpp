#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

REGISTER_COMPONENT(ScrollRect);

namespace {

float Min(const Rect& r, int axis) {
    return axis == 0 ? r.xMin() : r.yMin();
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::AxisPosition(int axis) const {
    const RectTransform* content = m_content.Get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr)
        return 0.0f;
    const Rect c = content->worldRect();
    const Rect v = view->worldRect();
    const float hidden = Size(c, axis) - Size(v, axis);
    if (hidden <= 0.0f || Mathf::Approximately(hidden, 0.0f))
        return Min(v, axis) > Min(c, axis) ? 1.0f : 0.0f;
    return (Min(v, axis) - Min(c, axis)) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {AxisPosition(0), AxisPosition(1)};
}

bool ScrollRect::MoveContent(int axis, float offset) {
    RectTransform* content = m_content.Get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr || std::isnan(offset))
        return false;
    const Rect c = content->worldRect();
    const Rect v = view->worldRect();
    const float hidden = Size(c, axis) - Size(v, axis);
    if (hidden <= 0.0f)
        return false;
    // The content's low edge stays between the view's low edge and `hidden`
    // below it.
    const float low = Min(v, axis) - hidden;
    const float high = Min(v, axis);
    const float target = Mathf::Clamp(Min(c, axis) + offset, low, high);
    const float moved = target - Min(c, axis);
    if (moved == 0.0f)
        return false;
    Vector2 p = content->anchoredPosition();
    (axis == 0 ? p.x : p.y) += moved;
    content->SetAnchoredPosition(p);
    return true;
}

void ScrollRect::SetAxisPosition(int axis, float value) {
    if (std::isnan(value))
        return;
    const RectTransform* content = m_content.Get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr)
        return;
    const Rect c = content->worldRect();
    const Rect v = view->worldRect();
    const float hidden = Size(c, axis) - Size(v, axis);
    const float target = Min(v, axis) - Mathf::Clamp01(value) * hidden;
    if (MoveContent(axis, target - Min(c, axis)))
        onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetAxisPosition(0, position.x);
    SetAxisPosition(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetAxisPosition(0, value);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetAxisPosition(1, value);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled())
        return;
    const bool movedX = m_horizontal && MoveContent(0, eventData.delta.x);
    const bool movedY = m_vertical && MoveContent(1, eventData.delta.y);
    if (movedX || movedY)
        onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Deserialize(JsonReader& reader) {
    reader.Optional("content", m_contentPath);
    reader.Optional("viewport", m_viewportPath);
    reader.Optional("horizontal", m_horizontal);
    reader.Optional("vertical", m_vertical);
}

void ScrollRect::Awake() {
    auto resolve = [this](const std::string& path, Ref<RectTransform>& out, const char* field) {
        if (path.empty())
            return;
        Transform* t = transform()->Find(path);
        RectTransform* rt = t != nullptr ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (rt == nullptr) {
            Debug::LogError("ScrollRect on '" + gameObject()->name() + "': no RectTransform at " +
                            field + " '" + path + "'");
            return;
        }
        out = rt;
    };
    resolve(m_contentPath, m_content, "content");
    resolve(m_viewportPath, m_viewport, "viewport");
}

}  // namespace platform
