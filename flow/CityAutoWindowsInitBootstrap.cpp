#include "flow/CityAutoWindowsInitBootstrap.h"

#include <memory>

#include "platform/codec/JsonReader.h"
#include "platform/core/Permission.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CityAutoWindowsInitBootstrap);

bool CityAutoWindowsInitBootstrap::NeedToShowNotifications() {
    return platform::PlayerPrefs::GetInt(SHOW_NOTIFICATION_KEY, 0) != 1;
}

void CityAutoWindowsInitBootstrap::SetNeedToShowNotifications() {
    platform::PlayerPrefs::SetInt(SHOW_NOTIFICATION_KEY, 1);
    platform::PlayerPrefs::Save();
}

void CityAutoWindowsInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    reader.Optional("m_secondsToOpenNotificationWindow", m_secondsToOpenNotificationWindow);
}

platform::Routine CityAutoWindowsInitBootstrap::StartInitRoutine() {
    m_isSafeToDisable = true;
    const std::shared_ptr<StateEntry> state = BeginState("Notifications Window", DEFAULT_TIME_OUT);
    if (NeedToShowNotifications()) {
        co_await platform::WaitForSeconds(m_secondsToOpenNotificationWindow);
        auto answered = std::make_shared<bool>(false);
        Window* window = nullptr;
        const bool opened = WindowDirectory::OpenDualOptionWindow(
            WindowOpenModes::Overlay, VantorLocalization::Get(NOTIFICATIONS_TITLE_KEY),
            VantorLocalization::Get(NOTIFICATIONS_DESC_KEY), "",
            [answered](bool accepted) {
                SetNeedToShowNotifications();
                SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
                if (accepted && player != nullptr &&
                    platform::Permission::HasUserAuthorizedPermission(
                        POST_NOTIFICATIONS_PERMISSION))
                    player->OptionsData().SetEnableNotifications(true);
                *answered = true;
            },
            window);
        if (opened) {
            auto waitAnswer = platform::WaitUntil::Owning([answered] { return *answered; });
            co_await std::move(waitAnswer);
        }
    }
    state->Finish();
    co_await platform::NextFrame{};
    FinishInitBootstrap();
}

}  // namespace game
