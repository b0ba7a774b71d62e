// The shipped game played headless in "City": the player opens the
// survivors management window from the HUD's menu, pages through the city's
// survivors, sorts them by each column (a second press reverses), switches
// them between active and inactive against the bunkhouse's beds, reads the
// city's totals, opens a survivor's configuration window and comes back to
// the same page; the save on disk keeps the order and the flags.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "city/CityData.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorConfigWindow.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorElementUI.h"
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"
#include "city_survivors/CitySurvivorsManagementScrollUI.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/GlobalAttributePointsUI.h"
#include "city_survivors/ReorderButtonUI.h"
#include "city_survivors/SurvivorsManagementWindow.h"
#include "core/util/KQZ_Extensions.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {
namespace {

namespace p = play;

// Plays the survivors management window by tapping its buttons and checks the rows, counters and
// arrows against expectations worked out from the player's live city list. A fixed roster is hired
// into that list, the window sorts the list itself, and the helpers read rows and list in the same
// form so that a page can be compared in one step. The first test goes through paging, sorting,
// beds, the configuration window on top and the save, each part building on the state the one
// before it left. The others cover a city without survivors and one loaded from a seeded save.
struct HiredSurvivor {
    const char* name;
    Rarity rarity;
    bool active;
    // Crafting, Military, Intelligence, Survival; 0 leaves it out.
    int points[4];
};

// The order must match the points columns of the roster, as both are read with the same index.
// Abe's {1, 0, 2, 3} becomes Crafting 1, no Military, Intelligence 2 and Survival 3.
constexpr CitySurvivorAttributeTypes kManagedAttributes[] = {
    CitySurvivorAttributeTypes::Crafting, CitySurvivorAttributeTypes::Military,
    CitySurvivorAttributeTypes::Intelligence, CitySurvivorAttributeTypes::Survival};

// Eight survivors, five of them active: two pages of five rows. The two
// lower-case names sort after every capitalised one.
constexpr HiredSurvivor kHired[] = {
    {"Abe", Rarity::R1, true, {1, 0, 2, 3}},  {"Bea", Rarity::R2, true, {4, 1, 0, 2}},
    {"Cal", Rarity::R3, true, {0, 5, 1, 2}},  {"Dot", Rarity::R4, true, {2, 2, 3, 0}},
    {"Eli", Rarity::R5, true, {3, 0, 0, 4}},  {"Fay", Rarity::R2, false, {1, 1, 1, 1}},
    {"qix", Rarity::R3, false, {5, 0, 2, 0}}, {"hal", Rarity::R4, false, {0, 3, 4, 2}},
};

// The helpers are static and hold no state: each one reads the current player's list or the window
// it is given, so results are right after a sort, a removal or a restart, when a stored copy would
// be stale.
class SurvivorsManagementPlayTest : public p::CityClockPlayTest {
protected:
    using List = std::vector<std::unique_ptr<CitySurvivorData>>;
    // A reference to the city's own vector, not a copy, so sorts made by the window show up here
    // at once and survivors pushed here are the ones the window lists.
    static List& CityList() { return p::Player()->CityData().m_citySurvivorsData; }

    // The survivors as the city's list holds hired ones.
    static void HireSurvivors() {
        // The fatal assertion leaves only this helper, so callers check HasFatalFailure after
        // calling it.
        const auto* item = ItemDatabase::Instance()->GetItem(ItemIds::CitySurvivorMale1);
        ASSERT_NE(item, nullptr);
        for (const HiredSurvivor& hired : kHired) {
            auto survivor = std::make_unique<CitySurvivorData>(7, hired.name, hired.rarity);
            survivor->SetName(hired.name);
            survivor->SetCitySurvivorID(item);
            survivor->SetProfession(CitySurvivorProfessionTypes::Doctor);
            for (int i = 0; i < 4; ++i) {
                int total = 0;
                // Zero points are not added at all, so the survivor lacks the attribute and its
                // row shows a dash, as Abe's does for Military.
                if (hired.points[i] > 0)
                    survivor->AddPointsToAttribute(kManagedAttributes[i], hired.points[i], total);
            }
            // Sets the flag on the record directly, without the bed check that a tap on the row
            // goes through.
            survivor->SetActive(hired.active);
            CityList().push_back(std::move(survivor));
        }
    }

