// The analytics events the game sends, one small class each: the values
// of one occurrence, the event's name and its fields in the fixed order the
// publisher's analysis reads them. Flags are whole numbers carrying 1 or 0.
// Each Track builds one event and hands it to AnalyticsService::TrackEvent,
// false when the service could not take it.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

// "ad_impression": an ad was shown, with its network's revenue report (nothing sends it yet).
class AdImpression : public IAnalyticsEvent {
public:
    // The name is a class constant so it can be read as AdImpression::EVENT_KEY without building
    // an event, and GetEventKey returns the same text. Other classes declare an EVENT_KEY too;
    // class scope keeps them apart, so the qualifier decides which event is meant.
    static constexpr const char* EVENT_KEY = "ad_impression";
    // These constants are field names, not values. They stand in the same order as the constructor
    // parameters and the private members, which makes it easy to check that a value goes out under
    // its own name. Keep the three lists in step when adding or moving a field.
    static constexpr const char* AD_NAME = "ad_name";
    static constexpr const char* AD_PLATFORM = "ad_platform";
    static constexpr const char* AD_SOURCE = "ad_source";
    static constexpr const char* AD_UNIT_NAME = "ad_unit_name";
    static constexpr const char* AD_FORMAT = "ad_format";
    static constexpr const char* VALUE = "value";
    static constexpr const char* CURRENCY = "currency";

    // Five texts in a row share one type, so the compiler accepts them in any order and only the
    // position tells a platform from a source. The number after them breaks the run: value and
    // currency cannot be exchanged without a compile error. Text that is not known has to be an
    // empty string, never a null pointer, because building a std::string from null is undefined
    // behaviour.
    AdImpression(std::string adName, std::string adPlatform, std::string adSource,
                 std::string adUnitName, std::string adFormat, double value, std::string currency);
    // Overrides the interface so that code holding just an IAnalyticsEvent still gets this event's
    // name. The literal is converted to a new std::string on each call, so the caller owns the
    // result and it outlives the event.
    std::string GetEventKey() const override { return EVENT_KEY; }
    // Const, so reading the fields leaves the event as it was built. A new field needs a name
    // constant, a member, a constructor parameter, the same parameter on Track, and an entry in
    // the list this method returns.
    AnalyticsFields GetTrackingFields() const override;
    // Static and with the constructor's exact parameter list, so a caller reports in one call and
    // never holds the event. The bool is the one sign of failure a caller gets, and nothing in the
    // declaration forces the caller to look at it.
    static bool Track(std::string adName, std::string adPlatform, std::string adSource,
                      std::string adUnitName, std::string adFormat, double value,
                      std::string currency);

private:
    // The members are own std::string objects rather than pointers or views, so the event does not
    // depend on the caller's text staying alive after construction.
    std::string _adName;
    std::string _adPlatform;
    std::string _adSource;
    std::string _adUnitName;
    std::string _adFormat;
    // The one floating-point value among these events; the others carry whole numbers or text. Ad
    // revenue per impression can be a fraction of a currency unit, which an int32_t would cut to
    // 0.
    double _value = 0.0;
    // Gives _value its unit. The amount alone cannot be compared or summed across currencies, so
    // the two have to be set together.
    std::string _currency;
};

// "break_item": a tool or weapon of the player broke from wear.
class BreakItem : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "break_item";
    // The same two field names are declared again in each class about an item. They are
    // independent constants: changing the text here renames the field for this event alone, and
    // the others keep "item_id".
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    // Item first, category second, both plain text. This order is the same in the other item
    // events, so a swapped pair compiles and shows up only as wrong data.
    BreakItem(std::string itemId, std::string itemCategoryId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};

// "build_base_item": a city building or wall was ordered, with the seconds it will take.
class BuildBaseItem : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "build_base_item";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    // Planned duration, known when the order is given. The time actually used belongs to a
    // different field, FinishTask's "time_spent".
    static constexpr const char* TIME_TO_FINISH = "time_to_finish";

    // The duration is a whole number of seconds, so an hour and a half is passed as 5400. A
    // floating-point argument would be converted implicitly and lose its fraction.
    BuildBaseItem(std::string itemId, std::string itemCategoryId, int32_t timeToFinish);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t timeToFinish);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    // The initializer covers a constructor that does not set the member; without it the int would
    // hold an indeterminate value. An int32_t of seconds reaches 2147483647, about 68 years.
    int32_t _timeToFinish = 0;
};

