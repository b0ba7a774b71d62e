/*
 * Defines the events the game reports and sends them through AnalyticsService. An event is a small
 * value object: its constructor moves the arguments into members, GetTrackingFields pairs those
 * members with parameter keys, and the static Track builds a temporary, passes it to the service
 * and returns the service's answer. RateUsView is the exception, having no parameters to store.
 * Values are forwarded as given, with no range, emptiness or consistency check, so callers are
 * responsible for them. A new parameter has to be added to the constructor, the field list and
 * Track together, in the same position.
 */
#include "services/analytics/AnalyticsEvents.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

// Members are initialised in the order the class declares them, whatever the order written here.
// That does no harm, since each one reads only its own parameter.
AdImpression::AdImpression(std::string adName, std::string adPlatform, std::string adSource,
                           std::string adUnitName, std::string adFormat, double value,
                           std::string currency)
    : _adName(std::move(adName)),
      _adPlatform(std::move(adPlatform)),
      _adSource(std::move(adSource)),
      _adUnitName(std::move(adUnitName)),
      _adFormat(std::move(adFormat)),
      _value(value),
      _currency(std::move(currency)) {}

// The members are read and not moved from, so the fields can be asked for more than once on the
// same event.
AnalyticsFields AdImpression::GetTrackingFields() const {
    // VALUE carries a double here, while EarnVirtualCurrency and SpendVirtualCurrency put a whole
    // number under their VALUE.
    return {{AD_NAME, _adName},          {AD_PLATFORM, _adPlatform}, {AD_SOURCE, _adSource},
            {AD_UNIT_NAME, _adUnitName}, {AD_FORMAT, _adFormat},     {VALUE, _value},
            {CURRENCY, _currency}};
}

bool AdImpression::Track(std::string adName, std::string adPlatform, std::string adSource,
                         std::string adUnitName, std::string adFormat, double value,
                         std::string currency) {
    // The event is a temporary that lives until TrackEvent returns. Code that receives it by
    // reference must take what it needs during the call and not keep the reference.
    return AnalyticsService::TrackEvent(
        AdImpression(std::move(adName), std::move(adPlatform), std::move(adSource),
                     std::move(adUnitName), std::move(adFormat), value, std::move(currency)));
}

