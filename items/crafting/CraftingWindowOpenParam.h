// How a crafting window was opened: by whom (the player or a bench's crafting
// id), under which title, and in which modes.
#pragma once

#include <string>
#include <string_view>

#include "player/SurvivorPlayer.h"

namespace game {

class CraftingWindowOpenParam {
public:
    // An empty opener id stands for the main local player.
    CraftingWindowOpenParam(std::string_view whoOpenUID, std::string_view windowTitleKey,
                            bool benchMode, bool unrestrictedMode, bool isOutSideBench)
        : m_whoOpenUID(whoOpenUID.empty() ? std::string_view(SurvivorPlayer::LOCAL_PLAYER_ID)
                                          : whoOpenUID),
          m_windowTitleKey(windowTitleKey),
          m_unrestrictedMode(unrestrictedMode),
          m_benchMode(benchMode),
          m_isOutSideBench(isOutSideBench) {}

    const std::string& WhoOpenUID() const { return m_whoOpenUID; }
    // A localization key.
    const std::string& WindowTitleKey() const { return m_windowTitleKey; }
    bool UnrestrictedMode() const { return m_unrestrictedMode; }
    bool BenchMode() const { return m_benchMode; }
    bool IsOutSideBench() const { return m_isOutSideBench; }

private:
    std::string m_whoOpenUID;
    std::string m_windowTitleKey;
    bool m_unrestrictedMode = false;
    bool m_benchMode = false;
    bool m_isOutSideBench = false;
};

}  // namespace game
