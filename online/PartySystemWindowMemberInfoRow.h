// One member of the squad in the squad window: name (in the local player's
// colour for oneself), leader badge or party colour, where the member is and
// its level from its last known status, whether it is online, and the button
// that takes the player into the member's match.
#pragma once

#include <string>
#include <string_view>

#include "camera_hud/PlayerLocationUI.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class OnlinePlayerStatusData;
class Party;
class PartyMember;

class PartySystemWindowMemberInfoRow : public platform::Component {
public:
    // Error toasts (localization keys).
    static constexpr std::string_view CANT_TRAVEL_TO_PLAYER_ERROR = "CANT_TRAVEL_TO_PLAYER_ERROR";
    static constexpr std::string_view TRAVEL_DESTINATION_LOCKED_ERROR =
        "TRAVEL_DESTINATION_LOCKED_ERROR";
    static constexpr std::string_view PLAYER_OFFLINE_ERROR = "PLAYER_OFFLINE_ERROR";

    // Shows the row for `member` of `party`; `status` is the member's last
    // known status, null when none is known.
    void Initialize(const PartyMember& member, const Party& party,
                    const OnlinePlayerStatusData* status);
    // Hides the row.
    void ToggleOff();
    // The row is shown and shows `playerId`.
    bool UsedBy(std::string_view playerId) const;
    // Joins the member's match, or tells with a toast why that cannot be.
    void TravelButtonPressed();

    const std::string& PlayerId() const { return m_playerId; }
    platform::Text* PlayerName() const { return m_playerName.Get(); }
    platform::Text* PlayerLevel() const { return m_playerLevel.Get(); }
    platform::Text* SquadLeaderText() const { return m_squadLeaderText.Get(); }
    platform::Image* ConnectedImage() const { return m_connectedImage.Get(); }
    platform::Image* SquadLeaderImage() const { return m_squadLeaderImage.Get(); }
    platform::Image* PlayerColor() const { return m_playerColor.Get(); }
    PlayerLocationUI* LocationUI() const { return m_locationUi.Get(); }
    VantorButton* TravelButton() const { return m_travelButton.Get(); }
    platform::GameObject* OfflineLabel() const { return m_offlineLabel.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Paths below the row, all optional: "m_playerName", "m_playerLevel",
    // "m_squadLeaderText", "m_connectedImage", "m_squadLeaderImage",
    // "m_playerColor", "m_locationUi", "m_travelButton", "m_offlineLabel";
    // colours "m_memberIsPlayerColor", "m_defaultPlayerNameColor".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_playerName, "m_playerName");
        f(m_playerLevel, "m_playerLevel");
        f(m_squadLeaderText, "m_squadLeaderText");
        f(m_connectedImage, "m_connectedImage");
        f(m_squadLeaderImage, "m_squadLeaderImage");
        f(m_playerColor, "m_playerColor");
        f(m_locationUi, "m_locationUi");
        f(m_travelButton, "m_travelButton");
        f(m_offlineLabel, "m_offlineLabel");
    }
    void BindTravel(bool bind);
    void OnTravelClicked(platform::GameObject* source);
    // The disabled look; the button stays pressable so that a press tells
    // the player why.
    void DisableTravelLook();

    std::string m_playerId;
    WidgetPart<platform::Text> m_playerName;
    WidgetPart<platform::Text> m_playerLevel;
    WidgetPart<platform::Text> m_squadLeaderText;
    WidgetPart<platform::Image> m_connectedImage;
    WidgetPart<platform::Image> m_squadLeaderImage;
    WidgetPart<platform::Image> m_playerColor;
    WidgetPart<PlayerLocationUI> m_locationUi;
    WidgetPart<VantorButton> m_travelButton;
    WidgetPart<platform::GameObject> m_offlineLabel;
    platform::Color m_memberIsPlayerColor{0.0f, 1.0f, 1.0f, 1.0f};
    platform::Color m_defaultPlayerNameColor{0.0f, 1.0f, 1.0f, 1.0f};
    platform::Ref<VantorButton> m_boundTravel;
};

}  // namespace game
