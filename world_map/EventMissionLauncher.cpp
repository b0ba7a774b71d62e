#include "world_map/EventMissionLauncher.h"

#include <exception>
#include <string>

#include "items/loot/LootSaveSystem.h"
#include "items/tasks/TimeManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"

namespace game {

REGISTER_COMPONENT(EventMissionLauncher);

void EventMissionLauncher::AddEventToday() {
    if (m_eventMissionConfig == nullptr ||
        !MissionDirectory::CanAddMissionConfig(m_eventMissionConfig))
        return;
    m_eventLaunched = true;
    ShowEventToast();
    StoreTodayDates(START_DELAY_MINUTES);
    MissionDirectory::AddMissionConfig(m_eventMissionConfig);
}

void EventMissionLauncher::DebugOverrideEventTodayDates() {
    StoreTodayDates(0.0);
    const std::string key = LevelKey();
    if (!key.empty())
        platform::PlayerPrefs::SetInt(key + STARTED_BANNER_SUFFIX, 0);
}

void EventMissionLauncher::DebugAddEventTodayNoWaiting() {
    DebugOverrideEventTodayDates();
    if (m_eventMissionConfig == nullptr ||
        !MissionDirectory::CanAddMissionConfig(m_eventMissionConfig)) {
        DebugOverrideEventTodayDates();
        return;
    }
    m_eventLaunched = true;
    ShowEventToast();
    DebugOverrideEventTodayDates();
    MissionDirectory::AddMissionConfig(m_eventMissionConfig);
}

void EventMissionLauncher::DebugEndCurrentEvent() {
    const platform::DateTime now = TimeManager::ServerNow();
    StoreDate(END_SUFFIX, now);
    platform::PlayerPrefs::Save();
    m_lastEventEndDate = now;
    if (m_eventMissionConfig == nullptr)
        return;
    if (MissionManager* manager = MissionManager::Instance())
        manager->DebugRemoveMission(*m_eventMissionConfig);
    else
        RemoveEventMission(*m_eventMissionConfig);
}

void EventMissionLauncher::RemoveEventMission(const MissionConfig& eventConfig) {
    if (eventConfig.m_missionType != MissionTypes::Event)
        return;
    if (&eventConfig == m_eventMissionConfig)
        m_eventLaunched = false;
    EndEventMission(eventConfig);
}

void EventMissionLauncher::EndEventMission(const MissionConfig& eventConfig) {
    if (eventConfig.m_missionType != MissionTypes::Event)
        return;
    MissionDirectory::RemoveMissionConfig(&eventConfig);
    if (eventConfig.m_sceneName.empty())
        return;
    // The scene name comes from content: one that could name a path outside
    // the data folder is refused by the file store, and a failing delete must
    // not stop the frame.
    try {
        LootSaveSystem::DeleteAllInventoriesForEvent(eventConfig.m_sceneName);
    } catch (const std::exception& error) {
        platform::Debug::LogError("[ERROR] Can't delete the chest files of the event " +
                                  eventConfig.m_sceneName + ": " + error.what());
    }
}

void EventMissionLauncher::UpdateEvent() {
    if (m_eventMissionConfig == nullptr)
        return;
    platform::DateTime visible;
    platform::DateTime end;
    if (!VisibleDate(visible) || !EndDate(end))
        return;
    const platform::DateTime now = TimeManager::ServerNow();
    if (now >= end) {
        // Handled once per end date; a run that starts after the end still
        // clears what the event left.
        if (m_lastEventEndDate != end) {
            m_lastEventEndDate = end;
            RemoveEventMission(*m_eventMissionConfig);
        }
        return;
    }
    if (now >= visible && MissionDirectory::CanAddMissionConfig(m_eventMissionConfig)) {
        m_eventLaunched = true;
        MissionDirectory::AddMissionConfig(m_eventMissionConfig);
    }
}

bool EventMissionLauncher::VisibleDate(platform::DateTime& date) const {
    return ReadDate(VISIBLE_SUFFIX, date);
}

bool EventMissionLauncher::StartDate(platform::DateTime& date) const {
    return ReadDate(START_SUFFIX, date);
}

bool EventMissionLauncher::EndDate(platform::DateTime& date) const {
    return ReadDate(END_SUFFIX, date);
}

bool EventMissionLauncher::IsEventVisible() const {
    platform::DateTime visible;
    platform::DateTime end;
    const platform::DateTime now = TimeManager::ServerNow();
    return VisibleDate(visible) && EndDate(end) && now >= visible && now < end;
}

bool EventMissionLauncher::IsEventStarted() const {
    platform::DateTime start;
    platform::DateTime end;
    const platform::DateTime now = TimeManager::ServerNow();
    return StartDate(start) && EndDate(end) && now >= start && now < end;
}

void EventMissionLauncher::Awake() {
    if (!s_instance)
        s_instance = this;
}

void EventMissionLauncher::Update() {
    if (m_debugDeactivateEvent)
        return;
    UpdateEvent();
}

void EventMissionLauncher::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void EventMissionLauncher::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Optional("m_eventMissionConfig", key) && !key.empty()) {
        m_eventMissionConfig = platform::AssetDatabase::Load<MissionConfig>(key, &reader.Errors());
        if (m_eventMissionConfig == nullptr)
            reader.Error("m_eventMissionConfig", "no mission " + key);
        else if (m_eventMissionConfig->m_missionType != MissionTypes::Event)
            reader.Error("m_eventMissionConfig", key + " is no Event mission");
    }
    reader.Optional("m_debugDeactivateEvent", m_debugDeactivateEvent);
}

std::string EventMissionLauncher::LevelKey() const {
    return m_eventMissionConfig != nullptr ? m_eventMissionConfig->m_sceneInfo.LevelNameKey()
                                           : std::string();
}

bool EventMissionLauncher::ReadDate(const char* suffix, platform::DateTime& date) const {
    const std::string key = LevelKey();
    if (key.empty() || !platform::PlayerPrefs::HasKey(key + suffix))
        return false;
    return platform::DateTime::TryParse(platform::PlayerPrefs::GetString(key + suffix), date);
}

void EventMissionLauncher::StoreDate(const char* suffix, const platform::DateTime& date) const {
    const std::string key = LevelKey();
    if (!key.empty())
        platform::PlayerPrefs::SetString(key + suffix, date.ToString());
}

void EventMissionLauncher::StoreTodayDates(double startDelayMinutes) const {
    const platform::DateTime now = TimeManager::ServerNow();
    StoreDate(VISIBLE_SUFFIX, now);
    StoreDate(START_SUFFIX, now.AddMinutes(startDelayMinutes));
    StoreDate(END_SUFFIX, now.AddDays(DURATION_DAYS));
}

void EventMissionLauncher::ShowEventToast() const {
    ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance();
    if (toasts == nullptr)
        return;
    toasts->ShowEventMessage(VantorLocalization::Get(EVENT_ADDED_KEY) + ": " +
                             VantorLocalization::Get(LevelKey()));
}

}  // namespace game
