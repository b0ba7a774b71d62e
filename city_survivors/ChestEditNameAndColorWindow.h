// The pop-up that renames a storage chest of the city and picks its colour
// from a row of swatches. The name follows the name rules (NameRules); an
// accepted change goes to the opener's callback and is saved.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

// One colour swatch: index 0 is the chest without a colour of its own, a
// swatch i >= 1 shows the palette's chest colour i - 1.
class ChestColorUITemplate : public platform::Component {
public:
    // Raised by the swatch's button with its index and need-to-apply flag.
    platform::Event<int, bool> OnClickColor;

    // Refused with "[ERROR]: You can only customize chests that are in your
    // city" outside the city.
    void Initialize(int index);
    void ToggleGLow(bool glow);

    int Index() const { return m_index; }
    bool IsGlowing() const;
    VantorButton* Button() const { return m_button.Get(); }
    platform::Image* ColorImage() const { return m_colorImage.Get(); }
    void SetParts(VantorButton* button, platform::GameObject* glow, platform::Image* colorImage);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Part paths "m_button", "m_glow", "m_colorImage"; "m_needToApply".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_button, "m_button");
        f(m_glow, "m_glow");
        f(m_colorImage, "m_colorImage");
    }
    void Bind(bool bind);
    void OnClicked(platform::GameObject* source);

    WidgetPart<VantorButton> m_button;
    WidgetPart<platform::GameObject> m_glow;
    WidgetPart<platform::Image> m_colorImage;
    platform::Ref<VantorButton> m_bound;
    int m_index = 0;
    bool m_needToApply = false;
};

class ChestEditNameAndColorWindow : public Window {
public:
    using Callback = std::function<void(bool accepted, const std::string& name, int colorIndex)>;

    static constexpr std::string_view TITLE_TEXT = "TITLE_TEXT";
    static constexpr std::string_view COLOR_INDEX = "COLOR_INDEX";
    static constexpr std::string_view OPTION_CALLBACK = "OPTION_CALLBACK";

    ChestEditNameAndColorWindow();

    // Refused without "TITLE_TEXT" (the chest's name), "COLOR_INDEX" or
    // "OPTION_CALLBACK". The field starts with the name, the title shows it
    // upper-cased, and the swatch of the colour index glows.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Every change of the field is kept and marks the save changed.
    void Open(bool playSound) override;
    // A close by the close button answers as cancel, once; every close asks
    // for an autosave.
    void Close(WindowCloseModes closeMode) override;

    void AcceptButtonClicked(platform::GameObject* source);
    void CancelButtonClicked(platform::GameObject* source);
    void OnEndEdit(const std::string& text);
    void OnOnClickColor(int index, bool needToApply);

    const std::string& InputValue() const { return m_inputValue; }
    int CurrentColorIndex() const { return m_currentColorIndex; }
    platform::Text* TitleLabel() const { return m_titleText.Get(); }
    platform::InputField* Field() const { return m_inputField.Get(); }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    VantorButton* CancelButton() const { return m_cancelButton.Get(); }
    // The swatches in their order; the position is the colour index.
    std::vector<ChestColorUITemplate*> Swatches() const;
    void SetParts(platform::Text* title, platform::InputField* field, VantorButton* accept,
                  VantorButton* cancel, const std::vector<ChestColorUITemplate*>& swatches);

    void Awake() override;
    // The window's fields, and "m_titleText", "m_inputField",
    // "m_acceptButton", "m_cancelButton" and "m_colors" (a list of paths of
    // the swatches), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleText, "m_titleText");
        f(m_inputField, "m_inputField");
        f(m_acceptButton, "m_acceptButton");
        f(m_cancelButton, "m_cancelButton");
    }
    void ResolveParts();
    void Subscribe(bool subscribe);
    void GlowOnly(int index);

    WidgetPart<platform::Text> m_titleText;
    WidgetPart<platform::InputField> m_inputField;
    WidgetPart<VantorButton> m_acceptButton;
    WidgetPart<VantorButton> m_cancelButton;
    std::vector<WidgetPart<ChestColorUITemplate>> m_colors;
    platform::Ref<VantorButton> m_subscribedAccept;
    platform::Ref<VantorButton> m_subscribedCancel;
    platform::Ref<platform::InputField> m_subscribedField;
    std::vector<platform::Ref<ChestColorUITemplate>> m_subscribedSwatches;

    Callback m_callback;
    std::string m_inputValue;
    int m_currentColorIndex = 0;
};

}  // namespace game
