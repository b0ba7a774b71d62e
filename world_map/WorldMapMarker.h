// The world map's markers: buttons framed over places of the map, each over
// its place's collider on screen (through the marker's BoundsToUI). A
// mission's marker shows while the player can reach the mission and opens
// the mission's window; the city's marker takes the player home.
#pragma once

#include <string>

#include "online/PartyMembersWorldMapMissionUI.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class MissionConfig;
class SurvivorPlayer;

class WorldMapMarker : public platform::Component {
public:
    // Shows the marker when it is shown to the player (null without a main
    // local player) and frames it over its place with the main camera;
    // hides it otherwise.
    void Refresh(SurvivorPlayer* player);
    // Whether the marker is shown to the player.
    virtual bool IsShownFor(SurvivorPlayer* player) const = 0;

    VantorButton* Button() const { return m_button.Get(); }
    platform::Collider* Place() const { return m_place.Get(); }
    void SetParts(VantorButton* button, platform::Collider* place);

    // Resolves the button and the place.
    void Awake() override;
    // The button acts only while the marker is shown.
    void OnEnable() override;
    void OnDisable() override;
    // "m_button": the button's path below the marker ("" for the marker
    // itself); "m_place": the name of the map's object whose collider the
    // marker frames. Both optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The button's tap.
    virtual void OnTapped() = 0;

private:
    void OnButtonClick(platform::GameObject* source);
    void Bind(bool bind);

    WidgetPart<VantorButton> m_button;
    std::string m_placeName;
    platform::Ref<platform::Collider> m_place;
    platform::Ref<VantorButton> m_bound;
};

// A mission's marker: shown while an unlocked connection touches the
// mission's node; a tap opens the mission's window for the main local player.
class WorldMapMissionMarker : public WorldMapMarker {
public:
    const MissionConfig* Mission() const { return m_mission; }
    void SetMission(const MissionConfig* mission) { m_mission = mission; }

    bool IsShownFor(SurvivorPlayer* player) const override;

    // The squad members in the mission, shown on the marker; null without.
    PartyMembersWorldMapMissionUI* PartyMembersUI() const { return m_partyMembersUI.Get(); }

    void Awake() override;
    // Binds the squad members' widget to the mission whenever the marker
    // shows.
    void OnEnable() override;
    // The base's fields, "m_mission", the mission's definition key
    // ("missions/<id>"), required, and "m_partyMembersUI", the path of the
    // squad members' widget below the marker, optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void OnTapped() override;

private:
    // Definitions outlive every marker.
    const MissionConfig* m_mission = nullptr;
    WidgetPart<PartyMembersWorldMapMissionUI> m_partyMembersUI;
};

// The city's marker: always shown; a tap loads the city.
class WorldMapCityMarker : public WorldMapMarker {
public:
    bool IsShownFor(SurvivorPlayer* /*player*/) const override { return true; }

protected:
    void OnTapped() override;
};

}  // namespace game