// "collect_quest": a quest's reward was claimed.
class CollectQuest : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "collect_quest";
    static constexpr const char* STORY_ID = "story_id";
    static constexpr const char* QUEST_ID = "quest_id";

    // The story comes before the quest in each quest event. Both are int32_t, so Track(3, 7) means
    // quest 7 of story 3, while Track(7, 3) compiles just as well and names another quest.
    CollectQuest(int32_t storyId, int32_t questId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    // Carries the same pair of ids as UnlockQuest and CompleteQuest, which lets discovery,
    // completion and claim of one quest be matched by story_id and quest_id together.
    static bool Track(int32_t storyId, int32_t questId);

private:
    int32_t _storyId = 0;
    int32_t _questId = 0;
};

// "collect_story": a story's reward was claimed.
class CollectStory : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "collect_story";
    static constexpr const char* STORY_ID = "story_id";

    // Explicit because a single-argument constructor would otherwise let a bare int32_t turn into
    // a CollectStory wherever an event of this type is expected.
    explicit CollectStory(int32_t storyId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t storyId);

private:
    int32_t _storyId = 0;
};

// "complete_keylock": a key lock was repaired.
class CompleteKeylock : public IAnalyticsEvent {
public:
    // Apart from this name, the class has the same shape as UnlockKeylock: equal field names and
    // equal parameter types. The event name is what separates a repair from an opening, so
    // choosing the class is choosing the meaning.
    static constexpr const char* EVENT_KEY = "complete_keylock";
    static constexpr const char* NAME = "name";
    static constexpr const char* LEVEL_NAME = "level_name";

    // The object's name comes first and the level second, the order InteractShortcut and
    // UnlockKeylock also use.
    CompleteKeylock(std::string name, std::string levelName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string name, std::string levelName);

private:
    std::string _name;
    std::string _levelName;
};

// "complete_quest": a quest was completed, with the seconds since it was discovered.
class CompleteQuest : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "complete_quest";
    static constexpr const char* STORY_ID = "story_id";
    static constexpr const char* QUEST_ID = "quest_id";
    // Elapsed time, not a clock time. UnlockQuest marks the start of the span, but the seconds
    // travel with this event, so the analysis need not pair the two events to learn the duration.
    static constexpr const char* SECONDS = "seconds";

    // Three numbers of one type: Track(3, 7, 120) reports quest 7 of story 3 finished after 120
    // seconds. Nothing in the types catches a different order.
    CompleteQuest(int32_t storyId, int32_t questId, int32_t seconds);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t storyId, int32_t questId, int32_t seconds);

private:
    int32_t _storyId = 0;
    int32_t _questId = 0;
    int32_t _seconds = 0;
};

// "complete_story": a story was completed, with the seconds since it was unlocked.
class CompleteStory : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "complete_story";
    static constexpr const char* STORY_ID = "story_id";
    static constexpr const char* SECONDS = "seconds";

    // With no quest id, the second number is already the duration. Track(3, 7) here says story 3
    // took 7 seconds, whereas the same arguments to CollectQuest name quest 7.
    CompleteStory(int32_t storyId, int32_t seconds);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t storyId, int32_t seconds);

private:
    int32_t _storyId = 0;
    int32_t _seconds = 0;
};

// "craft_item": a crafting, melting or research task was started.
class CraftItem : public IAnalyticsEvent {
public:
    // Crafting, melting and research share this one event, and there is no task type field as in
    // FinishTask. What tells them apart has to come from the item, its category or crafted_from.
    static constexpr const char* EVENT_KEY = "craft_item";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* CRAFTED_FROM = "crafted_from";
    static constexpr const char* TIME_TO_FINISH = "time_to_finish";
    static constexpr const char* QUANTITY = "quantity";

    // Three texts, then two numbers, with the time before the amount. For five pieces and a time
    // of 120 the call ends in 120, 5; reversed, it would compile and report 120 pieces.
    CraftItem(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
              int32_t timeToFinish, int32_t quantity);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                      int32_t timeToFinish, int32_t quantity);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    std::string _craftedFrom;
    int32_t _timeToFinish = 0;
    int32_t _quantity = 0;
};

