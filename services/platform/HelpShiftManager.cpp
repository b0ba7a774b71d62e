/*
 * Connects the scene's support controls to the support SDK. Deserialize fills in the settings, and
 * the first ShowFAQs or ShowConversation runs Initialize, which subscribes to the unread count,
 * installs the SDK and sends the player's metadata. Later calls go straight to the screen. The SDK
 * pointer stays null until Initialize, so it also tells whether there is a subscription to undo.
 */
#include "services/platform/HelpShiftManager.h"

#include <string>
#include <vector>

#include "flow/GameVersion.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/SystemInfo.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(HelpShiftManager);

void HelpShiftManager::Awake() {
    // The first manager to wake keeps the slot; a later one stays alive but is not what Instance
    // returns.
    if (!m_instance)
        m_instance = this;
}

void HelpShiftManager::OnDestroy() {
    // Without this the SDK's event would keep calling a destroyed manager. A manager that was
    // never initialized has nothing to unsubscribe.
    if (m_helpShiftSdk != nullptr)
        m_helpShiftSdk->OnUnreadMessagesCount().Unsubscribe(
            this, &HelpShiftManager::didReceiveUnreadMessagesCount);
    if (m_instance.Get() == this)
        m_instance.Reset();
}

void HelpShiftManager::Deserialize(platform::JsonReader& reader) {
    // The names in quotes are the keys of the scene data, so renaming a member must leave them as
    // they are.
    reader.Optional("m_apiKey", m_apiKey);
    reader.Optional("m_domain", m_domain);
    reader.Optional("m_appIdAndroid", m_appIdAndroid);
    reader.Optional("m_appIdIOS", m_appIdIOS);
}

void HelpShiftManager::Initialize() {
    m_helpShiftSdk = &platform::SupportDesk::GetInstance();
    // The SDK's callbacks reach the named object, which is this manager.
    m_helpShiftSdk->OnUnreadMessagesCount().Subscribe(
        this, &HelpShiftManager::didReceiveUnreadMessagesCount);
    m_helpShiftSdk->Install(m_apiKey, m_domain, m_appIdAndroid,
                            {{"callbackObject", CALLBACK_OBJECT_NAME}});
    // The main local player has to exist by now: once m_initialized is set, the Show methods do
    // not send the metadata again. A later change of player or level needs its own call to
    // SetMetaDataToUser.
    SetMetaDataToUser();
    m_initialized = true;
}

void HelpShiftManager::SetMetaDataToUser() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // This method is public and may be called before Initialize, hence the test of the SDK
    // pointer. Either case logs the same message and sends nothing.
    if (player == nullptr || m_helpShiftSdk == nullptr) {
        platform::Debug::LogError("[ERROR] HelpShift: no main local player to describe");
        return;
    }
    using platform::SystemInfo;
    platform::SupportMetadata metadata;
    metadata.emplace_back("GameVersion", GameVersion::GetGameVersionFormat());
    metadata.emplace_back("UserId", player->PlayerId());
    metadata.emplace_back("PlayerName", player->PlayerName());
    metadata.emplace_back("PlayerLevel", std::to_string(player->Level()));
    // The explicit std::string picks the text alternative of the value; under older variant rules
    // a bare literal could turn into a bool.
    metadata.emplace_back("SurvivorGender", std::string(player->IsMale() ? "Male" : "Female"));
    if (player->IsPaymentUser())
        metadata.emplace_back("hs-tags", std::vector<std::string>{"payinguser"});
    metadata.emplace_back("deviceModel", platform::DeviceInfo::deviceModel());
    metadata.emplace_back("deviceType", std::string(platform::ToString(SystemInfo::deviceType())));
    metadata.emplace_back("operatingSystem", platform::DeviceInfo::operatingSystem());
    // The braces select the int64_t alternative and refuse to compile if the source type could
    // lose digits.
    metadata.emplace_back("systemMemorySize", int64_t{SystemInfo::systemMemorySize()});
    metadata.emplace_back("processorType", SystemInfo::processorType());
    metadata.emplace_back("processorFrequency", int64_t{SystemInfo::processorFrequency()});
    metadata.emplace_back("processorCount", int64_t{SystemInfo::processorCount()});
    metadata.emplace_back("graphicsDeviceName", SystemInfo::graphicsDeviceName());
    metadata.emplace_back("graphicsDeviceType", SystemInfo::graphicsDeviceType());
    metadata.emplace_back("graphicsDeviceVendor", SystemInfo::graphicsDeviceVendor());
    metadata.emplace_back("graphicsDeviceVersion", SystemInfo::graphicsDeviceVersion());
    metadata.emplace_back("graphicsMemorySize", int64_t{SystemInfo::graphicsMemorySize()});
    metadata.emplace_back("graphicsMultiThreaded", SystemInfo::graphicsMultiThreaded());
    m_helpShiftSdk->UpdateMetaData(metadata);
}

void HelpShiftManager::ShowFAQs() {
    // Initialize has no guard of its own and would subscribe and install again, so the check
    // belongs here.
    if (!m_initialized)
        Initialize();
    m_helpShiftSdk->ShowFAQs({});
}

void HelpShiftManager::ShowConversation() {
    if (!m_initialized)
        Initialize();
    m_helpShiftSdk->ShowConversation({});
}

void HelpShiftManager::didReceiveUnreadMessagesCount(int count) {
    platform::Debug::Log("Unread messages " + std::to_string(count));
    // The count replaces the old one: a report of 3 followed by 0 leaves 0.
    m_unreadMessages = count;
}

}  // namespace game
