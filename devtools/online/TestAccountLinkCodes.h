// A developer panel for account links: generate a code on this device, enter
// another device's code to continue on that account, and unlink a linked
// account.
#pragma once

#include <optional>
#include <string_view>

#include "platform/object/Component.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class InputField;
class Text;
}  // namespace platform

namespace game {

class TestAccountLinkCodes : public platform::Component {
public:
    // The code a text holds: a 32-bit integer, blanks around it allowed.
    static std::optional<int> ParseLinkCode(std::string_view text);

    void OnGenerateLinkButton();
    void OnValidateLinkButton();
    void OnUnlinkButton();

    void SetParts(platform::Text* codeText, platform::InputField* inputField,
                  platform::CanvasGroup* unlinkButton);

    // "m_codeText", "m_inputField", "m_unlinkButton": paths below the panel,
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_codeText, "m_codeText");
        f(m_inputField, "m_inputField");
        f(m_unlinkButton, "m_unlinkButton");
    }

    WidgetPart<platform::Text> m_codeText;
    WidgetPart<platform::InputField> m_inputField;
    WidgetPart<platform::CanvasGroup> m_unlinkButton;
};

}  // namespace game