// "delete_base_item": a placed city item was removed.
class DeleteBaseItem : public IAnalyticsEvent {
public:
    // Concerns an item already placed in the city, like RepairBaseItem. BreakItem has the same
    // fields but reports something the player carries, so the two are not interchangeable.
    static constexpr const char* EVENT_KEY = "delete_base_item";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    DeleteBaseItem(std::string itemId, std::string itemCategoryId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};

// "die_player": the player's survivor died, with what killed it.
class DiePlayer : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "die_player";
    static constexpr const char* KILLED_BY = "killed_by";
    static constexpr const char* LEVEL_NAME = "level_name";

    // The cause comes first and the place second. LevelStart and LevelEnd put the level name
    // first, so arguments should not be copied across from them without reordering.
    DiePlayer(std::string killedBy, std::string levelName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string killedBy, std::string levelName);

private:
    std::string _killedBy;
    std::string _levelName;
};

// "earn_virtual_currency": hard coins were gained, with where from.
class EarnVirtualCurrency : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "earn_virtual_currency";
    // Says which currency the amount is in. SpendVirtualCurrency declares the same text, so both
    // sides of the balance can be grouped by currency as long as callers pass the same name to
    // both.
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* SOURCE_ID = "source_id";

    // The amount sits between two texts, so an exchange of amount and text is rejected by the
    // compiler, but an exchange of the currency name and the source is not.
    EarnVirtualCurrency(std::string virtualCurrencyName, int32_t value, std::string sourceId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string virtualCurrencyName, int32_t value, std::string sourceId);

private:
    std::string _virtualCurrencyName;
    // Whole coins, unlike AdImpression's "value", which is a double under the same field name. The
    // two events share that text but neither unit nor type.
    int32_t _value = 0;
    std::string _sourceId;
};

// "expel_survivor": a city survivor was sent away.
class ExpelSurvivor : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "expel_survivor";
    static constexpr const char* SURVIVOR_ID = "survivor_id";
    static constexpr const char* SURVIVOR_RARITY = "survivor_rarity";
    // Points are text here and in the other survivor events, although they sound numeric. The
    // caller decides on the format, and it should be the same across these events so that the
    // values can be compared.
    static constexpr const char* SURVIVOR_POINTS = "survivor_points";
    static constexpr const char* INVENTORY = "inventory";
    static constexpr const char* STATS = "stats";

    // All five parameters are text, so the compiler checks their count but not their order.
    // ReceiveSurvivor takes a similar list with a number in fourth place, which stops a call
    // written for one from compiling against the other.
    ExpelSurvivor(std::string survivorId, std::string survivorRarity, std::string survivorPoints,
                  std::string inventory, std::string stats);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string survivorId, std::string survivorRarity,
                      std::string survivorPoints, std::string inventory, std::string stats);

private:
    std::string _survivorId;
    std::string _survivorRarity;
    std::string _survivorPoints;
    std::string _inventory;
    std::string _stats;
};

// "finish_task": a timed task ended, completed or cancelled.
class FinishTask : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "finish_task";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    // Time that went by in the task, in contrast to "time_to_finish" in CraftItem and
    // BuildBaseItem, which is set at the start, and to "remaining_time" in SpeedUpTask.
    static constexpr const char* TIME_SPENT = "time_spent";
    static constexpr const char* TASK_TYPE = "task_type";
    // Spelled with one l, and this exact text is the field name. The flag separates the two ways a
    // task can end: 1 for cancelled, 0 for completed.
    static constexpr const char* CANCELED = "canceled";

    // The first four parameters have the same types as SpeedUpTask's, but the number in third
    // place means time spent here and time left there.
    FinishTask(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
               std::string taskType, int32_t canceled);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                      std::string taskType, int32_t canceled);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    int32_t _timeSpent = 0;
    std::string _taskType;
    // An int32_t rather than a bool. A bool argument converts by the language rules, true to 1 and
    // false to 0, while other integers pass through the type unchanged, so the caller has to keep
    // to those two values.
    int32_t _canceled = 0;
};