// Both arguments are strings, so the compiler accepts them in either order; the item comes first
// and its category second. The other item events follow the same order.
BreakItem::BreakItem(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields BreakItem::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool BreakItem::Track(std::string itemId, std::string itemCategoryId) {
    // The parameters are moved from here and must not be read after this expression. A caller that
    // passes an lvalue keeps its own string, because the parameter is a copy.
    return AnalyticsService::TrackEvent(BreakItem(std::move(itemId), std::move(itemCategoryId)));
}

// The time is stored as the number given, with no conversion, so zero and negative values are sent
// too.
BuildBaseItem::BuildBaseItem(std::string itemId, std::string itemCategoryId, int32_t timeToFinish)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _timeToFinish(timeToFinish) {}

AnalyticsFields BuildBaseItem::GetTrackingFields() const {
    return {
        {ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}, {TIME_TO_FINISH, _timeToFinish}};
}

bool BuildBaseItem::Track(std::string itemId, std::string itemCategoryId, int32_t timeToFinish) {
    return AnalyticsService::TrackEvent(
        BuildBaseItem(std::move(itemId), std::move(itemCategoryId), timeToFinish));
}

// Two integers side by side are easy to swap unnoticed: the story comes first, so quest 3 of story
// 1 is CollectQuest(1, 3).
CollectQuest::CollectQuest(int32_t storyId, int32_t questId)
    : _storyId(storyId), _questId(questId) {}

AnalyticsFields CollectQuest::GetTrackingFields() const {
    return {{STORY_ID, _storyId}, {QUEST_ID, _questId}};
}

bool CollectQuest::Track(int32_t storyId, int32_t questId) {
    return AnalyticsService::TrackEvent(CollectQuest(storyId, questId));
}

CollectStory::CollectStory(int32_t storyId) : _storyId(storyId) {}

AnalyticsFields CollectStory::GetTrackingFields() const {
    // Both pairs of braces are needed: the inner one makes the field, the outer one the list that
    // holds it.
    return {{STORY_ID, _storyId}};
}

bool CollectStory::Track(int32_t storyId) {
    return AnalyticsService::TrackEvent(CollectStory(storyId));
}

// Carries the same two fields as UnlockKeylock, so the type of the event is what tells the two
// apart.
CompleteKeylock::CompleteKeylock(std::string name, std::string levelName)
    : _name(std::move(name)), _levelName(std::move(levelName)) {}

AnalyticsFields CompleteKeylock::GetTrackingFields() const {
    return {{NAME, _name}, {LEVEL_NAME, _levelName}};
}

bool CompleteKeylock::Track(std::string name, std::string levelName) {
    return AnalyticsService::TrackEvent(CompleteKeylock(std::move(name), std::move(levelName)));
}

// All three arguments are plain integers, in the order story, quest, seconds: CompleteQuest(2, 5,
// 90) reports quest 5 of story 2 with 90 seconds.
CompleteQuest::CompleteQuest(int32_t storyId, int32_t questId, int32_t seconds)
    : _storyId(storyId), _questId(questId), _seconds(seconds) {}

AnalyticsFields CompleteQuest::GetTrackingFields() const {
    return {{STORY_ID, _storyId}, {QUEST_ID, _questId}, {SECONDS, _seconds}};
}

// The elapsed time is not measured here; the caller works it out and passes whole seconds.
bool CompleteQuest::Track(int32_t storyId, int32_t questId, int32_t seconds) {
    return AnalyticsService::TrackEvent(CompleteQuest(storyId, questId, seconds));
}

// The seconds are the second argument here but the third in CompleteQuest, so a call copied from
// one to the other needs its arguments checked.
CompleteStory::CompleteStory(int32_t storyId, int32_t seconds)
    : _storyId(storyId), _seconds(seconds) {}

AnalyticsFields CompleteStory::GetTrackingFields() const {
    return {{STORY_ID, _storyId}, {SECONDS, _seconds}};
}

bool CompleteStory::Track(int32_t storyId, int32_t seconds) {
    return AnalyticsService::TrackEvent(CompleteStory(storyId, seconds));
}

// The time comes before the quantity, and both are integers: five pieces with a time of 30 end in
// (..., 30, 5).
CraftItem::CraftItem(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                     int32_t timeToFinish, int32_t quantity)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _craftedFrom(std::move(craftedFrom)),
      _timeToFinish(timeToFinish),
      _quantity(quantity) {}

AnalyticsFields CraftItem::GetTrackingFields() const {
    // One list mixes strings and integers. A number stays a number as long as its member is an
    // int32_t; turning the member into a string would change the type that is sent.
    return {{ITEM_ID, _itemId},
            {ITEM_CATEGORY_ID, _itemCategoryId},
            {CRAFTED_FROM, _craftedFrom},
            {TIME_TO_FINISH, _timeToFinish},
            {QUANTITY, _quantity}};
}

bool CraftItem::Track(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                      int32_t timeToFinish, int32_t quantity) {
    return AnalyticsService::TrackEvent(CraftItem(std::move(itemId), std::move(itemCategoryId),
                                                  std::move(craftedFrom), timeToFinish, quantity));
}

// Has the same shape as BreakItem but is a separate event, so merging the two types would lose the
// difference between them.
DeleteBaseItem::DeleteBaseItem(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields DeleteBaseItem::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool DeleteBaseItem::Track(std::string itemId, std::string itemCategoryId) {
    return AnalyticsService::TrackEvent(
        DeleteBaseItem(std::move(itemId), std::move(itemCategoryId)));
}

// The cause comes first and the level last; both are free text, and an empty string is passed on
// like any other.
DiePlayer::DiePlayer(std::string killedBy, std::string levelName)
    : _killedBy(std::move(killedBy)), _levelName(std::move(levelName)) {}

AnalyticsFields DiePlayer::GetTrackingFields() const {
    return {{KILLED_BY, _killedBy}, {LEVEL_NAME, _levelName}};
}

bool DiePlayer::Track(std::string killedBy, std::string levelName) {
    return AnalyticsService::TrackEvent(DiePlayer(std::move(killedBy), std::move(levelName)));
}

// The amount is an int32_t, so the highest that can be reported is 2147483647. A wider total has
// to be brought into that range before the call.
EarnVirtualCurrency::EarnVirtualCurrency(std::string virtualCurrencyName, int32_t value,
                                         std::string sourceId)
    : _virtualCurrencyName(std::move(virtualCurrencyName)),
      _value(value),
      _sourceId(std::move(sourceId)) {}

AnalyticsFields EarnVirtualCurrency::GetTrackingFields() const {
    // Describes the origin of the currency under SOURCE_ID, where SpendVirtualCurrency names what
    // was bought under ITEM_NAME.
    return {{VIRTUAL_CURRENCY_NAME, _virtualCurrencyName}, {VALUE, _value}, {SOURCE_ID, _sourceId}};
}

bool EarnVirtualCurrency::Track(std::string virtualCurrencyName, int32_t value,
                                std::string sourceId) {
    return AnalyticsService::TrackEvent(
        EarnVirtualCurrency(std::move(virtualCurrencyName), value, std::move(sourceId)));
}

// The points are text and not a number, and the inventory and stats arrive as finished strings, so
// any formatting is done before the event is built.
ExpelSurvivor::ExpelSurvivor(std::string survivorId, std::string survivorRarity,
                             std::string survivorPoints, std::string inventory, std::string stats)
    : _survivorId(std::move(survivorId)),
      _survivorRarity(std::move(survivorRarity)),
      _survivorPoints(std::move(survivorPoints)),
      _inventory(std::move(inventory)),
      _stats(std::move(stats)) {}

AnalyticsFields ExpelSurvivor::GetTrackingFields() const {
    return {{SURVIVOR_ID, _survivorId},
            {SURVIVOR_RARITY, _survivorRarity},
            {SURVIVOR_POINTS, _survivorPoints},
            {INVENTORY, _inventory},
            {STATS, _stats}};
}

// With five strings in a row, only the position decides which key a value ends up under.
bool ExpelSurvivor::Track(std::string survivorId, std::string survivorRarity,
                          std::string survivorPoints, std::string inventory, std::string stats) {
    return AnalyticsService::TrackEvent(
        ExpelSurvivor(std::move(survivorId), std::move(survivorRarity), std::move(survivorPoints),
                      std::move(inventory), std::move(stats)));
}

// canceled is an integer and not a bool, and nothing limits it to 0 and 1, so a caller's other
// number would be sent unchanged.
FinishTask::FinishTask(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                       std::string taskType, int32_t canceled)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _timeSpent(timeSpent),
      _taskType(std::move(taskType)),
      _canceled(canceled) {}

// Reports the time already spent, where SpeedUpTask reports the time still remaining; the two
// numbers are not interchangeable.
AnalyticsFields FinishTask::GetTrackingFields() const {
    return {{ITEM_ID, _itemId},
            {ITEM_CATEGORY_ID, _itemCategoryId},
            {TIME_SPENT, _timeSpent},
            {TASK_TYPE, _taskType},
            {CANCELED, _canceled}};
}

bool FinishTask::Track(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                       std::string taskType, int32_t canceled) {
    return AnalyticsService::TrackEvent(FinishTask(std::move(itemId), std::move(itemCategoryId),
                                                   timeSpent, std::move(taskType), canceled));
}

// The three rates are given as mean, minimum, maximum. A window that averaged 55, dipped to 40 and
// peaked at 60 is (..., 55, 40, 60, ...).
FpsHealthCheck::FpsHealthCheck(std::string windowId, int32_t fpsMean, int32_t fpsMin,
                               int32_t fpsMax, std::string qualitySettings, std::string batteryMode,
                               int32_t vsync)
    : _windowId(std::move(windowId)),
      _fpsMean(fpsMean),
      _fpsMin(fpsMin),
      _fpsMax(fpsMax),
      _qualitySettings(std::move(qualitySettings)),
      _batteryMode(std::move(batteryMode)),
      _vsync(vsync) {}

// Nothing checks that the minimum lies below the mean or the mean below the maximum, so arguments
// in the wrong order go out as plausible figures.
AnalyticsFields FpsHealthCheck::GetTrackingFields() const {
    return {{WINDOW_ID, _windowId},
            {FPS_MEAN, _fpsMean},
            {FPS_MIN, _fpsMin},
            {FPS_MAX, _fpsMax},
            {QUALITY_SETTINGS, _qualitySettings},
            {BATTERY_MODE, _batteryMode},
            {VSYNC, _vsync}};
}

bool FpsHealthCheck::Track(std::string windowId, int32_t fpsMean, int32_t fpsMin, int32_t fpsMax,
                           std::string qualitySettings, std::string batteryMode, int32_t vsync) {
    // vsync stays an integer after two moved strings; the strings are moved to spare a copy, while
    // copying an integer costs nothing extra.
    return AnalyticsService::TrackEvent(FpsHealthCheck(std::move(windowId), fpsMean, fpsMin, fpsMax,
                                                       std::move(qualitySettings),
                                                       std::move(batteryMode), vsync));
}

// Both values are integers and neither is checked, so the order, skipped video and then chest
// found, rests with the caller.
FtueCompleted::FtueCompleted(int32_t ftueSkippedVideo, int32_t ftueChestFound)
    : _ftueSkippedVideo(ftueSkippedVideo), _ftueChestFound(ftueChestFound) {}

AnalyticsFields FtueCompleted::GetTrackingFields() const {
    return {{FTUE_SKIPPED_VIDEO, _ftueSkippedVideo}, {FTUE_CHEST_FOUND, _ftueChestFound}};
}

bool FtueCompleted::Track(int32_t ftueSkippedVideo, int32_t ftueChestFound) {
    return AnalyticsService::TrackEvent(FtueCompleted(ftueSkippedVideo, ftueChestFound));
}

// The number and its description travel together, but nothing ties one to the other here: a step
// paired with the wrong text is sent as it is.
FtueLandmark::FtueLandmark(int32_t ftueStep, std::string ftueDescription)
    : _ftueStep(ftueStep), _ftueDescription(std::move(ftueDescription)) {}

AnalyticsFields FtueLandmark::GetTrackingFields() const {
    return {{FTUE_STEP, _ftueStep}, {FTUE_DESCRIPTION, _ftueDescription}};
}

bool FtueLandmark::Track(int32_t ftueStep, std::string ftueDescription) {
    return AnalyticsService::TrackEvent(FtueLandmark(ftueStep, std::move(ftueDescription)));
}

// The last three integers are the level, the highest level and the cost: reaching level 2 of 5 for
// 3 points ends in (..., 2, 5, 3).
GetSkill::GetSkill(std::string skillName, std::string skillTree, int32_t skillLevel,
                   int32_t maxSkillLevel, int32_t cost)
    : _skillName(std::move(skillName)),
      _skillTree(std::move(skillTree)),
      _skillLevel(skillLevel),
      _maxSkillLevel(maxSkillLevel),
      _cost(cost) {}

AnalyticsFields GetSkill::GetTrackingFields() const {
    // The maximum is sent along with the level, so a single event shows how far the skill has come
    // without a lookup elsewhere.
    return {{SKILL_NAME, _skillName},
            {SKILL_TREE, _skillTree},
            {SKILL_LEVEL, _skillLevel},
            {MAX_SKILL_LEVEL, _maxSkillLevel},
            {COST, _cost}};
}

bool GetSkill::Track(std::string skillName, std::string skillTree, int32_t skillLevel,
                     int32_t maxSkillLevel, int32_t cost) {
    return AnalyticsService::TrackEvent(
        GetSkill(std::move(skillName), std::move(skillTree), skillLevel, maxSkillLevel, cost));
}

// Uses the name and level order of the keylock events and adds unlock as a number, which is
// forwarded without being reduced to 0 or 1.
InteractShortcut::InteractShortcut(std::string name, std::string levelName, int32_t unlock)
    : _name(std::move(name)), _levelName(std::move(levelName)), _unlock(unlock) {}

AnalyticsFields InteractShortcut::GetTrackingFields() const {
    return {{NAME, _name}, {LEVEL_NAME, _levelName}, {UNLOCK, _unlock}};
}

bool InteractShortcut::Track(std::string name, std::string levelName, int32_t unlock) {
    return AnalyticsService::TrackEvent(
        InteractShortcut(std::move(name), std::move(levelName), unlock));
}

// Its fields match those of UnlockRecipe, so calling Track on the wrong one of the two compiles
// and produces a well-formed but different event.
LearnRecipe::LearnRecipe(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields LearnRecipe::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool LearnRecipe::Track(std::string itemId, std::string itemCategoryId) {
    return AnalyticsService::TrackEvent(LearnRecipe(std::move(itemId), std::move(itemCategoryId)));
}

// The two arguments differ in type, so a swapped call does not compile here, unlike in events
// built from two strings or two integers.
LevelEnd::LevelEnd(std::string levelName, int32_t seconds)
    : _levelName(std::move(levelName)), _seconds(seconds) {}

AnalyticsFields LevelEnd::GetTrackingFields() const {
    return {{LEVEL_NAME, _levelName}, {SECONDS, _seconds}};
}

bool LevelEnd::Track(std::string levelName, int32_t seconds) {
    return AnalyticsService::TrackEvent(LevelEnd(std::move(levelName), seconds));
}

// levelName is the level being started and levelFrom the one left. Swapping them still compiles
// and would report the journey in reverse.
LevelStart::LevelStart(std::string levelName, std::string levelFrom, int32_t travelPoints)
    : _levelName(std::move(levelName)),
      _levelFrom(std::move(levelFrom)),
      _travelPoints(travelPoints) {}

AnalyticsFields LevelStart::GetTrackingFields() const {
    return {{LEVEL_NAME, _levelName}, {LEVEL_FROM, _levelFrom}, {TRAVEL_POINTS, _travelPoints}};
}

bool LevelStart::Track(std::string levelName, std::string levelFrom, int32_t travelPoints) {
    return AnalyticsService::TrackEvent(
        LevelStart(std::move(levelName), std::move(levelFrom), travelPoints));
}

// The level name is the event's only content, so an empty name leaves it with nothing to tell one
// unlock from another.
LevelUnlock::LevelUnlock(std::string levelName) : _levelName(std::move(levelName)) {}

AnalyticsFields LevelUnlock::GetTrackingFields() const {
    return {{LEVEL_NAME, _levelName}};
}

bool LevelUnlock::Track(std::string levelName) {
    return AnalyticsService::TrackEvent(LevelUnlock(std::move(levelName)));
}

// The older level comes before the new one: going from 4 to 5 is (4, 5, ...). The step is not
// checked, so a rise of several levels can be reported in one event.
LevelUp::LevelUp(int32_t olderLevel, int32_t newLevel, std::string xpDistribution)
    : _olderLevel(olderLevel), _newLevel(newLevel), _xpDistribution(std::move(xpDistribution)) {}

AnalyticsFields LevelUp::GetTrackingFields() const {
    return {{OLDER_LEVEL, _olderLevel}, {NEW_LEVEL, _newLevel}, {XP_DISTRIBUTION, _xpDistribution}};
}

bool LevelUp::Track(int32_t olderLevel, int32_t newLevel, std::string xpDistribution) {
    // The two integers are copied and only the distribution, a ready-made string, is moved.
    return AnalyticsService::TrackEvent(LevelUp(olderLevel, newLevel, std::move(xpDistribution)));
}

// Five strings stand in a row before the number, and the previous total must precede the new one,
// or a gain reads as a loss.
ManageSurvivor::ManageSurvivor(std::string survivorId, std::string survivorRarity,
                               std::string survivorPoints, std::string prevPlayerSurvPoints,
                               std::string newPlayerSurvPoints, int32_t enabled)
    : _survivorId(std::move(survivorId)),
      _survivorRarity(std::move(survivorRarity)),
      _survivorPoints(std::move(survivorPoints)),
      _prevPlayerSurvPoints(std::move(prevPlayerSurvPoints)),
      _newPlayerSurvPoints(std::move(newPlayerSurvPoints)),
      _enabled(enabled) {}

// Both totals are sent and no difference is worked out: with "10" before and "13" after, the
// change of 3 is left to whoever reads the data.
AnalyticsFields ManageSurvivor::GetTrackingFields() const {
    return {{SURVIVOR_ID, _survivorId},
            {SURVIVOR_RARITY, _survivorRarity},
            {SURVIVOR_POINTS, _survivorPoints},
            {PREV_PLAYER_SURV_POINTS, _prevPlayerSurvPoints},
            {NEW_PLAYER_SURV_POINTS, _newPlayerSurvPoints},
            {ENABLED, _enabled}};
}

bool ManageSurvivor::Track(std::string survivorId, std::string survivorRarity,
                           std::string survivorPoints, std::string prevPlayerSurvPoints,
                           std::string newPlayerSurvPoints, int32_t enabled) {
    return AnalyticsService::TrackEvent(
        ManageSurvivor(std::move(survivorId), std::move(survivorRarity), std::move(survivorPoints),
                       std::move(prevPlayerSurvPoints), std::move(newPlayerSurvPoints), enabled));
}

// The source comes before the level, in line with DiePlayer and the keylock events, which also put
// the level last.
OpenChest::OpenChest(std::string source, std::string levelName)
    : _source(std::move(source)), _levelName(std::move(levelName)) {}

AnalyticsFields OpenChest::GetTrackingFields() const {
    return {{SOURCE, _source}, {LEVEL_NAME, _levelName}};
}

bool OpenChest::Track(std::string source, std::string levelName) {
    return AnalyticsService::TrackEvent(OpenChest(std::move(source), std::move(levelName)));
}

// Option and action are both free strings, so a misspelt value is not caught here and would count
// as a new one in the data.
OptionsEvent::OptionsEvent(std::string option, std::string action)
    : _option(std::move(option)), _action(std::move(action)) {}

AnalyticsFields OptionsEvent::GetTrackingFields() const {
    return {{OPTION, _option}, {ACTION, _action}};
}

bool OptionsEvent::Track(std::string option, std::string action) {
    return AnalyticsService::TrackEvent(OptionsEvent(std::move(option), std::move(action)));
}

// Taking the string by value and moving it lets a temporary be passed without a copy, while a
// named string is copied once.
PushNotifEnter::PushNotifEnter(std::string pushNotifId) : _pushNotifId(std::move(pushNotifId)) {}

AnalyticsFields PushNotifEnter::GetTrackingFields() const {
    return {{PUSH_NOTIF_ID, _pushNotifId}};
}

bool PushNotifEnter::Track(std::string pushNotifId) {
    return AnalyticsService::TrackEvent(PushNotifEnter(std::move(pushNotifId)));
}

// The choice is sent as a bare number, so its meaning depends on the caller's numbering staying
// the same over time.
PushNotifPopup::PushNotifPopup(int32_t optionSelected) : _optionSelected(optionSelected) {}

AnalyticsFields PushNotifPopup::GetTrackingFields() const {
    return {{OPTION_SELECTED, _optionSelected}};
}

bool PushNotifPopup::Track(int32_t optionSelected) {
    return AnalyticsService::TrackEvent(PushNotifPopup(optionSelected));
}

RateUsClose::RateUsClose(int32_t selectedOption) : _selectedOption(selectedOption) {}

AnalyticsFields RateUsClose::GetTrackingFields() const {
    // The key is SELECTED_OPTION here but OPTION_SELECTED in PushNotifPopup; they are two separate
    // constants and the words are not in the same order.
    return {{SELECTED_OPTION, _selectedOption}};
}

bool RateUsClose::Track(int32_t selectedOption) {
    return AnalyticsService::TrackEvent(RateUsClose(selectedOption));
}

AnalyticsFields RateUsView::GetTrackingFields() const {
    // An empty list is a valid answer: the event's occurrence is the information, and the tracker
    // still adds its common parameters.
    return {};
}

bool RateUsView::Track() {
    return AnalyticsService::TrackEvent(RateUsView());
}

// Takes what ExpelSurvivor takes plus survivorHired, which sits before the inventory and not at
// the end.
ReceiveSurvivor::ReceiveSurvivor(std::string survivorId, std::string survivorRarity,
                                 std::string survivorPoints, int32_t survivorHired,
                                 std::string inventory, std::string stats)
    : _survivorId(std::move(survivorId)),
      _survivorRarity(std::move(survivorRarity)),
      _survivorPoints(std::move(survivorPoints)),
      _survivorHired(survivorHired),
      _inventory(std::move(inventory)),
      _stats(std::move(stats)) {}

AnalyticsFields ReceiveSurvivor::GetTrackingFields() const {
    // Whether the survivor was taken in is part of this one event, so an arrival that was turned
    // down is told apart by SURVIVOR_HIRED alone.
    return {{SURVIVOR_ID, _survivorId},
            {SURVIVOR_RARITY, _survivorRarity},
            {SURVIVOR_POINTS, _survivorPoints},
            {SURVIVOR_HIRED, _survivorHired},
            {INVENTORY, _inventory},
            {STATS, _stats}};
}

bool ReceiveSurvivor::Track(std::string survivorId, std::string survivorRarity,
                            std::string survivorPoints, int32_t survivorHired,
                            std::string inventory, std::string stats) {
    return AnalyticsService::TrackEvent(
        ReceiveSurvivor(std::move(survivorId), std::move(survivorRarity), std::move(survivorPoints),
                        survivorHired, std::move(inventory), std::move(stats)));
}

// repairAll is a number that marks the kind of repair; the event still names a single item and
// category whatever its value.
RepairBaseItem::RepairBaseItem(std::string itemId, std::string itemCategoryId, int32_t repairAll)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _repairAll(repairAll) {}

AnalyticsFields RepairBaseItem::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}, {REPAIR_ALL, _repairAll}};
}

