// Where a squad member is, as the squad window's member rows show it: the
// city, the world map, travelling, a mission (with its icon, or the locked
// icon when the player has not reached it yet) or unknown.
#pragma once

#include <string_view>

#include "online/OnlinePlayerStatusData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class PlayerLocationUI : public platform::Component {
public:
    // Localization keys.
    static constexpr std::string_view CITY_KEY = "CITY_KEY";
    static constexpr std::string_view WORLD_MAP_KEY = "WORLD_MAP";
    static constexpr std::string_view UNKNOWN_KEY = "_UNKNOWN";
    static constexpr std::string_view TRAVELING_KEY = "_TRAVELING";

    // Shows the label for the place; a mission place reads the mission.
    void SetLocation(PlayerGamePlaces place, std::string_view missionId);
    // Shows or hides the whole label.
    void Toggle(bool toggle);
    // "_UNKNOWN", with the locked icon.
    void SetUnknownLocation();

    struct Parts {
        platform::GameObject* cityLocationParent = nullptr;
        platform::GameObject* missionLocationParent = nullptr;
        platform::GameObject* lockedMission = nullptr;
        platform::GameObject* worldMapLocation = nullptr;
        platform::Image* locationIconImage = nullptr;
        platform::Text* locationText = nullptr;
        platform::GameObject* genericMissionImage = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetToggleLocationIcons(bool value) { m_toggleLocationIcons = value; }

    void Awake() override;
    // Paths "m_cityLocationParent", "m_missionLocationParent",
    // "m_lockedMission", "m_worldMapLocation", "m_locationIconImage",
    // "m_locationText", "m_genericMissionImage"; "m_toggleLocationIcons".
    // All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_cityLocationParent, "m_cityLocationParent");
        f(m_missionLocationParent, "m_missionLocationParent");
        f(m_lockedMission, "m_lockedMission");
        f(m_worldMapLocation, "m_worldMapLocation");
        f(m_locationIconImage, "m_locationIconImage");
        f(m_locationText, "m_locationText");
        f(m_genericMissionImage, "m_genericMissionImage");
    }

    void SetMissionLocation(std::string_view missionId);
    void ShowLabelWithoutGroups();
    void ShowGroup(platform::GameObject* group);
    void SetLocalizedText(std::string_view key);

    WidgetPart<platform::GameObject> m_cityLocationParent;
    WidgetPart<platform::GameObject> m_missionLocationParent;
    WidgetPart<platform::GameObject> m_lockedMission;
    WidgetPart<platform::GameObject> m_worldMapLocation;
    WidgetPart<platform::Image> m_locationIconImage;
    WidgetPart<platform::Text> m_locationText;
    WidgetPart<platform::GameObject> m_genericMissionImage;
    bool m_toggleLocationIcons = true;
};

}  // namespace game
