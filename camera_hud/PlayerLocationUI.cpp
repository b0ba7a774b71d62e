/*
 * Turns a place, and for missions an id, into a text and at most one icon group. SetLocation hides
 * the groups first, then the branch for the place shows its own. The mission branch asks the
 * mission's config and the main local player's progress whether to show an icon, a generic image
 * or the lock. What can't be resolved ends at the unknown label.
 */
#include "camera_hud/PlayerLocationUI.h"

#include <string>

#include "camera_hud/HudWrites.h"
#include "devtools/VantorDebug.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "ui/localization/VantorLocalization.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {

REGISTER_COMPONENT(PlayerLocationUI);

void PlayerLocationUI::SetParts(const Parts& parts) {
    m_cityLocationParent.Set(parts.cityLocationParent);
    m_missionLocationParent.Set(parts.missionLocationParent);
    m_lockedMission.Set(parts.lockedMission);
    m_worldMapLocation.Set(parts.worldMapLocation);
    m_locationIconImage.Set(parts.locationIconImage);
    m_locationText.Set(parts.locationText);
    m_genericMissionImage.Set(parts.genericMissionImage);
}

void PlayerLocationUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void PlayerLocationUI::Toggle(bool toggle) {
    hud::SetActive(gameObject(), toggle);
}

// Switches the label itself on as well, so one hidden with Toggle(false) shows again at the next
// SetLocation.
void PlayerLocationUI::ShowLabelWithoutGroups() {
    hud::SetActive(gameObject(), true);
    hud::SetActive(m_cityLocationParent.Get(), false);
    hud::SetActive(m_missionLocationParent.Get(), false);
    hud::SetActive(m_lockedMission.Get(), false);
    hud::SetActive(m_worldMapLocation.Get(), false);
}

void PlayerLocationUI::ShowGroup(platform::GameObject* group) {
    // With icons switched off the groups stay hidden and the text alone tells the place.
    if (m_toggleLocationIcons)
        hud::SetActive(group, true);
}

void PlayerLocationUI::SetLocalizedText(std::string_view key) {
    hud::SetText(m_locationText.Get(), VantorLocalization::Get(key));
}

void PlayerLocationUI::SetLocation(PlayerGamePlaces place, std::string_view missionId) {
    ShowLabelWithoutGroups();
    switch (place) {
        case PlayerGamePlaces::City:
            ShowGroup(m_cityLocationParent.Get());
            SetLocalizedText(CITY_KEY);
            return;
        case PlayerGamePlaces::WorldMap:
            ShowGroup(m_worldMapLocation.Get());
            SetLocalizedText(WORLD_MAP_KEY);
            return;
        case PlayerGamePlaces::Traveling:
            ShowGroup(m_worldMapLocation.Get());
            SetLocalizedText(TRAVELING_KEY);
            return;
        case PlayerGamePlaces::InWorldMapMission:
            SetMissionLocation(missionId);
            return;
        case PlayerGamePlaces::None:
            SetUnknownLocation();
            return;
    }
    // Reached only by a value that no case handles, since each case returns.
    platform::Debug::LogError(platform::Format(
        "[ERROR] Unknown place to setup the PlayerLocationUI: {0}", static_cast<int>(place)));
    SetUnknownLocation();
}

// Relies on SetLocation having hidden the groups; each path shows only what it needs.
void PlayerLocationUI::SetMissionLocation(std::string_view missionId) {
    if (missionId.empty()) {
        platform::Debug::LogWarning(
            "[WARNING] Can't setup mission location ui because the mission id is null or empty.");
        SetUnknownLocation();
        return;
    }
    const MissionConfig* config = nullptr;
    if (!MissionDirectory::GetMissionConfig(missionId, config) || config == nullptr) {
        // In debug mode an undefined mission shows its raw id, without localization, in place of
        // the unknown label.
        if (VantorDebug::IsDebug()) {
            ShowGroup(m_missionLocationParent.Get());
            hud::SetActive(m_locationIconImage.Get(), false);
            hud::SetActive(m_genericMissionImage.Get(), true);
            hud::SetText(m_locationText.Get(), missionId);
            return;
        }
        platform::Debug::LogWarning(
            "[WARNING] Can't setup mission location ui because the mission: " +
            std::string(missionId) + " doesn't exist.");
        SetUnknownLocation();
        return;
    }
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // Without a main local player the mission counts as locked. Progress is looked up by the
    // mission's node on the world map, not by its id.
    const bool unlocked =
        player != nullptr && player->UserMissionConnectionData().GetConnectionsMissionUnlocked(
                                 config->m_worldMapNodeIndex);
    if (!unlocked) {
        ShowGroup(m_lockedMission.Get());
    } else {
        ShowGroup(m_missionLocationParent.Get());
        const bool hasIcon = !config->m_icon.empty();
        platform::Image* icon = m_locationIconImage.Get();
        if (hasIcon)
            hud::SetSprite(icon, config->m_icon);
        // Icon and generic image are set as opposites on each call, so a label reused for another
        // mission can't keep the former one's picture.
        hud::SetActive(icon, hasIcon);
        hud::SetActive(m_genericMissionImage.Get(), !hasIcon);
    }
    SetLocalizedText(config->m_sceneInfo.LevelNameKey());
}

void PlayerLocationUI::SetUnknownLocation() {
    // A direct call finds the groups in whatever state the last place left them, so they are
    // hidden here too.
    ShowLabelWithoutGroups();
    SetLocalizedText(UNKNOWN_KEY);
    ShowGroup(m_lockedMission.Get());
}

void PlayerLocationUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_toggleLocationIcons", m_toggleLocationIcons);
}

}  // namespace game