bool RepairBaseItem::Track(std::string itemId, std::string itemCategoryId, int32_t repairAll) {
    return AnalyticsService::TrackEvent(
        RepairBaseItem(std::move(itemId), std::move(itemCategoryId), repairAll));
}

// The tree is named first and the cost follows. The cost goes out as given, with no sign added to
// mark it as spent.
ResetSkillTree::ResetSkillTree(std::string skillTree, int32_t cost)
    : _skillTree(std::move(skillTree)), _cost(cost) {}

AnalyticsFields ResetSkillTree::GetTrackingFields() const {
    // SKILL_TREE and COST match the names used by GetSkill, which helps when the cost of learning
    // is compared with that of resetting.
    return {{SKILL_TREE, _skillTree}, {COST, _cost}};
}

bool ResetSkillTree::Track(std::string skillTree, int32_t cost) {
    return AnalyticsService::TrackEvent(ResetSkillTree(std::move(skillTree), cost));
}

// The two integers are kept apart by strings, so swapping remainingTime and taskType fails to
// compile; swapping taskType and currencyType does not.
SpeedUpTask::SpeedUpTask(std::string itemId, std::string itemCategoryId, int32_t remainingTime,
                         std::string taskType, std::string currencyType, int32_t currencyAmount)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _remainingTime(remainingTime),
      _taskType(std::move(taskType)),
      _currencyType(std::move(currencyType)),
      _currencyAmount(currencyAmount) {}

