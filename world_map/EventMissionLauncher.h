// The timed event mission: when it shows on the world map, when it starts and
// ends, kept as invariant-culture date texts in the stored preferences and
// compared with the server clock. While the event runs its mission is in the
// mission directory; when it ends the mission leaves the directory and the
// event's chest files are deleted.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class MissionConfig;

class EventMissionLauncher : public platform::Component {
public:
    // The event toast's text key, followed by ": " and the level's name.
    static constexpr const char* EVENT_ADDED_KEY = "EVENT_ADDED";
    // The suffixes of the stored keys, after the event's level-name key.
    static constexpr const char* VISIBLE_SUFFIX = "_visible";
    static constexpr const char* START_SUFFIX = "_start";
    static constexpr const char* END_SUFFIX = "_end";
    static constexpr const char* STARTED_BANNER_SUFFIX = "_started-banner";
    // An event added today starts this long after it shows and ends this long
    // after it was added.
    static constexpr double START_DELAY_MINUTES = 60.0;
    static constexpr double DURATION_DAYS = 1.0;

    // The registered launcher, or null.
    static EventMissionLauncher* Instance() { return s_instance.Get(); }

    // When the mission directory can take the event: marks it launched,
    // shows the event toast, stores the dates (visible now, start in
    // START_DELAY_MINUTES, end in DURATION_DAYS, by the server clock) and
    // adds the event's mission to the directory. Otherwise nothing.
    void AddEventToday();
    // Visible and start now by the server clock, end DURATION_DAYS later;
    // resets the started-banner key to 0.
    void DebugOverrideEventTodayDates();
    // The event at once: the dates as DebugOverrideEventTodayDates; when the
    // directory cannot take the mission the dates move once more and
    // nothing else happens; otherwise as AddEventToday with the dates of now.
    void DebugAddEventTodayNoWaiting();
    // Ends the event now: stores now as its end date, writes the stored
    // preferences, and removes the event mission (MissionManager).
    void DebugEndCurrentEvent();

    // Takes the event mission out of the directory, deletes its scene's
    // chest files ("<scene>_*_inv.json" in the data folder only) and marks
    // the event not launched. For any other mission nothing happens.
    void RemoveEventMission(const MissionConfig& eventConfig);
    // The same without a launcher: the directory and the chest files only.
    static void EndEventMission(const MissionConfig& eventConfig);

    // One step of the event's clock, as every frame runs it: an event whose
    // visible date has come (and whose end has not) joins the directory; one
    // whose end date has passed leaves it and loses its chest files, once per
    // end date.
    void UpdateEvent();

    // The stored dates; false when the key is missing or its text is no date.
    bool VisibleDate(platform::DateTime& date) const;
    bool StartDate(platform::DateTime& date) const;
    bool EndDate(platform::DateTime& date) const;
    // By the server clock and the stored dates.
    bool IsEventVisible() const;
    bool IsEventStarted() const;

    const MissionConfig* EventMissionConfig() const { return m_eventMissionConfig; }
    void SetEventMissionConfig(const MissionConfig* config) { m_eventMissionConfig = config; }
    bool EventLaunched() const { return m_eventLaunched; }
    bool DebugDeactivateEvent() const { return m_debugDeactivateEvent; }
    void SetDebugDeactivateEvent(bool value) { m_debugDeactivateEvent = value; }
    const platform::DateTime& LastEventEndDate() const { return m_lastEventEndDate; }

    // The first launcher becomes Instance; a second one stays unregistered.
    void Awake() override;
    // Nothing while m_debugDeactivateEvent is set.
    void Update() override;
    void OnDestroy() override;
    // "m_eventMissionConfig" (an Event mission's definition key),
    // "m_debugDeactivateEvent"; both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The event's level-name key, the stem of its stored keys; "" without one.
    std::string LevelKey() const;
    bool ReadDate(const char* suffix, platform::DateTime& date) const;
    void StoreDate(const char* suffix, const platform::DateTime& date) const;
    void StoreTodayDates(double startDelayMinutes) const;
    void LaunchEvent();
    void ShowEventToast() const;

    bool m_debugDeactivateEvent = false;
    bool m_eventLaunched = false;
    const MissionConfig* m_eventMissionConfig = nullptr;
    platform::DateTime m_lastEventEndDate = platform::DateTime::MinValue();

    static inline platform::Ref<EventMissionLauncher> s_instance;
};

}  // namespace game
