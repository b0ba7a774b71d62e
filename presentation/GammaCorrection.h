// The options' gamma calibration panel: a slider previews the picture
// darker or brighter, the apply button stores the chosen factor as the
// game's gamma correction and the reset button goes back to no correction.
#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

namespace game {

class GammaCorrection : public platform::Component {
public:
    // The preview material's gamma property.
    static constexpr const char* GAMMA = "_Scale";

    // Slider values in [0, 1]: the left half runs from the minimum gamma to
    // 1, the right half from 1 to the maximum.
    float ValueToGamma(float value) const;
    float GammaToValue(float gamma) const;

    void OnSliderValueChanged(float value);
    // Stores 1 / the previewed gamma as the game's gamma correction.
    void ApplyButton();
    // Back to the middle: gamma 1, through the slider's change.
    void ResetButton();
    void OnSliderValueChangedSetup(float gamma);
    // The slider and preview follow the stored correction.
    void Setup();
    // The first object of the scenes one of whose renderers draws with the
    // material (by name), or null.
    static platform::GameObject* FindGameObjectWithMaterial(const platform::Material& material);

    float MinGamma() const { return m_minGamma; }
    float MaxGamma() const { return m_maxGamma; }
    void SetGammaRange(float minGamma, float maxGamma) {
        m_minGamma = minGamma;
        m_maxGamma = maxGamma;
    }
    // The panel's own copy of the picture's material; null before Setup.
    const std::shared_ptr<platform::Material>& PreviewMaterial() const { return m_material; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Fields: "m_image", "m_slider", "m_gammaText", and the buttons bound to
    // apply and reset, "m_applyButton" and "m_resetButton" (paths),
    // "m_minGamma", "m_maxGamma", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_image, "m_image");
        f(m_slider, "m_slider");
        f(m_gammaText, "m_gammaText");
        f(m_applyButton, "m_applyButton");
        f(m_resetButton, "m_resetButton");
    }

    WidgetPart<platform::Image> m_image;
    WidgetPart<platform::Slider> m_slider;
    WidgetPart<platform::Text> m_gammaText;
    WidgetPart<VantorButton> m_applyButton;
    WidgetPart<VantorButton> m_resetButton;
    // The buttons' clicks, for the panel's life.
    platform::ScopedConnection m_applyClicked;
    platform::ScopedConnection m_resetClicked;
    float m_minGamma = 0.25f;
    float m_maxGamma = 5.0f;
    bool m_isSetup = false;
    std::shared_ptr<platform::Material> m_material;
};

// Very wide displays are limited to 1920 pixels across when the scene starts.
class ChangeResolution : public platform::Component {
public:
    static constexpr int MAX_WIDTH = 1920;

    bool LimitResolution() const { return m_limitResolution; }
    void SetLimitResolution(bool limit) { m_limitResolution = limit; }

    void Awake() override;
    // Field: "limitResolution" (optional, true).
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_limitResolution = true;
};

}  // namespace game
