// The signed-in account as the session last read it from the server: public
// profile, platform links, devices, and the flags the session sets from the
// account's metadata.
#pragma once

#include <string>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"

namespace game {

struct NakamaAccountDetails {
    static constexpr size_t MAX_DEVICES = 10;

    std::string m_displayName;
    std::string m_username;
    std::string m_playerIcon;
    std::string m_language;
    std::string m_location;
    std::string m_timezone;
    std::string m_createdAt;
    bool m_isAdmin = false;
    bool m_quarantine = false;
    bool m_hasGameCenter = false;
    bool m_hasGooglePlay = false;
    bool m_isLinked = false;
    std::vector<std::string> m_devices;

    // Copies the profile texts, the two platform flags and the device ids in
    // server order; a missing account changes nothing. The admin, quarantine
    // and link flags are the session's to set.
    void SetAccountData(const platform::ApiAccount* account) {
        if (account == nullptr)
            return;
        const platform::ApiUser& user = account->user;
        m_displayName = user.displayName;
        m_username = user.username;
        m_playerIcon = user.avatarUrl;
        m_language = user.langTag;
        m_location = user.location;
        m_timezone = user.timezone;
        m_createdAt = user.createTime;
        m_hasGameCenter = !user.gamecenterId.empty();
        m_hasGooglePlay = !user.googleId.empty();
        m_devices.clear();
        m_devices.reserve(MAX_DEVICES);
        m_devices.insert(m_devices.end(), account->deviceIds.begin(), account->deviceIds.end());
    }
};

}  // namespace game
