/*
 * Drives the badge's fill image and icon. Both setters resolve the parts themselves, so they work
 * before Awake has run, and they remember the value even when the image is missing.
 */
#include "city_survivors/BuildingTaskFloating.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BuildingTaskFloating);

void BuildingTaskFloating::SetValue(float value) {
    // 1.4 is kept as 1 and -0.2 as 0, so Value() agrees with the fill shown.
    m_value = std::clamp(value, 0.0f, 1.0f);
    ForEachPart(PartResolver(*this));
    if (platform::Image* progress = m_progressImage.Get())
        progress->SetFillAmount(m_value);
}

void BuildingTaskFloating::SetIcon(const std::string& sprite) {
    m_icon = sprite;
    ForEachPart(PartResolver(*this));
    if (platform::Image* image = m_taskIcon.Get())
        image->SetSprite(sprite);
}

void BuildingTaskFloating::SetParts(platform::Image* progress, platform::Image* icon) {
    m_progressImage.Set(progress);
    m_taskIcon.Set(icon);
}

void BuildingTaskFloating::Awake() {
    ForEachPart(PartResolver(*this));
}

void BuildingTaskFloating::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
