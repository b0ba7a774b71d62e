#include "platform/ui/Graphic.h"

#include <cmath>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(RawImage);

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            return c;
    }
    return nullptr;
}

void Graphic::DeserializeGraphic(JsonReader& reader) {
    reader.Optional("color", m_color);
    reader.Optional("raycastTarget", m_raycastTarget);
}

void Graphic::SetColor(Color color) {
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b &&
        color.a == m_color.a)
        return;
    m_color = color;
    UiWriteCounter::Note();
}

void Image::SetSprite(std::string_view key) {
    if (key == m_sprite)
        return;
    m_sprite = key;
    UiWriteCounter::Note();
}

void Image::SetFillCenter(bool value) {
    if (value == m_fillCenter)
        return;
    m_fillCenter = value;
    UiWriteCounter::Note();
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount))
        return;
    const float fill = Mathf::Clamp01(amount);
    if (fill == m_fillAmount)
        return;
    m_fillAmount = fill;
    UiWriteCounter::Note();
}

void Image::Deserialize(JsonReader& reader) {
    DeserializeGraphic(reader);
    reader.Optional("sprite", m_sprite);
    float fill = m_fillAmount;
    if (reader.Optional("fillAmount", fill))
        SetFillAmount(fill);
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == m_texture)
        return;
    m_texture = std::move(texture);
    UiWriteCounter::Note();
}

void RawImage::Deserialize(JsonReader& reader) {
    DeserializeGraphic(reader);
}

}  // namespace platform
