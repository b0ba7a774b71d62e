// Where a UI element sits: a rectangle placed relative to its parent's rect
// by anchors, a pivot, a size and a position, in screen pixels from the
// bottom-left. A root canvas's rect is the whole screen; an element with no
// rect above it is laid out on the screen too. The game object's Transform
// keeps the hierarchy; its rotation and scale do not apply to the rect.
#pragma once

#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class RectTransform final : public Component {
public:
    // Corners of the anchor box, as fractions of the parent's rect.
    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v) { Write(m_anchorMin, v); }
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v) { Write(m_anchorMax, v); }
    // The point the rect is placed by, as a fraction of its own size.
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 v) { Write(m_pivot, v); }
    // The pivot's offset from its point in the anchor box.
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { Write(m_anchoredPosition, v); }
    // The size beyond the anchor box's (the full size when the anchors meet).
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v) { Write(m_sizeDelta, v); }

    // The rect around the pivot, in the element's own space.
    Rect rect() const;
    // The rect on the screen.
    Rect worldRect() const;
    // Bottom-left, top-left, top-right, bottom-right, on the screen (z 0).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The pivot on the screen; setting it moves the element there.
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint) const {
        return worldRect().Contains(screenPoint);
    }

    // The rect this one is laid out in: the nearest one up the hierarchy.
    RectTransform* parentRectTransform() const;

    // Fields "anchorMin", "anchorMax", "pivot", "anchoredPosition",
    // "sizeDelta", all optional ([x, y]).
    void Deserialize(JsonReader& reader) override;

private:
    // Stores v, counting a UI write when it differs.
    static void Write(Vector2& field, Vector2 v);
    Rect ParentWorldRect() const;
    bool FillsScreen() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace platform