// "fps_health_check": the frame rate of a five-minute window, with the quality and battery settings
// it ran under.
class FpsHealthCheck : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "fps_health_check";
    static constexpr const char* WINDOW_ID = "window_id";
    // The mean is listed before the minimum and the maximum, here and in the parameters, not
    // between them as one might expect.
    static constexpr const char* FPS_MEAN = "fps_mean";
    static constexpr const char* FPS_MIN = "fps_min";
    static constexpr const char* FPS_MAX = "fps_max";
    static constexpr const char* QUALITY_SETTINGS = "quality_settings";
    static constexpr const char* BATTERY_MODE = "battery_mode";
    static constexpr const char* VSYNC = "vsync";

    // Three frame rates of the same type follow each other as mean, min, max. A window that
    // averaged 58 and ranged from 41 to 60 is passed as 58, 41, 60. For a correct window the first
    // number lies between the other two, a quick check when touching a caller.
    FpsHealthCheck(std::string windowId, int32_t fpsMean, int32_t fpsMin, int32_t fpsMax,
                   std::string qualitySettings, std::string batteryMode, int32_t vsync);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string windowId, int32_t fpsMean, int32_t fpsMin, int32_t fpsMax,
                      std::string qualitySettings, std::string batteryMode, int32_t vsync);

private:
    std::string _windowId;
    // Whole frames per second, so a computed average such as 58.7 becomes 58 if it is passed in
    // unrounded, since conversion to int32_t drops the fraction.
    int32_t _fpsMean = 0;
    int32_t _fpsMin = 0;
    int32_t _fpsMax = 0;
    std::string _qualitySettings;
    std::string _batteryMode;
    int32_t _vsync = 0;
};

// "ftue_completed": the city tutorial ended.
class FtueCompleted : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "ftue_completed";
    static constexpr const char* FTUE_SKIPPED_VIDEO = "ftue_skipped_video";
    static constexpr const char* FTUE_CHEST_FOUND = "ftue_chest_found";

    // Two flags of one type side by side: Track(1, 0) says the video was skipped and the chest not
    // found, and Track(0, 1) says the opposite on both counts.
    FtueCompleted(int32_t ftueSkippedVideo, int32_t ftueChestFound);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t ftueSkippedVideo, int32_t ftueChestFound);

private:
    int32_t _ftueSkippedVideo = 0;
    int32_t _ftueChestFound = 0;
};

// "ftue_landmark": one step of the first-time experience was reached.
class FtueLandmark : public IAnalyticsEvent {
public:
    // May be sent several times on the way through the tutorial, one step per event, whereas
    // FtueCompleted marks its end.
    static constexpr const char* EVENT_KEY = "ftue_landmark";
    static constexpr const char* FTUE_STEP = "ftue_step";
    static constexpr const char* FTUE_DESCRIPTION = "ftue_description";

    // The step number comes before its text. Since the two types differ, a call with them
    // exchanged does not compile.
    FtueLandmark(int32_t ftueStep, std::string ftueDescription);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t ftueStep, std::string ftueDescription);

private:
    int32_t _ftueStep = 0;
    std::string _ftueDescription;
};

// "get_skill": a skill tier was learned.
class GetSkill : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "get_skill";
    static constexpr const char* SKILL_NAME = "skill_name";
    static constexpr const char* SKILL_TREE = "skill_tree";
    static constexpr const char* SKILL_LEVEL = "skill_level";
    // Sent along with the tier so that progress can be read from one event, without knowing the
    // game's skill data.
    static constexpr const char* MAX_SKILL_LEVEL = "max_skill_level";
    static constexpr const char* COST = "cost";

    // Two texts and then three numbers: tier, highest tier, cost. A call ending in 2, 5, 300
    // reports tier 2 of 5 bought for 300. The tier should not exceed the maximum, but the types do
    // not enforce it.
    GetSkill(std::string skillName, std::string skillTree, int32_t skillLevel,
             int32_t maxSkillLevel, int32_t cost);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string skillName, std::string skillTree, int32_t skillLevel,
                      int32_t maxSkillLevel, int32_t cost);

private:
    std::string _skillName;
    std::string _skillTree;
    int32_t _skillLevel = 0;
    int32_t _maxSkillLevel = 0;
    int32_t _cost = 0;
};

// "interact_shortcut": a shortcut gate was used.
class InteractShortcut : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "interact_shortcut";
    static constexpr const char* NAME = "name";
    static constexpr const char* LEVEL_NAME = "level_name";
    // The third field is what sets this event apart from the key lock events, which carry just the
    // name and the level.
    static constexpr const char* UNLOCK = "unlock";

    InteractShortcut(std::string name, std::string levelName, int32_t unlock);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string name, std::string levelName, int32_t unlock);

private:
    std::string _name;
    std::string _levelName;
    int32_t _unlock = 0;
};

