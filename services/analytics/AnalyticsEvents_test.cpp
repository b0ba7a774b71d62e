/*
 * Checks every analytics event listed here in two ways. A table pairs each event object with the
 * name and typed fields it should report, and one test compares the two sides and then checks that
 * no name is used twice. A second test goes through the static Track calls instead, following the
 * values through AnalyticsService into a recording tracker. The service's state is static and
 * outlives a test, so that test's fixture resets it afterwards.
 */
#include "services/analytics/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

namespace game {
namespace {

// Builds the std::string explicitly, so the type held by the value is settled here and does not
// depend on how AnalyticsValue would convert a bare character pointer.
AnalyticsValue Text(const char* text) {
    return std::string(text);
}

// What the publisher's analysis reads of each event: its name, then its
// fields' names, value types and values in sending order. Each field is
// given a value of its own, so a value sent under another field's name
// shows.
struct EventCase {
    // Sole owner of the event, which makes EventCase movable but not copyable.
    std::unique_ptr<IAnalyticsEvent> event;
    // The expected name; it also labels failures and is what the uniqueness check compares.
    std::string key;
    AnalyticsFields fields;
};

// The sample values encode the constructor position, counted from zero: text takes the letter of
// its position and integers are 10 plus the position. CraftItem("a", "b", "c", 13, 14) therefore
// has its fourth argument, position 3, as 13. A mismatch in a failure message points straight to
// the argument that went astray. Keep to this pattern when adding an event, and list the expected
// fields in the order they are sent.
std::vector<EventCase> AllEvents() {
    std::vector<EventCase> cases;
    auto add = [&](std::unique_ptr<IAnalyticsEvent> event, std::string key,
                   AnalyticsFields fields) {
        // The event has to be moved because a unique_ptr cannot be copied; moving the other two
        // only saves copies.
        cases.push_back({std::move(event), std::move(key), std::move(fields)});
    };
    // The one event here with a fractional value. 15.5 is exactly representable in binary, so
    // comparing it for equality is reliable. Its "value" field is a double, while the currency
    // events further down send an int32_t under the same name.
    add(std::make_unique<AdImpression>("a", "b", "c", "d", "e", 15.5, "g"), "ad_impression",
        {{"ad_name", Text("a")},
         {"ad_platform", Text("b")},
         {"ad_source", Text("c")},
         {"ad_unit_name", Text("d")},
         {"ad_format", Text("e")},
         {"value", 15.5},
         {"currency", Text("g")}});
    add(std::make_unique<BreakItem>("a", "b"), "break_item",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}});
    // The expected integers spell out int32_t so that the entry states the value's type as well as
    // its number.
    add(std::make_unique<BuildBaseItem>("a", "b", 12), "build_base_item",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}, {"time_to_finish", int32_t{12}}});
    add(std::make_unique<CollectQuest>(10, 11), "collect_quest",
        {{"story_id", int32_t{10}}, {"quest_id", int32_t{11}}});
    add(std::make_unique<CollectStory>(10), "collect_story", {{"story_id", int32_t{10}}});
    add(std::make_unique<CompleteKeylock>("a", "b"), "complete_keylock",
        {{"name", Text("a")}, {"level_name", Text("b")}});
    add(std::make_unique<CompleteQuest>(10, 11, 12), "complete_quest",
        {{"story_id", int32_t{10}}, {"quest_id", int32_t{11}}, {"seconds", int32_t{12}}});
    add(std::make_unique<CompleteStory>(10, 11), "complete_story",
        {{"story_id", int32_t{10}}, {"seconds", int32_t{11}}});
    add(std::make_unique<CraftItem>("a", "b", "c", 13, 14), "craft_item",
        {{"item_id", Text("a")},
         {"item_category_id", Text("b")},
         {"crafted_from", Text("c")},
         {"time_to_finish", int32_t{13}},
         {"quantity", int32_t{14}}});
    add(std::make_unique<DeleteBaseItem>("a", "b"), "delete_base_item",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}});
    add(std::make_unique<DiePlayer>("a", "b"), "die_player",
        {{"killed_by", Text("a")}, {"level_name", Text("b")}});
    add(std::make_unique<EarnVirtualCurrency>("a", 11, "c"), "earn_virtual_currency",
        {{"virtual_currency_name", Text("a")}, {"value", int32_t{11}}, {"source_id", Text("c")}});
    add(std::make_unique<ExpelSurvivor>("a", "b", "c", "d", "e"), "expel_survivor",
        {{"survivor_id", Text("a")},
         {"survivor_rarity", Text("b")},
         {"survivor_points", Text("c")},
         {"inventory", Text("d")},
         {"stats", Text("e")}});
    // "canceled" is expected as the integer passed in. Using 14 rather than 1 shows that the
    // number travels unchanged, since a conversion to bool on the way would turn it into 1. The
    // same holds for "vsync", "unlock", "enabled" and "repair_all".
    add(std::make_unique<FinishTask>("a", "b", 12, "d", 14), "finish_task",
        {{"item_id", Text("a")},
         {"item_category_id", Text("b")},
         {"time_spent", int32_t{12}},
         {"task_type", Text("d")},
         {"canceled", int32_t{14}}});
    add(std::make_unique<FpsHealthCheck>("a", 11, 12, 13, "e", "f", 16), "fps_health_check",
        {{"window_id", Text("a")},
         {"fps_mean", int32_t{11}},
         {"fps_min", int32_t{12}},
         {"fps_max", int32_t{13}},
         {"quality_settings", Text("e")},
         {"battery_mode", Text("f")},
         {"vsync", int32_t{16}}});
    add(std::make_unique<FtueCompleted>(10, 11), "ftue_completed",
        {{"ftue_skipped_video", int32_t{10}}, {"ftue_chest_found", int32_t{11}}});
    add(std::make_unique<FtueLandmark>(10, "b"), "ftue_landmark",
        {{"ftue_step", int32_t{10}}, {"ftue_description", Text("b")}});
    add(std::make_unique<GetSkill>("a", "b", 12, 13, 14), "get_skill",
        {{"skill_name", Text("a")},
         {"skill_tree", Text("b")},
         {"skill_level", int32_t{12}},
         {"max_skill_level", int32_t{13}},
         {"cost", int32_t{14}}});
    add(std::make_unique<InteractShortcut>("a", "b", 12), "interact_shortcut",
        {{"name", Text("a")}, {"level_name", Text("b")}, {"unlock", int32_t{12}}});
    add(std::make_unique<LearnRecipe>("a", "b"), "learn_recipe",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}});
    add(std::make_unique<LevelEnd>("a", 11), "level_end",
        {{"level_name", Text("a")}, {"seconds", int32_t{11}}});
    add(std::make_unique<LevelStart>("a", "b", 12), "level_start",
        {{"level_name", Text("a")}, {"level_from", Text("b")}, {"travel_points", int32_t{12}}});
    add(std::make_unique<LevelUnlock>("a"), "level_unlock", {{"level_name", Text("a")}});
    add(std::make_unique<LevelUp>(10, 11, "c"), "level_up",
        {{"older_level", int32_t{10}}, {"new_level", int32_t{11}}, {"xp_distribution", Text("c")}});
    // Five text arguments in a row would compile in any order, so only their distinct letters
    // reveal a swap, for example of the previous and the new points.
    add(std::make_unique<ManageSurvivor>("a", "b", "c", "d", "e", 15), "manage_survivor",
        {{"survivor_id", Text("a")},
         {"survivor_rarity", Text("b")},
         {"survivor_points", Text("c")},
         {"prev_player_surv_points", Text("d")},
         {"new_player_surv_points", Text("e")},
         {"enabled", int32_t{15}}});
    add(std::make_unique<OpenChest>("a", "b"), "open_chest",
        {{"source", Text("a")}, {"level_name", Text("b")}});
    add(std::make_unique<OptionsEvent>("a", "b"), "options_event",
        {{"option", Text("a")}, {"action", Text("b")}});
    add(std::make_unique<PushNotifEnter>("a"), "push_notif_enter", {{"push_notif_id", Text("a")}});
    add(std::make_unique<PushNotifPopup>(10), "push_notif_popup",
        {{"option_selected", int32_t{10}}});
    add(std::make_unique<RateUsClose>(10), "rate_us_close", {{"selected_option", int32_t{10}}});
    // An event without fields still needs its empty list: the comparison then fails if a field is
    // ever added to it.
    add(std::make_unique<RateUsView>(), "rate_us_view", {});
    add(std::make_unique<ReceiveSurvivor>("a", "b", "c", 13, "e", "f"), "receive_survivor",
        {{"survivor_id", Text("a")},
         {"survivor_rarity", Text("b")},
         {"survivor_points", Text("c")},
         {"survivor_hired", int32_t{13}},
         {"inventory", Text("e")},
         {"stats", Text("f")}});
    add(std::make_unique<RepairBaseItem>("a", "b", 12), "repair_base_item",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}, {"repair_all", int32_t{12}}});
    add(std::make_unique<ResetSkillTree>("a", 11), "reset_skill_tree",
        {{"skill_tree", Text("a")}, {"cost", int32_t{11}}});
    add(std::make_unique<SpeedUpTask>("a", "b", 12, "d", "e", 15), "speed_up_task",
        {{"item_id", Text("a")},
         {"item_category_id", Text("b")},
         {"remaining_time", int32_t{12}},
         {"task_type", Text("d")},
         {"currency_type", Text("e")},
         {"currency_amount", int32_t{15}}});
    add(std::make_unique<SpendVirtualCurrency>("a", 11, "c"), "spend_virtual_currency",
        {{"virtual_currency_name", Text("a")}, {"value", int32_t{11}}, {"item_name", Text("c")}});
    add(std::make_unique<UnlockKeylock>("a", "b"), "unlock_keylock",
        {{"name", Text("a")}, {"level_name", Text("b")}});
    add(std::make_unique<UnlockQuest>(10, 11), "unlock_quest",
        {{"story_id", int32_t{10}}, {"quest_id", int32_t{11}}});
    add(std::make_unique<UnlockRecipe>("a", "b"), "unlock_recipe",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}});
    add(std::make_unique<UnlockStory>(10), "unlock_story", {{"story_id", int32_t{10}}});
    add(std::make_unique<UseItem>("a", "b"), "use_item",
        {{"item_id", Text("a")}, {"item_category_id", Text("b")}});
    return cases;
}