    // Gives null while the window is not the open one, including while a configuration window
    // covers it, so tests wait on this to see it come back. Inside the fixture the name hides the
    // window class, which therefore has to be written game::Window.
    static SurvivorsManagementWindow* Window() {
        return p::OpenWindow<SurvivorsManagementWindow>(WindowTypes::CitySurvivorsManagement);
    }
    static void OpenFromTheMenu() {
        p::OpenHudMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(p::Tap("Menu/Background/Survivors")) << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([] { return Window() != nullptr; }, 300))
            << "the management window; " << p::DescribeScreen();
    }

    // A hidden label gives a marker instead of its text, so stale text in a hidden label cannot
    // pass for a match. Overload resolution prefers this version for a Text pointer; other parts
    // get the yes or no answers below.
    static std::string Shown(const platform::Text* text) {
        return text != nullptr && text->gameObject()->activeInHierarchy() ? text->text()
                                                                          : "(hidden)";
    }
    static bool Shown(const platform::Component* part) {
        return part != nullptr && part->gameObject()->activeInHierarchy();
    }
    static bool Shown(const platform::GameObject* part) {
        return part != nullptr && part->activeInHierarchy();
    }
    // The names the rows show, "" for an empty row.
    static std::vector<std::string> RowNames(const SurvivorsManagementWindow& window) {
        // An empty row is one whose content is hidden. A visible row with a hidden name gives the
        // marker instead, so the two cases stay apart.
        std::vector<std::string> names;
        for (const auto& row : window.ScrollUI()->CitySurvivorElementsUI())
            names.push_back(Shown(row->Content()) ? Shown(row->NameText()) : "");
        return names;
    }
    // The names of the city's list from `first`, one page.
    static std::vector<std::string> ListPage(int first, int rows) {
        // Places past the end are filled with empty names to match what RowNames gives for empty
        // rows. With eight survivors, the page from index 5 is three names and two empty strings.
        std::vector<std::string> names;
        for (int i = first; i < first + rows; ++i)
            names.push_back(i < static_cast<int>(CityList().size())
                                ? CityList()[static_cast<size_t>(i)]->Name()
                                : "");
        return names;
    }
    static CitySurvivorElementUI* RowShowing(const SurvivorsManagementWindow& window,
                                             const std::string& name) {
        // The row belongs to the window and is filled anew for each page, so the result stands for
        // this survivor only until the page or the order changes.
        for (const auto& row : window.ScrollUI()->CitySurvivorElementsUI())
            if (Shown(row->Content()) && Shown(row->NameText()) == name)
                return row.Get();
        return nullptr;
    }
    // Pages forward or back until a row shows the survivor.
    static CitySurvivorElementUI* PageTo(SurvivorsManagementWindow& window,
                                         const std::string& name) {
        // Goes forward while there is a next page and otherwise one page back, which reaches every
        // row of the two pages this roster fills. The number of tries is bounded, so a name that
        // is not listed ends the search.
        for (int tries = 0; tries < 4; ++tries) {
            if (CitySurvivorElementUI* row = RowShowing(window, name))
                return row;
            VantorButton* next = window.NextButton();
            if (!p::Tap(Shown(next) ? next : window.BackButton()))
                break;
        }
        // The loop looks before it taps, so the page reached by the last tap still needs a look.
        // Null means no row shows the name.
        return RowShowing(window, name);
    }
    // The expected city total of one attribute: the active survivors'
    // points, capped at ten.
    static std::string ExpectedTotal(CitySurvivorAttributeTypes type) {
        // In the roster as hired, the active survivors' Military points are 0, 1, 5, 2 and 0,
        // which gives 8/12. Their Survival points add up to 11 and are shown as 10/12, so the cap
        // is at work from the start.
        int sum = 0;
        for (const auto& survivor : CityList())
            if (survivor->Active())
                sum += survivor->GetAttributesPoints(type);
        return std::to_string(std::min(sum, 10)) + "/12";
    }
    static void ExpectTotalsShown(const SurvivorsManagementWindow& window) {
        // The exact count keeps the loop from passing on an empty list of counters.
        ASSERT_EQ(window.GlobalAttributePointsUIs().size(), 4u);
        for (const auto& totals : window.GlobalAttributePointsUIs()) {
            const CitySurvivorAttributeTypes type = totals->GetCitySurvivorAttributeTypes();
            EXPECT_EQ(Shown(totals->PointsText()), ExpectedTotal(type))
                << KQZ_Extensions::NameOf(type);
        }
    }
    static int ActiveCount() {
        return static_cast<int>(std::count_if(CityList().begin(), CityList().end(),
                                              [](const auto& s) { return s->Active(); }));
    }
};