AnalyticsFields SpeedUpTask::GetTrackingFields() const {
    // The currency is described by a type and an amount here, and not by the VIRTUAL_CURRENCY_NAME
    // and VALUE pair of the spend event.
    return {{ITEM_ID, _itemId},
            {ITEM_CATEGORY_ID, _itemCategoryId},
            {REMAINING_TIME, _remainingTime},
            {TASK_TYPE, _taskType},
            {CURRENCY_TYPE, _currencyType},
            {CURRENCY_AMOUNT, _currencyAmount}};
}

bool SpeedUpTask::Track(std::string itemId, std::string itemCategoryId, int32_t remainingTime,
                        std::string taskType, std::string currencyType, int32_t currencyAmount) {
    return AnalyticsService::TrackEvent(SpeedUpTask(std::move(itemId), std::move(itemCategoryId),
                                                    remainingTime, std::move(taskType),
                                                    std::move(currencyType), currencyAmount));
}

// The amount is not negated: spending 50 that is passed as 50 is sent as 50, and the event type
// alone shows that the currency went out.
SpendVirtualCurrency::SpendVirtualCurrency(std::string virtualCurrencyName, int32_t value,
                                           std::string itemName)
    : _virtualCurrencyName(std::move(virtualCurrencyName)),
      _value(value),
      _itemName(std::move(itemName)) {}