TEST(AnalyticsEventsTest, EveryEventHasItsNameAndItsFieldsInOrderWithTheirTypes) {
    const std::vector<EventCase> cases = AllEvents();
    for (const EventCase& c : cases) {
        // The checks below fail at the same source line for every event, so the trace names the
        // one at fault. They are EXPECTs, so one wrong event does not hide those after it.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.event->GetEventKey(), c.key);
        EXPECT_EQ(c.event->GetTrackingFields(), c.fields);
    }
    // The loop above cannot notice two events sharing a name if both entries expect it. Starting j
    // at i + 1 compares each pair once and never a case with itself: three cases give (0,1), (0,2)
    // and (1,2).
    for (size_t i = 0; i < cases.size(); ++i) {
        for (size_t j = i + 1; j < cases.size(); ++j)
            EXPECT_NE(cases[i].key, cases[j].key);
    }
}

class AnalyticsEventsTrackTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        // The test hands the service the address of a local tracker, which is destroyed before
        // TearDown runs. Resetting here keeps that registration from reaching a later test, which
        // may rely on starting uninitialised.
        AnalyticsService::ResetForTests();
        EngineTest::TearDown();
    }
};

// Track hands one event with the given values to the service; before the
// service is initialised the event is lost with an error.
TEST_F(AnalyticsEventsTrackTest, TrackSendsTheGivenValuesOnceTheServiceIsInitialised) {
    // Declared in the test body so that it outlives every Track call made after Initialize.
    testing::RecordingTracker tracker;
    // Has to exist before the first Track call, whose error it is meant to catch.
    platform::LogCapture log;
    EXPECT_FALSE(CraftItem::Track("Bat", "Weapons", "menu", 30, 2));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Service not initialized"));

    AnalyticsService::Initialize(&tracker);
    // Same arguments as the rejected call, so initialisation alone accounts for the different
    // result.
    EXPECT_TRUE(CraftItem::Track("Bat", "Weapons", "menu", 30, 2));
    EXPECT_TRUE(RateUsView::Track());
    // Two keys from three Track calls: the early event was dropped, not queued and sent later.
    // This is an ASSERT because the checks below index the recorded fields and must not run if the
    // events did not arrive.
    ASSERT_EQ(tracker.keys, (std::vector<std::string>{"craft_item", "rate_us_view"}));
    EXPECT_EQ(tracker.fields[0], (AnalyticsFields{{"item_id", Text("Bat")},
                                                  {"item_category_id", Text("Weapons")},
                                                  {"crafted_from", Text("menu")},
                                                  {"time_to_finish", int32_t{30}},
                                                  {"quantity", int32_t{2}}}));
    EXPECT_TRUE(tracker.fields[1].empty());
}

}  // namespace
}  // namespace game