// "learn_recipe": a recipe was learned from an item.
class LearnRecipe : public IAnalyticsEvent {
public:
    // Same fields as UnlockRecipe but a different cause: here an item taught the recipe, there a
    // level-up did. Sending the wrong one compiles and credits the recipe to the wrong source.
    static constexpr const char* EVENT_KEY = "learn_recipe";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    LearnRecipe(std::string itemId, std::string itemCategoryId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};

// "level_end": the player left a level, with the seconds spent since it started.
class LevelEnd : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "level_end";
    static constexpr const char* LEVEL_NAME = "level_name";
    static constexpr const char* SECONDS = "seconds";

    // The seconds belong to the level named in the same event, the one being left, so a caller
    // that has already switched to the next level must still pass the old name.
    LevelEnd(std::string levelName, int32_t seconds);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string levelName, int32_t seconds);

private:
    std::string _levelName;
    int32_t _seconds = 0;
};

// "level_start": the player arrived in a level, with the level of the last start.
class LevelStart : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "level_start";
    static constexpr const char* LEVEL_NAME = "level_name";
    static constexpr const char* LEVEL_FROM = "level_from";
    static constexpr const char* TRAVEL_POINTS = "travel_points";

    // The level arrived in comes first and the earlier one second. Going from A to B is passed as
    // "B", "A"; the reverse order would report the trip backwards without a compile error.
    LevelStart(std::string levelName, std::string levelFrom, int32_t travelPoints);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string levelName, std::string levelFrom, int32_t travelPoints);

private:
    std::string _levelName;
    std::string _levelFrom;
    // A plain number with no limit in the type beyond int32_t, so zero and negative values are
    // representable and any meaning they have is the caller's to keep.
    int32_t _travelPoints = 0;
};

// "level_unlock": a level became reachable.
class LevelUnlock : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "level_unlock";
    static constexpr const char* LEVEL_NAME = "level_name";

    // Explicit, so a std::string is not silently taken for a LevelUnlock event.
    explicit LevelUnlock(std::string levelName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string levelName);

private:
    std::string _levelName;
};

// "level_up": the player rose a level, with where the experience since the last one came from.
class LevelUp : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "level_up";
    static constexpr const char* OLDER_LEVEL = "older_level";
    static constexpr const char* NEW_LEVEL = "new_level";
    static constexpr const char* XP_DISTRIBUTION = "xp_distribution";

    // Old level before new, the opposite of LevelStart, which puts the new place first. A rise
    // from 4 to 5 is passed as 4, 5.
    LevelUp(int32_t olderLevel, int32_t newLevel, std::string xpDistribution);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t olderLevel, int32_t newLevel, std::string xpDistribution);

private:
    int32_t _olderLevel = 0;
    int32_t _newLevel = 0;
    // The whole breakdown travels as one text field rather than one field per source, so a new
    // source of experience needs no change to this class. Its format is settled by whoever builds
    // the string.
    std::string _xpDistribution;
};

// "manage_survivor": a city survivor was put to work or taken off it.
class ManageSurvivor : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "manage_survivor";
    static constexpr const char* SURVIVOR_ID = "survivor_id";
    static constexpr const char* SURVIVOR_RARITY = "survivor_rarity";
    static constexpr const char* SURVIVOR_POINTS = "survivor_points";
    // Before and after are both sent so the effect of the assignment can be read from one event:
    // 120 followed by 135 is a gain of 15. These are the player's points, not the survivor's,
    // which have their own field above.
    static constexpr const char* PREV_PLAYER_SURV_POINTS = "prev_player_surv_points";
    static constexpr const char* NEW_PLAYER_SURV_POINTS = "new_player_surv_points";
    static constexpr const char* ENABLED = "enabled";

    // Five texts and then the flag. The two player values stand next to each other, and exchanging
    // them turns a gain into a loss without a compile error.
    ManageSurvivor(std::string survivorId, std::string survivorRarity, std::string survivorPoints,
                   std::string prevPlayerSurvPoints, std::string newPlayerSurvPoints,
                   int32_t enabled);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string survivorId, std::string survivorRarity,
                      std::string survivorPoints, std::string prevPlayerSurvPoints,
                      std::string newPlayerSurvPoints, int32_t enabled);

private:
    std::string _survivorId;
    std::string _survivorRarity;
    std::string _survivorPoints;
    std::string _prevPlayerSurvPoints;
    std::string _newPlayerSurvPoints;
    // 1 when the survivor was put to work, 0 when taken off. One event class serves both
    // directions, so a forgotten or inverted flag reverses its meaning.
    int32_t _enabled = 0;
};

