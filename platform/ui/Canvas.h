// Canvases hold the UI: every widget lives below one, and a root canvas fills
// the screen. Canvases draw (and take pointer hits) by sorting order; a
// nested canvas joins its parent's order unless it overrides it. Canvas
// groups fade and lock whole subtrees at once.
#pragma once

#include <vector>

#include "platform/object/Component.h"

namespace platform {

class Canvas : public Component {
public:
    // Higher orders are drawn on top. Counts for root canvases and for
    // nested ones that override sorting.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }

    // No canvas above it in the hierarchy, enabled or not.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    // The root canvases that are active and enabled, in the order they were
    // enabled (of two with the same sorting order, the later is on top).
    static void GetActiveRootCanvases(std::vector<Canvas*>& out);

    // Fields "sortingOrder", "overrideSorting", both optional.
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
};

// Applies to its own object and everything below it. Only enabled groups
// count; the effects of nested groups combine. Its setters count as UI
// writes only when a value changes.
class CanvasGroup : public Component {
public:
    // Multiplies the alpha of everything below; clamped to [0, 1], NaN
    // ignored.
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    // False locks every widget below (they ignore the pointer and keep
    // their values), though they still take the hits.
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // False lets the pointer pass through everything below to what lies
    // behind.
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value);

    // What the groups on `go` and its ancestors amount to.
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsBlockRaycasts(const GameObject* go);

    // Fields "alpha", "interactable", "blocksRaycasts", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace platform