// Whether an arrow points up (+90 degrees about z) or down (-90).
bool ArrowTurned(const ReorderButtonUI* button, float degrees) {
    const platform::GameObject* arrow = button->Arrow();
    if (arrow == nullptr || !arrow->activeSelf())
        return false;
    // The angle is expected between 0 and 360, so -90 is looked for as 270. Both targets lie far
    // from the point where angles wrap, so a plain difference with a small tolerance is enough.
    const float z = arrow->transform()->localEulerAngles().z;
    const float want = degrees < 0 ? degrees + 360.0f : degrees;
    return std::fabs(z - want) < 0.5f;
}

TEST_F(SurvivorsManagementPlayTest, ThePlayerPagesSortsAndSwitchesSurvivorsAgainstTheBeds) {
    platform::LogCapture log(false);
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);
    // The bunkhouse provides the six beds that the counts below depend on. With five active
    // survivors exactly one bed is left, which Fay takes before qix is refused.
    p::BuildBunkhouse();
    ASSERT_FALSE(HasFatalFailure());
    // The survivors must be in the list before the window opens, because opening is what sorts it.
    HireSurvivors();
    ASSERT_FALSE(HasFatalFailure());

    OpenFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    SurvivorsManagementWindow* window = Window();
    const int rows = static_cast<int>(window->ScrollUI()->CitySurvivorElementsUI().size());
    ASSERT_EQ(rows, 5) << "the shipped page size";
    EXPECT_EQ(Shown(window->Header()->Title()),
              ToUpperInvariant(VantorLocalization::Get("CITY_SURVIVORS_MANAGEMENT_WINDOW_TITLE")));

    // Opened fresh: active survivors first, then the most points.
    for (size_t i = 1; i < CityList().size(); ++i) {
        const CitySurvivorData& a = *CityList()[i - 1];
        const CitySurvivorData& b = *CityList()[i];
        auto sum = [](const CitySurvivorData& s) {
            int total = 0;
            for (const AttributePoints& points : s.AttributePointsList())
                total += points.Points();
            return total;
        };
        EXPECT_TRUE(a.Active() > b.Active() || (a.Active() == b.Active() && sum(a) >= sum(b)))
            << a.Name() << " before " << b.Name();
    }
    EXPECT_EQ(RowNames(*window), ListPage(0, rows));
    // Eight survivors at five to a page need two pages, the second one partly empty.
    EXPECT_EQ(Shown(window->PageText()), "1/2");
    EXPECT_FALSE(Shown(window->BackButton()));
    EXPECT_TRUE(Shown(window->NextButton()));
    const CitySurvivorsManagementLowerBarUI* lowerBar = window->LowerBarUI();
    EXPECT_EQ(Shown(lowerBar->SurvivorsQuantityText()), "8/99");
    EXPECT_EQ(Shown(lowerBar->AvailableBedsText()), "5/6");
    EXPECT_FALSE(Shown(lowerBar->LimitNotification()));
    ExpectTotalsShown(*window);
    // A row shows its survivor's points, "-" for an attribute it lacks.
    const CitySurvivorElementUI* abe = RowShowing(*window, "Abe");
    ASSERT_NE(abe, nullptr);
    EXPECT_EQ(Shown(abe->CraftingText()), "1");
    EXPECT_EQ(Shown(abe->MilitaryText()), "-");
    EXPECT_EQ(Shown(abe->SurvivalText()), "3");
    EXPECT_TRUE(Shown(abe->CheckImage()));
    EXPECT_EQ(Shown(abe->ProfessionText()), VantorLocalization::Get("DOCTOR_KEY"));

    // The second page: three survivors and two empty rows, no next.
    ASSERT_TRUE(p::Tap(window->NextButton()));
    EXPECT_EQ(RowNames(*window), ListPage(rows, rows));
    EXPECT_EQ(RowNames(*window).back(), "");
    EXPECT_EQ(Shown(window->PageText()), "2/2");
    EXPECT_FALSE(Shown(window->NextButton()));
    // Returns to the first page, which the column checks below compare with the start of the list.
    ASSERT_TRUE(p::Tap(window->BackButton()));
    EXPECT_EQ(Shown(window->PageText()), "1/2");
    EXPECT_FALSE(Shown(window->BackButton()));

    // Each column: the first press sorts in its default direction with the
    // arrow up, the second reverses it with the arrow down; the other
    // columns' arrows are hidden.
    CitySurvivorsManagementScrollUI* scroll = window->ScrollUI();
    using Key = std::function<std::string(const CitySurvivorData&)>;
    // Adding ten keeps the numbers at two digits, so comparing them as text gives the numeric
    // order: 0 and 5 points become "10" and "15". Plain numbers would put "10" before "2".
    auto points = [](CitySurvivorAttributeTypes type) {
        return Key([type](const CitySurvivorData& s) {
            return std::to_string(10 + s.GetAttributesPoints(type));
        });
    };
    // The flag is the direction of the first press: names go up from A, while the other columns
    // start with the highest value.
    struct Column {
        const char* name;
        ReorderButtonUI* button;
        Key key;
        bool ascending;
    };
    const Column columns[] = {
        {"active", scroll->ReorderByActiveButton(),
         [](const CitySurvivorData& s) { return std::string(s.Active() ? "1" : "0"); }, false},
        {"name", scroll->ReorderByNameButton(), [](const CitySurvivorData& s) { return s.Name(); },
         true},
        {"stars", scroll->ReorderByStarsButton(),
         [](const CitySurvivorData& s) { return std::to_string(static_cast<int>(s.Rarity())); },
         false},
        {"crafting", scroll->ReorderByCraftButton(), points(CitySurvivorAttributeTypes::Crafting),
         false},
        {"military", scroll->ReorderByMilitaryButton(),
         points(CitySurvivorAttributeTypes::Military), false},
        {"intelligence", scroll->ReorderByIntelligenceButton(),
         points(CitySurvivorAttributeTypes::Intelligence), false},
        {"survival", scroll->ReorderBySurvivalButton(),
         points(CitySurvivorAttributeTypes::Survival), false},
    };
    // Only a pair in the wrong order fails. Equal keys pass in either direction, so the check does
    // not depend on how the window orders ties.
    auto sortedBy = [](const Column& column, bool ascending) {
        for (size_t i = 1; i < CityList().size(); ++i) {
            const std::string a = column.key(*CityList()[i - 1]);
            const std::string b = column.key(*CityList()[i]);
            if (ascending ? a > b : a < b)
                return false;
        }
        return true;
    };
    // Each column is pressed twice and left reversed, and the next one must still start in its own
    // default direction with its arrow up.
    for (const Column& column : columns) {
        SCOPED_TRACE(column.name);
        ASSERT_NE(column.button, nullptr);
        ASSERT_TRUE(p::Tap(column.button));
        EXPECT_TRUE(sortedBy(column, column.ascending));
        EXPECT_TRUE(ArrowTurned(column.button, 90.0f)) << "up";
        for (const Column& other : columns)
            if (other.button != column.button) {
                EXPECT_FALSE(other.button->Arrow()->activeSelf()) << other.name;
            }
        EXPECT_EQ(RowNames(*window), ListPage(0, rows)) << "the page shows the new order";
        ASSERT_TRUE(p::Tap(column.button));
        EXPECT_TRUE(sortedBy(column, !column.ascending)) << "reversed";
        EXPECT_TRUE(ArrowTurned(column.button, -90.0f)) << "down";
        EXPECT_EQ(RowNames(*window), ListPage(0, rows));
    }
    // Names compare by character codes: the lower-case ones come last.
    ASSERT_TRUE(p::Tap(scroll->ReorderByNameButton()));
    EXPECT_EQ(ListPage(6, 2), (std::vector<std::string>{"hal", "qix"}));

    // Fay takes the last bed; the city scene spawns her.
    CitySurvivorElementUI* fay = PageTo(*window, "Fay");
    ASSERT_NE(fay, nullptr) << p::DescribeScreen();
    EXPECT_FALSE(Shown(fay->CheckImage()));
    EXPECT_EQ(fay->ThumbnailBg()->color(), fay->ThumbnailBgNotSelectedColor());
    EXPECT_EQ(fay->BedSpaceImages().front()->color(), fay->WithSpaceBg()) << "a bed is free";
    // The row is read again after the tap, so switching a survivor must not sort the list anew or
    // the row could show someone else.
    ASSERT_TRUE(p::Tap(fay->SelectButton()));
    // The record is kept apart from the row, since the row shows another survivor once the page
    // changes.
    CitySurvivorData* fayData = fay->Survivor();
    ASSERT_NE(fayData, nullptr);
    EXPECT_TRUE(fayData->Active());
    EXPECT_TRUE(Shown(fay->CheckImage()));
    EXPECT_EQ(fay->ThumbnailBg()->color(),
              ItemDatabase::Instance()->GameColors()->GetSurvivorRarityColor(Rarity::R2))
        << "an active survivor's portrait takes its rarity's colour";
    EXPECT_EQ(Shown(lowerBar->AvailableBedsText()), "6/6");
    EXPECT_TRUE(Shown(lowerBar->LimitNotification()));
    ExpectTotalsShown(*window);
    CitySurvivor* actor = nullptr;
    EXPECT_TRUE(p::StepUntil(
        [&] {
            return CitySurvivorsManager::Instance()->GetCitySurvivorInScene(*fayData, actor,
                                                                            true) &&
                   actor != nullptr;
        },
        300))
        << "Fay walks in the city";

    // Every bed is taken: qix stays out, with the toast.
    CitySurvivorElementUI* qix = PageTo(*window, "qix");
    ASSERT_NE(qix, nullptr) << p::DescribeScreen();
    EXPECT_EQ(qix->BedSpaceImages().front()->color(), qix->WithOutSpaceBg()) << "no bed is free";
    // The tap itself must go through, as the button still responds without a free bed. It is the
    // switch that is refused, which the unchanged record and the toast show.
    ASSERT_TRUE(p::Tap(qix->SelectButton()));
    EXPECT_FALSE(qix->Survivor()->Active());
    EXPECT_FALSE(Shown(qix->CheckImage()));
    EXPECT_TRUE(p::ToastShows(VantorLocalization::Get("MAX_CS_REACHED_MSG_KEY")))
        << p::DescribeScreen();
    // Counted from the records rather than the label: six are still active, so nobody was switched
    // off to make room for qix.
    EXPECT_EQ(ActiveCount(), 6);

    // Switching one off always works and frees a bed.
    CitySurvivorElementUI* abeRow = PageTo(*window, "Abe");
    ASSERT_NE(abeRow, nullptr);
    ASSERT_TRUE(p::Tap(abeRow->SelectButton()));
    EXPECT_FALSE(abeRow->Survivor()->Active());
    EXPECT_EQ(Shown(lowerBar->AvailableBedsText()), "5/6");
    EXPECT_FALSE(Shown(lowerBar->LimitNotification()));
    // Without Abe the Survival sum falls from 12 to 9 and the shown total drops with it. Crafting
    // falls from 11 to 10, so its capped total stays the same.
    ExpectTotalsShown(*window);

    // A survivor's configuration window, opened from its row on the second
    // page, goes over this one; closing it brings the same page back, in the
    // same order.
    if (!Shown(window->BackButton())) {
        ASSERT_TRUE(p::Tap(window->NextButton()));
    }
    ASSERT_EQ(Shown(window->PageText()), "2/2");
    // The names are copied, so the snapshot stays as it is whatever happens to the list while the
    // other window is open.
    const std::vector<std::string> order = ListPage(0, static_cast<int>(CityList().size()));
    CitySurvivorElementUI* first = window->ScrollUI()->CitySurvivorElementsUI().front().Get();
    // Taken before the window opens, so the comparison does not depend on what the covered row
    // shows afterwards.
    const CitySurvivorData* opened = first->Survivor();
    CitySurvivorConfigWindow* over = nullptr;
    auto openConfig = [&](CitySurvivorElementUI* row) {
        // Cleared first because the helper is used twice: a pointer left from the earlier opening
        // must not pass for a new window when the tap fails.
        over = nullptr;
        if (!p::Tap(row->InfoButton()))
            return false;
        return p::StepUntil(
            [&over] {
                over = p::OpenWindow<CitySurvivorConfigWindow>(WindowTypes::CitySurvivorConfig);
                return over != nullptr;
            },
            100);
    };
    ASSERT_TRUE(openConfig(first)) << p::DescribeScreen();
    EXPECT_EQ(over->ShownSurvivor(), opened) << "the row's survivor";
    // The two flags differ while a window is covered: it is no longer active but still counts as
    // opened, so the pointer held here stays in use.
    EXPECT_FALSE(window->IsActive());
    EXPECT_TRUE(window->IsOpened()) << "it waits under the configuration window";
    ASSERT_TRUE(p::Tap(over->CloseButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([] { return Window() != nullptr; }, 100)) << p::DescribeScreen();
    EXPECT_EQ(Shown(window->PageText()), "2/2");
    EXPECT_TRUE(Shown(window->BackButton()));
    // Abe is now inactive but first by name. A fresh opening would put active survivors ahead of
    // him, so an unchanged order shows that coming back does not sort.
    EXPECT_EQ(ListPage(0, static_cast<int>(CityList().size())), order) << "not re-sorted";
    EXPECT_EQ(RowNames(*window), ListPage(rows, rows));

    // The save on disk keeps the city's order and the flags.
    p::Step(30);
    // The save is read once and not polled, so the steps just before it must be enough for the
    // switches and the order to reach the disk.
    const nlohmann::json saved = p::ShownSave();
    ASSERT_TRUE(saved.contains("body") && saved["body"].contains("m_survivors"))
        << saved.dump().substr(0, 500);
    std::vector<std::string> savedNames;
    int savedActive = 0;
    for (const nlohmann::json& survivor : saved["body"]["m_survivors"]) {
        savedNames.push_back(survivor.value("Name", std::string()));
        // A survivor saved without the flag counts as inactive.
        savedActive += survivor.value("IsActive", false) ? 1 : 0;
    }
    EXPECT_EQ(savedNames, order);
    EXPECT_EQ(savedActive, ActiveCount());

    // Survivors who leave the city while another window is over this one
    // (as an expelled one does) take their page with them: the window comes
    // back on the last page there is.
    ASSERT_TRUE(openConfig(window->ScrollUI()->CitySurvivorElementsUI().front().Get()))
        << p::DescribeScreen();
    // Not the one the configuration window shows.
    while (static_cast<int>(CityList().size()) > rows) {
        // The search starts anew from the end on each pass, because a removal invalidates the
        // iterators of the pass before.
        auto leaving = std::find_if(CityList().rbegin(), CityList().rend(), [&](const auto& s) {
            return s.get() != over->ShownSurvivor();
        });
        ASSERT_NE(leaving, CityList().rend());
        CitySurvivorData& record = **leaving;
        // The manager comes first, while the record still exists. The city's list owns the record,
        // so it has to be the last to let go of it.
        CitySurvivorsManager::Instance()->RemoveCitySurvivor(record);
        ASSERT_TRUE(p::Player()->CityData().RemoveCitySurvivor(record));
    }
    ASSERT_TRUE(p::Tap(over->CloseButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([] { return Window() != nullptr; }, 100)) << p::DescribeScreen();
    // The window was on the second page, which no longer exists with five survivors, so it has to
    // fall back to the first.
    EXPECT_EQ(Shown(window->PageText()), "1/1");
    EXPECT_EQ(RowNames(*window), ListPage(0, rows));
    EXPECT_FALSE(Shown(window->NextButton()));

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the window logs no error:" << errors;
}

TEST_F(SurvivorsManagementPlayTest, AnEmptyCityShowsOneEmptyPageAndTheActiveColumnDoesNothing) {
    platform::LogCapture log(false);
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    // Everything below counts on an empty list, so a city that starts with survivors stops the
    // test here.
    ASSERT_TRUE(CityList().empty()) << "a fresh city has no survivors";
    // An opening for a player the game does not know is refused: nothing
    // shows.
    game::Window* refused = nullptr;
    EXPECT_FALSE(WindowDirectory::OpenCitySurvivorManagementWindow(WindowOpenModes::Single,
                                                                   &CityList(), "nobody", refused));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Survivor player can not be found."));
    EXPECT_EQ(Window(), nullptr);
    // The refusal above logs an error on purpose. Clearing it lets the final check report only
    // errors from the real opening onwards.
    log.Clear();

    OpenFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    SurvivorsManagementWindow* window = Window();
    for (const std::string& name : RowNames(*window))
        EXPECT_EQ(name, "");
    for (const auto& row : window->ScrollUI()->CitySurvivorElementsUI())
        EXPECT_TRUE(Shown(row->Empty()));
    // An empty list still counts as one page, not zero.
    EXPECT_EQ(Shown(window->PageText()), "1/1");
    EXPECT_FALSE(Shown(window->BackButton()));
    EXPECT_FALSE(Shown(window->NextButton()));
    EXPECT_EQ(Shown(window->LowerBarUI()->AvailableBedsText()), "0/0");
    // The notice depends on no bed being free, not on anyone being active: 0 of 0 shows it just as
    // 6 of 6 does, while 5 of 6 hides it.
    EXPECT_TRUE(Shown(window->LowerBarUI()->LimitNotification())) << "no bed at all";

    // Nobody is active: the active column changes nothing, not even its arrow.
    ReorderButtonUI* active = window->ScrollUI()->ReorderByActiveButton();
    // The button can still be pressed, so the tap succeeds, and the arrow that stays hidden is
    // what shows the press was ignored.
    ASSERT_TRUE(p::Tap(active));
    EXPECT_FALSE(active->Arrow()->activeSelf());
    // Another column still sorts the (empty) list and shows its arrow.
    ASSERT_TRUE(p::Tap(window->ScrollUI()->ReorderByStarsButton()));
    EXPECT_TRUE(ArrowTurned(window->ScrollUI()->ReorderByStarsButton(), 90.0f));

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(SurvivorsManagementPlayTest, TheWindowShowsTheSurvivorsAndTheCityOfTheSavedGame) {
    // A save whose city has three hired survivors, as `survivor save show`
    // prints it.
    p::SeedSurvivorsSave(Assets(), platform::Application::persistentDataPath(), 3, 11);
    ASSERT_FALSE(HasFatalFailure());
    const nlohmann::json saved = p::ShownSave();
    ASSERT_TRUE(saved.contains("body") && saved["body"].contains("m_survivors"));
    // The names are collected from the save file before the restart, so the window is checked
    // against what was on disk and not against the list it sorts.
    std::vector<std::string> names;
    for (const nlohmann::json& survivor : saved["body"]["m_survivors"])
        names.push_back(survivor.value("Name", std::string()));
    ASSERT_EQ(names.size(), 3u);

    // The game has to end before its data is copied to the new folder, and the copy has to be
    // complete before the next boot, which loads the save from there.
    EndGame();
    StartFresh(Root() / "seeded");
    std::filesystem::copy(Root() / "data", Root() / "seeded",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    platform::LogCapture log(false);
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    OpenFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    SurvivorsManagementWindow* window = Window();
    std::vector<std::string> shown = RowNames(*window);
    // Three survivors leave two of the five rows empty, and their empty names are dropped before
    // the comparison.
    shown.erase(std::remove(shown.begin(), shown.end(), std::string()), shown.end());
    std::vector<std::string> expected = names;
    // Opening the window sorts the city's list, so the saved order need not survive. Both sides
    // are sorted to compare the names alone.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << p::DescribeScreen();
    EXPECT_EQ(Shown(window->LowerBarUI()->SurvivorsQuantityText()), "3/99");
    // More survivors can be active than there are beds: loading keeps the saved flags and switches
    // nobody off, so the first number may exceed the second.
    EXPECT_EQ(Shown(window->LowerBarUI()->AvailableBedsText()), "3/0") << "seeded active, no bed";
    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace
}  // namespace game
