#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasGroup);

namespace {

// In enable order. Entries of destroyed canvases read empty and are dropped
// on the next look.
std::vector<Ref<Canvas>>& ActiveCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

template <class Fn>
void ForEachEnabledGroup(const GameObject* go, Fn&& fn) {
    for (const Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (group->enabled() && !fn(*group))
                return;
        }
    }
}

}  // namespace

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>() != nullptr)
            return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

void Canvas::GetActiveRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    auto& all = ActiveCanvases();
    std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& ref : all) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    }
}

void Canvas::Deserialize(JsonReader& reader) {
    reader.Optional("sortingOrder", m_sortingOrder);
    reader.Optional("overrideSorting", m_overrideSorting);
}

void Canvas::OnEnable() {
    ActiveCanvases().emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(ActiveCanvases(), [this](const Ref<Canvas>& c) { return !c || c == this; });
}

void CanvasGroup::SetAlpha(float alpha) {
    if (std::isnan(alpha))
        return;
    const float clamped = Mathf::Clamp01(alpha);
    if (clamped == m_alpha)
        return;
    m_alpha = clamped;
    UiWriteCounter::Note();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == m_interactable)
        return;
    m_interactable = value;
    UiWriteCounter::Note();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == m_blocksRaycasts)
        return;
    m_blocksRaycasts = value;
    UiWriteCounter::Note();
}

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachEnabledGroup(go, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachEnabledGroup(go, [&](const CanvasGroup& g) {
        allowed = g.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
    bool blocks = true;
    ForEachEnabledGroup(go, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

void CanvasGroup::Deserialize(JsonReader& reader) {
    float alpha = m_alpha;
    if (reader.Optional("alpha", alpha))
        SetAlpha(alpha);
    reader.Optional("interactable", m_interactable);
    reader.Optional("blocksRaycasts", m_blocksRaycasts);
}

}  // namespace platform
