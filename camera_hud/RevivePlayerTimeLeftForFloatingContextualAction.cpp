/*
 * Shows a dying step's remaining time as the fill of a border image and as a gradient colour on a
 * list of images. Deserialize stores widget paths, Awake turns them into images, and Update then
 * redraws from the current step. The step is a plain pointer, so it is read through GetDyingStep,
 * which checks that its owner still exists.
 */
#include "camera_hud/RevivePlayerTimeLeftForFloatingContextualAction.h"

#include "camera_hud/HudWrites.h"
#include "combat/DeathSequence.h"
#include "platform/codec/GradientReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RevivePlayerTimeLeftForFloatingContextualAction);

void RevivePlayerTimeLeftForFloatingContextualAction::SetParts(
    platform::Image* border, std::vector<platform::Image*> imagesToChangeColor) {
    m_border.Set(border);
    m_imagesToChangeColor.clear();
    for (platform::Image* image : imagesToChangeColor)
        m_imagesToChangeColor.emplace_back(image);
}

void RevivePlayerTimeLeftForFloatingContextualAction::Awake() {
    m_border.Resolve(*this, "m_border");
    // Found images are added to those already in the list, and clearing the paths afterwards keeps
    // a second call from adding them twice.
    for (const std::string& path : m_imagesToChangeColorPaths)
        m_imagesToChangeColor.emplace_back(
            FindWidgetPart<platform::Image>(*this, path, "m_imagesToChangeColor"));
    m_imagesToChangeColorPaths.clear();
}

const DyingStep* RevivePlayerTimeLeftForFloatingContextualAction::GetDyingStep() const {
    return m_dyingStepOwner ? m_dyingStep : nullptr;
}

void RevivePlayerTimeLeftForFloatingContextualAction::SetDyingStep(const DyingStep* step) {
    m_dyingStep = step;
    // The owner is captured together with the step, since the pointer alone cannot tell when the
    // step is gone. Passing null leaves the ring as last drawn.
    m_dyingStepOwner = step != nullptr ? step->Owner() : nullptr;
    if (const DyingStep* current = GetDyingStep())
        Refresh(current->TimeLeftNormalized());
}

// At 0.25 the border is a quarter full and the images take the gradient's colour at 0.25.
void RevivePlayerTimeLeftForFloatingContextualAction::Refresh(float timeNormalized) {
    hud::SetFillAmount(m_border.Get(), timeNormalized);
    const platform::Color color = m_timeLeftColor.Evaluate(timeNormalized);
    for (const platform::Ref<platform::Image>& image : m_imagesToChangeColor)
        hud::SetColor(image.Get(), color);
}

void RevivePlayerTimeLeftForFloatingContextualAction::OnEnable() {
    Refresh(1.0f);
}

// Without a usable step the last drawn state stays.
void RevivePlayerTimeLeftForFloatingContextualAction::Update() {
    if (const DyingStep* step = GetDyingStep())
        Refresh(step->TimeLeftNormalized());
}

void RevivePlayerTimeLeftForFloatingContextualAction::Deserialize(platform::JsonReader& reader) {
    m_border.Read(reader, "m_border");
    reader.Optional("m_imagesToChangeColor", m_imagesToChangeColorPaths);
    platform::ReadGradient(reader, "m_timeLeftColor", m_timeLeftColor);
}

}  // namespace game