// "open_chest": a chest was opened for the first time.
class OpenChest : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "open_chest";
    static constexpr const char* SOURCE = "source";
    static constexpr const char* LEVEL_NAME = "level_name";

    // What was opened comes first, then the level it is in.
    OpenChest(std::string source, std::string levelName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string source, std::string levelName);

private:
    std::string _source;
    std::string _levelName;
};

// "options_event": an option was changed in the options window.
class OptionsEvent : public IAnalyticsEvent {
public:
    // The option is data, not part of the event name, so a new setting in the window can be
    // reported through this class without adding another one.
    static constexpr const char* EVENT_KEY = "options_event";
    static constexpr const char* OPTION = "option";
    static constexpr const char* ACTION = "action";

    // Which option comes first, then what was done with it. Both are free text, so callers must
    // use one fixed spelling per option for the values to group together.
    OptionsEvent(std::string option, std::string action);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string option, std::string action);

private:
    std::string _option;
    std::string _action;
};

// "push_notif_enter": the game was opened from a local notification.
class PushNotifEnter : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "push_notif_enter";
    static constexpr const char* PUSH_NOTIF_ID = "push_notif_id";

    // Takes text, unlike PushNotifPopup below, whose single value is a number. Explicit, so an id
    // string does not become an event by conversion.
    explicit PushNotifEnter(std::string pushNotifId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string pushNotifId);

private:
    std::string _pushNotifId;
};

// "push_notif_popup": the player answered the question about notifications.
class PushNotifPopup : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "push_notif_popup";
    // Close to RateUsClose's "selected_option" but with the words the other way round. Each class
    // must keep its own spelling, since the text is the field name.
    static constexpr const char* OPTION_SELECTED = "option_selected";

    explicit PushNotifPopup(int32_t optionSelected);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t optionSelected);

private:
    int32_t _optionSelected = 0;
};

// "rate_us_close": the rate-us window was closed, rating or not.
class RateUsClose : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "rate_us_close";
    static constexpr const char* SELECTED_OPTION = "selected_option";

    // An integer, so a bool or another number converts to it unnoticed at the call. Explicit
    // blocks the further step from number to event.
    explicit RateUsClose(int32_t selectedOption);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t selectedOption);

private:
    int32_t _selectedOption = 0;
};

// "rate_us_view": the rate-us window was shown.
class RateUsView : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "rate_us_view";

    // The class has no values and declares no constructor, so the compiler supplies the default
    // one and every RateUsView is alike. The name is the whole message.
    std::string GetEventKey() const override { return EVENT_KEY; }
    // Still declared although the class holds no data, so that it answers the same two questions
    // as the other events and can be handled through the interface without a special case.
    AnalyticsFields GetTrackingFields() const override;
    static bool Track();
};

// "receive_survivor": a survivor who came to the city was hired or turned away.
class ReceiveSurvivor : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "receive_survivor";
    static constexpr const char* SURVIVOR_ID = "survivor_id";
    static constexpr const char* SURVIVOR_RARITY = "survivor_rarity";
    static constexpr const char* SURVIVOR_POINTS = "survivor_points";
    static constexpr const char* SURVIVOR_HIRED = "survivor_hired";
    static constexpr const char* INVENTORY = "inventory";
    static constexpr const char* STATS = "stats";

    // The hired flag stands between the points and the inventory, not at the end as in
    // ManageSurvivor. Being the one number among texts, it cannot be misplaced without a compile
    // error.
    ReceiveSurvivor(std::string survivorId, std::string survivorRarity, std::string survivorPoints,
                    int32_t survivorHired, std::string inventory, std::string stats);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string survivorId, std::string survivorRarity,
                      std::string survivorPoints, int32_t survivorHired, std::string inventory,
                      std::string stats);

private:
    std::string _survivorId;
    std::string _survivorRarity;
    std::string _survivorPoints;
    // Decides what the event means: 1 for hired, 0 for turned away. The remaining fields describe
    // the survivor in both cases.
    int32_t _survivorHired = 0;
    std::string _inventory;
    std::string _stats;
};

// "repair_base_item": a placed city item was repaired.
class RepairBaseItem : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "repair_base_item";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* REPAIR_ALL = "repair_all";

    // The flag tells a repair started for everything at once, 1, from one started for this item
    // alone, 0. The event still names a single item in both cases.
    RepairBaseItem(std::string itemId, std::string itemCategoryId, int32_t repairAll);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t repairAll);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    int32_t _repairAll = 0;
};

