/*
 * Connects three optional widgets to the session's account-link calls. The button handlers test
 * IsReady before they use the session, and an entered code must pass ParseLinkCode before it is
 * sent. A generated code arrives later through a callback that writes it to the text, while Update
 * polls the link state to keep the unlink button in step.
 */
#include "devtools/online/TestAccountLinkCodes.h"

#include <charconv>
#include <string>

#include "devtools/DeveloperButton.h"
#include "devtools/online/MatchPanelTest.h"
#include "online/NakamaSessionManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(TestAccountLinkCodes);

// Blanks are cut from both ends, then one plus sign, since from_chars takes a minus but no plus.
// The number must fill what is left: " +42 " gives 42, while "4 2", "12a", an empty text and
// 2147483648 give no value.
std::optional<int> TestAccountLinkCodes::ParseLinkCode(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

void TestAccountLinkCodes::SetParts(platform::Text* codeText, platform::InputField* inputField,
                                    platform::CanvasGroup* unlinkButton) {
    m_codeText.Set(codeText);
    m_inputField.Set(inputField);
    m_unlinkButton.Set(unlinkButton);
}

void TestAccountLinkCodes::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void TestAccountLinkCodes::Awake() {
    ForEachPart(PartResolver(*this));
}

void TestAccountLinkCodes::Update() {
    platform::CanvasGroup* unlink = m_unlinkButton.Get();
    if (unlink == nullptr)
        return;
    // Until the data is ready the account counts as not linked, so the button stays off.
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const bool linked =
        NakamaSessionManager::IsDataReady() && session != nullptr && session->IsLinked();
    // The button is written only when its state differs, not every frame.
    if (unlink->interactable() != linked)
        DeveloperButton::Set(unlink, linked);
}

void TestAccountLinkCodes::OnGenerateLinkButton() {
    if (!NakamaSessionManager::IsReady())
        return;
    // The answer can come after the panel is gone, so the callback holds a Ref and tests it before
    // touching the text.
    platform::Ref<TestAccountLinkCodes> self = this;
    NakamaSessionManager::Instance()->GenerateLinkCode([self](bool success, int linkCode) {
        if (success && self && self->m_codeText.Get() != nullptr)
            self->m_codeText.Get()->SetText(std::to_string(linkCode));
    });
}

void TestAccountLinkCodes::OnValidateLinkButton() {
    const platform::InputField* input = m_inputField.Get();
    if (input == nullptr)
        return;
    const std::optional<int> code = ParseLinkCode(input->text());
    if (code && NakamaSessionManager::IsReady())
        NakamaSessionManager::Instance()->ValidateLinkCode(*code, nullptr);
}

void TestAccountLinkCodes::OnUnlinkButton() {
    if (NakamaSessionManager::IsReady())
        NakamaSessionManager::Instance()->UnlinkAccount();
}

}  // namespace game