AnalyticsFields SpendVirtualCurrency::GetTrackingFields() const {
    return {{VIRTUAL_CURRENCY_NAME, _virtualCurrencyName}, {VALUE, _value}, {ITEM_NAME, _itemName}};
}

bool SpendVirtualCurrency::Track(std::string virtualCurrencyName, int32_t value,
                                 std::string itemName) {
    return AnalyticsService::TrackEvent(
        SpendVirtualCurrency(std::move(virtualCurrencyName), value, std::move(itemName)));
}

// Arguments follow the order used by CompleteKeylock, name and then level, so the two events of
// one keylock can be matched on both fields.
UnlockKeylock::UnlockKeylock(std::string name, std::string levelName)
    : _name(std::move(name)), _levelName(std::move(levelName)) {}

AnalyticsFields UnlockKeylock::GetTrackingFields() const {
    return {{NAME, _name}, {LEVEL_NAME, _levelName}};
}

bool UnlockKeylock::Track(std::string name, std::string levelName) {
    return AnalyticsService::TrackEvent(UnlockKeylock(std::move(name), std::move(levelName)));
}

// Unlocking, completing and collecting a quest all send the story and quest ids, so the stages can
// be matched on that pair; completing adds the seconds.
UnlockQuest::UnlockQuest(int32_t storyId, int32_t questId) : _storyId(storyId), _questId(questId) {}