// "reset_skill_tree": a skill tab was reset.
class ResetSkillTree : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "reset_skill_tree";
    static constexpr const char* SKILL_TREE = "skill_tree";
    // Same field name as in GetSkill, but there it is the price of learning a tier and here the
    // price of the reset. The event name has to be taken into account before adding them up.
    static constexpr const char* COST = "cost";

    ResetSkillTree(std::string skillTree, int32_t cost);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string skillTree, int32_t cost);

private:
    std::string _skillTree;
    int32_t _cost = 0;
};

// "speed_up_task": a task's remaining time was bought.
class SpeedUpTask : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "speed_up_task";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* REMAINING_TIME = "remaining_time";
    static constexpr const char* TASK_TYPE = "task_type";
    static constexpr const char* CURRENCY_TYPE = "currency_type";
    static constexpr const char* CURRENCY_AMOUNT = "currency_amount";

    // The last two parameters belong together: the amount has no meaning without the currency type
    // before it. The two numbers are kept apart by texts, so the remaining time and the price
    // cannot slide into each other's place.
    SpeedUpTask(std::string itemId, std::string itemCategoryId, int32_t remainingTime,
                std::string taskType, std::string currencyType, int32_t currencyAmount);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t remainingTime,
                      std::string taskType, std::string currencyType, int32_t currencyAmount);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    // Time still open when the purchase was made, that is, what the player paid to skip.
    int32_t _remainingTime = 0;
    std::string _taskType;
    std::string _currencyType;
    int32_t _currencyAmount = 0;
};

// "spend_virtual_currency": hard coins were spent, with what on.
class SpendVirtualCurrency : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "spend_virtual_currency";
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* ITEM_NAME = "item_name";

    // Mirrors EarnVirtualCurrency with the same types in the same places; just the last text
    // differs in meaning, what was bought instead of where the coins came from. Whether coins came
    // in or went out is told by the event name.
    SpendVirtualCurrency(std::string virtualCurrencyName, int32_t value, std::string itemName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string virtualCurrencyName, int32_t value, std::string itemName);

private:
    std::string _virtualCurrencyName;
    int32_t _value = 0;
    std::string _itemName;
};

// "unlock_keylock": a key lock was opened.
class UnlockKeylock : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "unlock_keylock";
    static constexpr const char* NAME = "name";
    static constexpr const char* LEVEL_NAME = "level_name";

    // Same arguments as CompleteKeylock. Using the same lock name and level name in both lets the
    // opening and the repair of one lock be matched.
    UnlockKeylock(std::string name, std::string levelName);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string name, std::string levelName);

private:
    std::string _name;
    std::string _levelName;
};

// "unlock_quest": a quest was discovered.
class UnlockQuest : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "unlock_quest";
    static constexpr const char* STORY_ID = "story_id";
    static constexpr const char* QUEST_ID = "quest_id";

    // Parameter order matches CollectQuest, and CompleteQuest begins with the same two, so the ids
    // can be passed on unchanged from one to the next.
    UnlockQuest(int32_t storyId, int32_t questId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t storyId, int32_t questId);

private:
    int32_t _storyId = 0;
    int32_t _questId = 0;
};

// "unlock_recipe": a level-up unlocked a recipe.
class UnlockRecipe : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "unlock_recipe";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    // One item and category per event, so a level-up that unlocks three recipes takes three Track
    // calls to report them all.
    UnlockRecipe(std::string itemId, std::string itemCategoryId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};

// "unlock_story": a story was unlocked.
class UnlockStory : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "unlock_story";
    static constexpr const char* STORY_ID = "story_id";

    // Explicit for the same reason as CollectStory, which also takes a single number. The two
    // differ by event name alone: one marks the start of a story, the other its claimed reward.
    explicit UnlockStory(int32_t storyId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(int32_t storyId);

private:
    int32_t _storyId = 0;
};

// "use_item": a healing item was used.
class UseItem : public IAnalyticsEvent {
public:
    static constexpr const char* EVENT_KEY = "use_item";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    // There is no quantity field as in CraftItem, so one event stands for one use and the count
    // has to come from the number of events.
    UseItem(std::string itemId, std::string itemCategoryId);
    std::string GetEventKey() const override { return EVENT_KEY; }
    AnalyticsFields GetTrackingFields() const override;
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};
}  // namespace game
