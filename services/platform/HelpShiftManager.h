// The support desk: installs the customer-support SDK on first use, tells it
// who the player is and what they play on, opens its FAQ screen or a support
// conversation, and keeps the unread message count the SDK reports. Scene
// controls call it; no game code does.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/services/SupportDesk.h"

namespace game {

class HelpShiftManager : public platform::Component {
public:
    // The scene object the SDK sends its callbacks to.
    static constexpr const char* CALLBACK_OBJECT_NAME = "HelpShift Manager";

    static HelpShiftManager* Instance() { return m_instance.Get(); }

    // Installs the SDK with the scene's key, domain and Android app id, then
    // sends the player's metadata. Needs the main local player.
    void Initialize();
    void SetMetaDataToUser();
    // Install first when not installed yet, then the screen.
    void ShowFAQs();
    void ShowConversation();
    // The SDK's report of unread support messages.
    void didReceiveUnreadMessagesCount(int count);

    bool Initialized() const { return m_initialized; }
    int UnreadMessages() const { return m_unreadMessages; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool /*paused*/) override {}
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_apiKey;
    std::string m_domain;
    std::string m_appIdAndroid;
    std::string m_appIdIOS;
    platform::SupportDesk* m_helpShiftSdk = nullptr;
    bool m_initialized = false;
    int m_unreadMessages = 0;

    static inline platform::Ref<HelpShiftManager> m_instance;
};

}  // namespace game
