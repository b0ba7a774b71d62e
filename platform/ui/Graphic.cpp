#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

REGISTER_COMPONENT(Image);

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

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount))
        return;
    m_fillAmount = Mathf::Clamp01(amount);
}

void Image::Deserialize(JsonReader& reader) {
    DeserializeGraphic(reader);
    reader.Optional("sprite", m_sprite);
    float fill = m_fillAmount;
    if (reader.Optional("fillAmount", fill))
        SetFillAmount(fill);
}

}  // namespace platform
