#include "ui/widgets/VantorText.h"

#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/localization/VantorLocalizationExt.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(VantorText);

std::string VantorText::text() const {
    const std::string& raw = GetUnfixedText();
    if (!VantorLocalizationExt::HasArabicGlyphs(raw))
        return raw;
    // The shaped text no longer wraps where the plain one did, so the lines
    // are decided first, on the plain text at this component's width, and
    // each is shaped on its own. Markup is dropped: it would be reversed
    // with the letters.
    std::string plain = raw;
    std::vector<VantorLocalizationExt::RichTextMatch> tags;
    VantorLocalizationExt::ExtractRichText(plain, tags);
    // Without a rect there is no layout: the text is one line.
    std::vector<size_t> lineStarts;
    if (const platform::RectTransform* rt = rectTransform()) {
        const std::vector<size_t> lineEnds = BreakLines(plain, fontSize(), false, rt->rect().width);
        lineStarts.push_back(0);
        for (size_t i = 0; i + 1 < lineEnds.size(); ++i)
            lineStarts.push_back(lineEnds[i]);
    }
    return VantorLocalizationExt::RTLFix(plain, lineStarts);
}

bool VantorText::HoldsRightToLeft() const {
    return VantorLocalizationExt::HasArabicGlyphs(GetUnfixedText());
}

void VantorText::SetKey(std::string_view key) {
    m_customLocalizationKey = key;
    RefreshText();
}

void VantorText::RefreshText() {
    if (!m_customLocalization || m_customLocalizationKey.empty())
        return;
    std::string localized = VantorLocalization::Get(m_customLocalizationKey);
    SetText(m_forceUpper ? ToUpperInvariant(localized) : localized);
}

void VantorText::OnLanguageChanged() {
    if (gameObject()->activeSelf())
        RefreshText();
}

void VantorText::FixArabicAlignment() {
    if (!m_fixArabicAlignment || alignment() != m_initAlignment)
        return;
    switch (alignment()) {
        case platform::TextAnchor::UpperLeft:
            SetAlignment(platform::TextAnchor::UpperRight);
            break;
        case platform::TextAnchor::MiddleLeft:
            SetAlignment(platform::TextAnchor::MiddleRight);
            break;
        case platform::TextAnchor::LowerLeft:
            SetAlignment(platform::TextAnchor::LowerRight);
            break;
        default:
            break;
    }
}

void VantorText::ReturnInitAlignment() {
    SetAlignment(m_initAlignment);
}

void VantorText::Awake() {
    platform::Text::Awake();
    if (HoldsRightToLeft()) {
        m_initAlignment = alignment();
        m_initAlignmentRecorded = true;
        FixArabicAlignment();
    }
}

void VantorText::Start() {
    platform::Text::Start();
    if (LocalizationManager* manager = LocalizationManager::Instance()) {
        manager->onLanguageChanged().Subscribe(this, &VantorText::OnLanguageChanged);
        m_subscribedManager = manager;
    }
}

void VantorText::OnEnable() {
    platform::Text::OnEnable();
    if (m_customLocalization)
        RefreshText();
}

void VantorText::OnDisable() {
    platform::Text::OnDisable();
    if (m_initAlignmentRecorded && HoldsRightToLeft())
        ReturnInitAlignment();
}

void VantorText::OnDestroy() {
    platform::Text::OnDestroy();
    if (LocalizationManager* manager = m_subscribedManager.Get())
        manager->onLanguageChanged().Unsubscribe(this, &VantorText::OnLanguageChanged);
    m_subscribedManager.Reset();
}

void VantorText::Deserialize(platform::JsonReader& reader) {
    platform::Text::Deserialize(reader);
    reader.Optional("fixArabicAlignment", m_fixArabicAlignment);
    reader.Optional("customLocalizationKey", m_customLocalizationKey);
    reader.Optional("customLocalization", m_customLocalization);
    reader.Optional("m_forceUpper", m_forceUpper);
}

}  // namespace game
