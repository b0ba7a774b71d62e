#include "ui/toasts/ImportantInfoMessageManager.h"

#include <string>

#include "core/pools/Prefabs.h"
#include "items/inventory/InventoryFeedback.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/GameUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/MessageTemplateUI.h"

namespace game {

REGISTER_COMPONENT(ImportantInfoMessageManager);

ImportantInfoMessageManager* ImportantInfoMessageManager::Instance() {
    ImportantInfoMessageManager* manager = instance.Get();
    if (manager == nullptr)
        platform::Debug::LogError("Error Message Manager not Initialized");
    return manager;
}

void ImportantInfoMessageManager::ShowError(std::string_view message, bool playSound,
                                            bool autoLocalize) {
    if (autoLocalize)
        Show(m_errorPrefab, m_errorClip, playSound, VantorLocalization::Get(message));
    else
        Show(m_errorPrefab, m_errorClip, playSound, message);
}

void ImportantInfoMessageManager::ShowMessage(std::string_view message, bool playSound) {
    Show(m_infoPrefab, m_infoClip, playSound, message);
    MessageShown.Invoke(message);
}

void ImportantInfoMessageManager::ShowEventMessage(std::string_view message, bool playSound) {
    Show(m_eventInfoPrefab, m_infoClip, playSound, message);
    MessageShown.Invoke(message);
}

void ImportantInfoMessageManager::Show(const platform::GameObject* toastTemplate, AudioCue& cue,
                                       bool playSound, std::string_view text) {
    MessageTemplateUI* toast = GetAvailableText(toastTemplate);
    if (playSound && cue.GetAudioCueSO() != nullptr)
        cue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    if (toast != nullptr)
        toast->SetText(text);
}

MessageTemplateUI* ImportantInfoMessageManager::GetAvailableText(
    const platform::GameObject* toastTemplate) {
    if (toastTemplate == nullptr) {
        platform::Debug::LogError("[ERROR] No toast template assigned in " + gameObject()->name());
        return nullptr;
    }
    platform::GameObject* copy = Prefabs::Instantiate(toastTemplate, m_messageParent.Get());
    if (copy == nullptr)
        return nullptr;
    auto* toast = copy->GetComponent<MessageTemplateUI>();
    if (toast == nullptr) {
        platform::Debug::LogError("[ERROR] Toast template '" + copy->name() +
                                  "' has no MessageTemplateUI");
        platform::Object::Destroy(copy);
    }
    return toast;
}

void ImportantInfoMessageManager::SetTemplates(const platform::GameObject* errorPrefab,
                                               const platform::GameObject* infoPrefab,
                                               const platform::GameObject* eventInfoPrefab) {
    m_errorPrefab = errorPrefab;
    m_infoPrefab = infoPrefab;
    m_eventInfoPrefab = eventInfoPrefab;
}

void ImportantInfoMessageManager::SetCues(const AudioCueSO* errorClip, const AudioCueSO* infoClip) {
    m_errorClip.SetAudioCueSO(errorClip);
    m_infoClip.SetAudioCueSO(infoClip);
}

void ImportantInfoMessageManager::Awake() {
    if (instance)
        return;
    instance = this;
    InventoryFeedback::ErrorShown.Subscribe(this, &ImportantInfoMessageManager::ShowError);
    InventoryFeedback::MessageShown.Subscribe(this,
                                              &ImportantInfoMessageManager::ShowInventoryMessage);
}

void ImportantInfoMessageManager::ShowInventoryMessage(std::string_view key, bool playSound) {
    Show(m_infoPrefab, m_infoClip, playSound, VantorLocalization::Get(key));
}

void ImportantInfoMessageManager::Start() {
    if (!GameUI::IsAvailable()) {
        platform::Debug::LogError("[ERROR] Can't find GameUI");
        SetEnabled(false);
        return;
    }
    m_messageParent = GameUI::Instance()->InfoMessagesParent();
}

void ImportantInfoMessageManager::OnDestroy() {
    if (instance.Get() != this)
        return;
    instance = nullptr;
    InventoryFeedback::ErrorShown.Unsubscribe(this, &ImportantInfoMessageManager::ShowError);
    InventoryFeedback::MessageShown.Unsubscribe(this,
                                                &ImportantInfoMessageManager::ShowInventoryMessage);
}

void ImportantInfoMessageManager::Deserialize(platform::JsonReader& reader) {
    auto readTemplate = [&reader](std::string_view key, const platform::GameObject*& out) {
        std::string id;
        if (reader.Optional(key, id) && !id.empty())
            out = Prefabs::Get(id);
    };
    readTemplate("m_errorPrefab", m_errorPrefab);
    readTemplate("m_infoPrefab", m_infoPrefab);
    readTemplate("m_eventInfoPrefab", m_eventInfoPrefab);
    m_errorClip.Deserialize(reader, "m_errorClip");
    m_infoClip.Deserialize(reader, "m_infoClip");
}

}  // namespace game
