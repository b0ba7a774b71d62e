// The HUD's writes to UI properties: each widget refreshes every frame, so a
// property is written only when its value changes (alphas by more than
// 0.001, sizes by more than 0.01; texts, sprites, colours and active or
// enabled states when different). Null targets are ignored.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game::hud {

inline constexpr float ALPHA_TOLERANCE = 0.001f;
inline constexpr float SIZE_TOLERANCE = 0.01f;

inline void SetActive(platform::GameObject* go, bool active) {
    if (go != nullptr && go->activeSelf() != active)
        go->SetActive(active);
}
inline void SetActive(platform::Component* c, bool active) {
    if (c != nullptr)
        SetActive(c->gameObject(), active);
}
inline void SetEnabled(platform::Component* c, bool enabled) {
    if (c != nullptr && c->enabled() != enabled)
        c->SetEnabled(enabled);
}
inline void SetColor(platform::Graphic* g, platform::Color color) {
    if (g != nullptr && !(g->color() == color))
        g->SetColor(color);
}
inline void SetAlpha(platform::Graphic* g, float alpha) {
    if (g == nullptr)
        return;
    platform::Color c = g->color();
    if (std::fabs(c.a - alpha) <= ALPHA_TOLERANCE)
        return;
    c.a = alpha;
    g->SetColor(c);
}
inline void SetText(platform::Text* t, std::string_view text) {
    if (t != nullptr && t->text() != text)
        t->SetText(text);
}
inline void SetSprite(platform::Image* image, std::string_view sprite) {
    if (image != nullptr && image->sprite() != sprite)
        image->SetSprite(sprite);
}
inline void SetFillAmount(platform::Image* image, float amount) {
    if (image != nullptr && image->fillAmount() != amount)
        image->SetFillAmount(amount);
}
inline void SetValue(platform::Slider* slider, float value) {
    if (slider != nullptr && slider->value() != value)
        slider->SetValue(value);
}
// The rect's width (its size delta's x) and its horizontal anchored position.
inline void SetWidth(platform::RectTransform* rect, float width) {
    if (rect == nullptr)
        return;
    platform::Vector2 size = rect->sizeDelta();
    if (std::fabs(size.x - width) <= SIZE_TOLERANCE)
        return;
    size.x = width;
    rect->SetSizeDelta(size);
}
inline void SetX(platform::RectTransform* rect, float x) {
    if (rect == nullptr)
        return;
    platform::Vector2 position = rect->anchoredPosition();
    if (std::fabs(position.x - x) <= SIZE_TOLERANCE)
        return;
    position.x = x;
    rect->SetAnchoredPosition(position);
}

}  // namespace game::hud
