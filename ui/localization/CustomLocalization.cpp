#include "ui/localization/CustomLocalization.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/localization/VantorLocalizationExt.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(CustomLocalization);

void CustomLocalization::SetKey(std::string_view key) {
    if (!m_cachedText)
        m_cachedText = gameObject()->GetComponent<platform::Text>();
    m_key = key;
    RefreshText();
}

void CustomLocalization::RefreshText() {
    platform::Text* target = m_cachedText.Get();
    if (target == nullptr)
        return;
    const std::string text = VantorLocalization::Get(m_key);
    target->SetText(m_forceUpper ? ToUpperInvariant(text) : text);
    // A VantorText shapes its raw text on every read; shaping the stored
    // text as well would reverse it a second time.
    if (dynamic_cast<VantorText*>(target) == nullptr)
        VantorLocalizationExt::ArabicFix(target);
}

void CustomLocalization::Awake() {
    m_cachedText = gameObject()->GetComponent<platform::Text>();
    RefreshText();
}

void CustomLocalization::OnEnable() {
    if (LocalizationManager* manager = LocalizationManager::Instance()) {
        if (m_subscribedManager.Get() != manager) {
            Unsubscribe();
            manager->onLanguageChanged().Subscribe(this, &CustomLocalization::OnLanguageChanged);
            m_subscribedManager = manager;
        }
    }
    RefreshText();
}

void CustomLocalization::OnDisable() {
    Unsubscribe();
}

void CustomLocalization::OnDestroy() {
    Unsubscribe();
}

void CustomLocalization::Unsubscribe() {
    if (LocalizationManager* manager = m_subscribedManager.Get())
        manager->onLanguageChanged().Unsubscribe(this, &CustomLocalization::OnLanguageChanged);
    m_subscribedManager.Reset();
}

void CustomLocalization::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_key", m_key);
    reader.Optional("m_forceUpper", m_forceUpper);
}

}  // namespace game
