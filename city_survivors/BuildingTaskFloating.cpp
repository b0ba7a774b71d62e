#include "city_survivors/BuildingTaskFloating.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BuildingTaskFloating);

void BuildingTaskFloating::SetValue(float value) {
    m_value = std::clamp(value, 0.0f, 1.0f);
    if (platform::Slider* slider = m_slider.Get())
        slider->SetValue(m_value);
}

void BuildingTaskFloating::SetIcon(const std::string& sprite) {
    m_icon = sprite;
    if (platform::Image* image = m_iconImage.Get())
        image->SetSprite(sprite);
}

void BuildingTaskFloating::SetParts(platform::Slider* slider, platform::Image* icon) {
    m_slider.Set(slider);
    m_iconImage.Set(icon);
}

void BuildingTaskFloating::Awake() {
    ForEachPart(PartResolver(*this));
}

void BuildingTaskFloating::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
