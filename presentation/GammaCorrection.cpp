#include "presentation/GammaCorrection.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/QualityController.h"

namespace game {

REGISTER_COMPONENT(GammaCorrection);
REGISTER_COMPONENT(ChangeResolution);

namespace {
float GammaClamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

float GammaCorrection::ValueToGamma(float value) const {
    if (value < 0.5f)
        return m_minGamma + GammaClamp01(2.0f * value) * (1.0f - m_minGamma);
    return 1.0f + GammaClamp01((value - 0.5f) * 2.0f) * (m_maxGamma - 1.0f);
}

float GammaCorrection::GammaToValue(float gamma) const {
    float t = 0.0f;
    float base = 0.0f;
    if (gamma < 1.0f) {
        t = (gamma - m_minGamma) / (1.0f - m_minGamma);
    } else {
        t = (gamma - 1.0f) / (m_maxGamma - 1.0f);
        base = 0.5f;
    }
    return t < 0.0f ? base : std::min(t, 1.0f) * 0.5f + base;
}

void GammaCorrection::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_minGamma", m_minGamma);
    reader.Optional("m_maxGamma", m_maxGamma);
}

void GammaCorrection::Awake() {
    ForEachPart(PartResolver(*this));
}

void GammaCorrection::Start() {
    m_minGamma = std::min(m_minGamma, 0.9f);
    m_maxGamma = std::max(m_maxGamma, 1.1f);
    if (platform::Slider* slider = m_slider.Get())
        slider->onValueChanged.Subscribe(this, &GammaCorrection::OnSliderValueChanged);
    if (VantorButton* apply = m_applyButton.Get())
        m_applyClicked =
            apply->OnClickEvent.Connect([this](platform::GameObject*) { ApplyButton(); });
    if (VantorButton* reset = m_resetButton.Get())
        m_resetClicked =
            reset->OnClickEvent.Connect([this](platform::GameObject*) { ResetButton(); });
    Setup();
}

void GammaCorrection::OnEnable() {
    // The first enabling comes before Start, which sets the panel up.
    if (m_isSetup)
        Setup();
}

void GammaCorrection::OnDestroy() {
    if (platform::Slider* slider = m_slider.Get())
        slider->onValueChanged.Unsubscribe(this, &GammaCorrection::OnSliderValueChanged);
}

void GammaCorrection::Setup() {
    if (m_material == nullptr) {
        platform::Image* image = m_image.Get();
        const std::string name = image != nullptr ? image->material() : std::string();
        m_material = std::make_shared<platform::Material>(name + " (Instance)");
        if (image != nullptr)
            image->SetMaterial(m_material->name());
    }
    const float gamma = 1.0f / QualityController::GammaCorrection();
    if (platform::Slider* slider = m_slider.Get())
        slider->SetValueWithoutNotify(GammaToValue(gamma));
    m_isSetup = true;
    OnSliderValueChangedSetup(gamma);
}

void GammaCorrection::OnSliderValueChanged(float value) {
    OnSliderValueChangedSetup(ValueToGamma(value));
}

void GammaCorrection::OnSliderValueChangedSetup(float gamma) {
    if (m_material != nullptr)
        m_material->SetFloat(GAMMA, gamma);
    if (platform::Text* text = m_gammaText.Get())
        text->SetText(platform::Format("ᵞ = 1 / {0:F1}", gamma));
}

void GammaCorrection::ApplyButton() {
    const platform::Slider* slider = m_slider.Get();
    const float value = slider != nullptr ? slider->value() : 0.5f;
    QualityController::SetGammaCorrection(1.0f / ValueToGamma(value));
}

void GammaCorrection::ResetButton() {
    if (platform::Slider* slider = m_slider.Get())
        slider->SetValue(0.5f);
}

platform::GameObject* GammaCorrection::FindGameObjectWithMaterial(
    const platform::Material& material) {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            for (platform::Renderer* renderer :
                 root->GetComponentsInChildren<platform::Renderer>(true)) {
                for (const auto& shared : renderer->sharedMaterials()) {
                    if (shared != nullptr && shared->name() == material.name())
                        return renderer->gameObject();
                }
            }
        }
    }
    return nullptr;
}

void ChangeResolution::Deserialize(platform::JsonReader& reader) {
    reader.Optional("limitResolution", m_limitResolution);
}

void ChangeResolution::Awake() {
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    if (!m_limitResolution || width <= MAX_WIDTH)
        return;
    const auto limitedHeight = static_cast<int>(
        std::nearbyint(static_cast<double>(MAX_WIDTH) * height / static_cast<double>(width)));
    platform::Screen::SetResolution(MAX_WIDTH, limitedHeight, true);
}

}  // namespace game
