#include "camera_hud/GameplayProgressBarUI.h"

#include "camera_hud/HudWrites.h"
#include "platform/codec/GradientReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/floating/FloatingUI.h"

namespace game {

REGISTER_COMPONENT(GameplayProgressBarUI);

void GameplayProgressBarUI::SetParts(platform::Slider* slider, platform::Image* fill) {
    m_slider.Set(slider);
    m_sliderFillImage.Set(fill);
}

void GameplayProgressBarUI::Awake() {
    ForEachPart(PartResolver(*this));
    m_floatingUI = gameObject()->GetComponent<game::FloatingUI>();
}

void GameplayProgressBarUI::SetProgress(float progress) {
    hud::SetColor(m_sliderFillImage.Get(), m_colorGradient.Evaluate(progress));
    hud::SetValue(m_slider.Get(), progress);
}

void GameplayProgressBarUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    platform::ReadGradient(reader, "m_colorGradient", m_colorGradient);
}

}  // namespace game
