// The squad on a mission's marker of the world map: the name and colour of
// the one squad member playing that mission, or "+N" when several are; hidden
// when none is or the player has no squad. The marker binds it to its mission.
#pragma once

#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class MissionConfig;
class OnlinePlayerStatusData;
class Party;

class PartyMembersWorldMapMissionUI : public platform::Component {
public:
    // Binds the mission (definitions outlive every marker) and refreshes.
    void Initialize(const MissionConfig* missionConfig);
    // Nothing without a bound mission.
    void Refresh();

    const MissionConfig* Mission() const { return m_missionConfig; }
    platform::GameObject* VisualParent() const { return m_visualParent.Get(); }
    platform::GameObject* OnePlayerState() const { return m_onePlayerState.Get(); }
    platform::GameObject* MorePlayersState() const { return m_morePlayersState.Get(); }
    platform::Text* PlayerName() const { return m_playerName.Get(); }
    platform::Image* PlayerColor() const { return m_playerColor.Get(); }
    platform::Text* PlayersQuantityLabel() const { return m_playersQuantityLabel.Get(); }

    void Awake() override;
    // Follows the party and the statuses until destroyed.
    void Start() override;
    void OnDestroy() override;
    // Paths below the widget, all optional: "m_visualParent",
    // "m_onePlayerState", "m_playerName", "m_playerColor",
    // "m_morePlayersState", "m_playersQuantityLabel".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_visualParent, "m_visualParent");
        f(m_onePlayerState, "m_onePlayerState");
        f(m_playerName, "m_playerName");
        f(m_playerColor, "m_playerColor");
        f(m_morePlayersState, "m_morePlayersState");
        f(m_playersQuantityLabel, "m_playersQuantityLabel");
    }
    void OnPartyChanged(const Party* party, bool newParty);
    void OnPlayerStatusChanged(const OnlinePlayerStatusData& status, bool playerExit);
    void Subscribe(bool subscribe);

    WidgetPart<platform::GameObject> m_visualParent;
    WidgetPart<platform::GameObject> m_onePlayerState;
    WidgetPart<platform::Text> m_playerName;
    WidgetPart<platform::Image> m_playerColor;
    WidgetPart<platform::GameObject> m_morePlayersState;
    WidgetPart<platform::Text> m_playersQuantityLabel;
    const MissionConfig* m_missionConfig = nullptr;
    std::vector<platform::GroupUser> m_partyMembersInMission;
    bool m_subscribed = false;
};

}  // namespace game
