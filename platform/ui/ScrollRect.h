// A viewport onto content larger than it (a list of items). Dragging moves
// the content along the enabled axes, never so far that the viewport shows
// past the content's edges. The normalized position is 0 at the left and
// bottom edges, 1 at the right and top ones.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Component, public IDragHandler {
public:
    // Raised with the new normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    // The scroll rect's own rect unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }

    // Per axis; an axis on which the content fits reads 1 when the content
    // lies past the viewport's low edge, else 0. Setting clamps to [0, 1]
    // and does nothing on an axis where the content fits.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    void OnDrag(PointerEventData& eventData) override;

    // Fields "content" and "viewport" (paths of descendants, as
    // Transform::Find takes them), "horizontal", "vertical", all optional.
    // The paths are resolved when the object wakes.
    void Deserialize(JsonReader& reader) override;
    void Awake() override;

private:
    float AxisPosition(int axis) const;
    void SetAxisPosition(int axis, float value);
    // Moves the content by `offset` on `axis`, within the edges; false when
    // it did not move.
    bool MoveContent(int axis, float offset);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    std::string m_contentPath;
    std::string m_viewportPath;
    bool m_horizontal = true;
    bool m_vertical = true;
};

}  // namespace platform
