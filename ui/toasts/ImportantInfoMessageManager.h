// The scene's toast service: every subsystem asks it for an error, an
// information or an event toast, and it places a new copy of the kind's
// template under the UI root's message area at once (there is no queue).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class MessageTemplateUI;

class ImportantInfoMessageManager : public platform::Component {
public:
    // The registered manager; none logs "Error Message Manager not
    // Initialized" and gives null, and the caller drops its request.
    static ImportantInfoMessageManager* Instance();

    // With autoLocalize the message is a localization key.
    void ShowError(std::string_view message, bool playSound = true, bool autoLocalize = true);
    // Raised with the text of an information or event toast asked for
    // here (the inventory's own toasts are raised by InventoryFeedback).
    static inline platform::Event<std::string_view> MessageShown;

    // Never localized.
    void ShowMessage(std::string_view message, bool playSound = true);
    // Never localized; plays the information cue.
    void ShowEventMessage(std::string_view message, bool playSound = true);
    // A new copy of the template under the message area, or null (logged)
    // when the template is missing or is no toast.
    MessageTemplateUI* GetAvailableText(const platform::GameObject* toastTemplate);

    // Templates are prefabs (core/pools/Prefabs.h).
    void SetTemplates(const platform::GameObject* errorPrefab,
                      const platform::GameObject* infoPrefab,
                      const platform::GameObject* eventInfoPrefab);
    void SetCues(const AudioCueSO* errorClip, const AudioCueSO* infoClip);
    platform::Transform* MessageParent() const { return m_messageParent.Get(); }

    // Registers this manager unless one is registered; the first stays. The
    // registered one shows the inventory's error and info toasts.
    void Awake() override;
    // Takes the message area from the UI root; without one logs "[ERROR]
    // Can't find GameUI" and disables itself.
    void Start() override;
    void OnDestroy() override;
    // "m_errorPrefab", "m_infoPrefab", "m_eventInfoPrefab" (template ids),
    // "m_errorClip", "m_infoClip" (cue definition keys), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // An inventory info toast: a localization key.
    void ShowInventoryMessage(std::string_view key, bool playSound);
    void Show(const platform::GameObject* toastTemplate, AudioCue& cue, bool playSound,
              std::string_view text);

    const platform::GameObject* m_errorPrefab = nullptr;
    AudioCue m_errorClip;
    const platform::GameObject* m_infoPrefab = nullptr;
    AudioCue m_infoClip;
    const platform::GameObject* m_eventInfoPrefab = nullptr;
    platform::Ref<platform::Transform> m_messageParent;

    static inline platform::Ref<ImportantInfoMessageManager> instance;
};

}  // namespace game