AnalyticsFields UnlockQuest::GetTrackingFields() const {
    return {{STORY_ID, _storyId}, {QUEST_ID, _questId}};
}

bool UnlockQuest::Track(int32_t storyId, int32_t questId) {
    return AnalyticsService::TrackEvent(UnlockQuest(storyId, questId));
}

// Only the item and its category are recorded, so what caused the unlock cannot be read from this
// event.
UnlockRecipe::UnlockRecipe(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields UnlockRecipe::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool UnlockRecipe::Track(std::string itemId, std::string itemCategoryId) {
    return AnalyticsService::TrackEvent(UnlockRecipe(std::move(itemId), std::move(itemCategoryId)));
}

// A story is identified by its number alone, as in CollectStory and CompleteStory; the same id has
// to be used in all three for them to line up.
UnlockStory::UnlockStory(int32_t storyId) : _storyId(storyId) {}

AnalyticsFields UnlockStory::GetTrackingFields() const {
    return {{STORY_ID, _storyId}};
}

bool UnlockStory::Track(int32_t storyId) {
    return AnalyticsService::TrackEvent(UnlockStory(storyId));
}

// Holds no quantity, so one event does not say how many were used.
UseItem::UseItem(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields UseItem::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool UseItem::Track(std::string itemId, std::string itemCategoryId) {
    return AnalyticsService::TrackEvent(UseItem(std::move(itemId), std::move(itemCategoryId)));
}

}  // namespace game
