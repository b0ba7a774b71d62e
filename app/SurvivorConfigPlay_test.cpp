// The survivor configuration window played in the shipped "City": a hired
// survivor's information, stats, equipment and bag; a rename through the
// edit-text popup held to the name rules at their limits; an item equipped
// from the bag; and an expel, after which the survivor is gone from the
// scene, the city's list and the save.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "city/CityData.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorConfigWindow.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorElementUI.h"
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"
#include "city_survivors/CitySurvivorsManagementScrollUI.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/EditTextWindow.h"
#include "city_survivors/SurvivorsManagementWindow.h"
#include "core/util/KQZ_Extensions.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "save/SerializableSurvivorData.h"
#include "screens/InventoryController.h"
#include "screens/ItemSlotUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"

namespace game {
namespace {

namespace p = play;

// Plays the configuration window by tapping widgets of the running game and compares what it shows
// with the survivor's record in the player's city list and with the save on disk. The first test
// puts its own survivors into that list, opens the window directly, and goes through the bag, the
// rename popup and an expel. The second boots from a seeded save and reaches the window through
// the management window's first row. Both finish by waiting for the save to catch up with the list
// and by checking that the captured log holds no errors.
class SurvivorConfigPlayTest : public p::ShippedGameTest {
protected:
    // A hired survivor as the save gives it back.
    static CitySurvivorData& Hire(const char* id, const char* name) {
        // The survivor is built from a serializable record rather than from separate values, and
        // starts inactive, so a test that wants it walking in the city has to switch it on.
        SerializableSurvivorData record;
        record.SetUniqueID(id);
        record.SetName(name);
        record.SetIsActive(false);
        record.SetType(ItemIds::CitySurvivorMale1);
        auto& survivors = p::Player()->CityData().m_citySurvivorsData;
        // The second argument is the list's size before the push, so survivors hired into an empty
        // list get 0, 1 and 2 in turn.
        survivors.push_back(
            std::make_unique<CitySurvivorData>(record, static_cast<int>(survivors.size())));
        // The reference is to the object the list's pointer owns, so later hires may reallocate
        // the vector without breaking it. It is good only while the list keeps that survivor:
        // after an expel the test looks for the ID and no longer touches the record.
        return *survivors.back();
    }
    static CitySurvivorConfigWindow* OpenConfig(CitySurvivorData& survivor) {
        Window* window = nullptr;
        // An EXPECT, because the fatal ASSERT macros need a function returning void. A failed
        // opening therefore carries on to the return, and callers check the pointer they get.
        EXPECT_TRUE(WindowDirectory::OpenCitySurvivorConfigWindow(WindowOpenModes::Single,
                                                                  p::Player(), &survivor, window));
        p::Step(2);
        return p::OpenWindow<CitySurvivorConfigWindow>(WindowTypes::CitySurvivorConfig);
    }
    // Looks at the whole chain of parents, so a part that is itself switched on still counts as
    // hidden under a hidden panel.
    static bool Shown(const platform::Component* part) {
        return part != nullptr && part->gameObject()->activeInHierarchy();
    }
    static int BagStackOf(ItemIds item) {
        // Returns the index of the first slot holding the item, or -1. The same index picks the
        // slot's widget in the bag view, so callers rule out -1 before using it there.
        Inventory* bag = p::Body()->GetBag();
        for (int i = 0; i < bag->SlotCount(); ++i)
            if (!bag->GetSlot(i)->IsEmpty() && bag->GetSlot(i)->InventoryItem()->Id() == item)
                return i;
        return -1;
    }
    // The save on disk as `survivor save show` prints it, as text.
    static std::string SavedText() {
        // Without an object that has a body the text is empty, so a caller that polls can treat a
        // save that is not ready as one that lacks what it looks for.
        const nlohmann::json saved = p::ShownSave();
        return saved.is_object() && saved.contains("body") ? saved["body"].dump() : std::string();
    }
};

TEST_F(SurvivorConfigPlayTest, ShowsRenamesEquipsAndExpelsAHiredSurvivor) {
    // Only the variable's presence counts: setting it to an empty value also passes true. The
    // capture starts before the game does, so errors logged while booting reach the check at the
    // end.
    platform::LogCapture log(std::getenv("CONFIG_PLAY_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    p::StartInCity();
    // A fatal assertion inside a helper leaves only that helper, so the test has to ask for the
    // failure itself before going on.
    ASSERT_FALSE(HasFatalFailure());
    p::Step(20);

    CitySurvivorData& rook = Hire("config-rook", "Rook");
    CitySurvivorData& ash = Hire("config-ash", "Ash");
    Hire("config-wren", "Wren");
    // Zero and four days cover both colours of the days row: the empty colour for Rook and the
    // normal colour for Ash.
    rook.CitySurvivorStatsData().SetDaysInShelter(0);
    ash.CitySurvivorStatsData().SetDaysInShelter(4);
    // Ash walks in the city.
    ash.SetCitySurvivorActive(true);
    CitySurvivorsManager* manager = CitySurvivorsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The record was hired inactive and is changed behind the manager's back, so the manager is
    // told before the test waits for a walking actor.
    manager->CitySurvivorStatusChange(&ash);
    CitySurvivor* walker = nullptr;
    ASSERT_TRUE(p::StepUntil(
        [&] { return manager->GetCitySurvivorInScene(ash, walker, true) && walker != nullptr; },
        300))
        << p::DescribeScreen();
    p::Body()->GetBag()->AddItems(ItemIds::Tier1Helmet, 1);

    // Rook's information, stats and equipment, the bag hidden.
    CitySurvivorConfigWindow* config = OpenConfig(rook);
    ASSERT_NE(config, nullptr) << p::DescribeScreen();
    CitySurvivorInfoDataModuleUI* info = config->InfoModule();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(config->Header(), nullptr);
    EXPECT_EQ(config->Header()->Title()->text(),
              ToUpperInvariant(VantorLocalization::Get("CITY_SURVIVOR_INFO_WINDOW_TITLE_KEY")));
    EXPECT_EQ(info->NameText()->text(), "Rook");
    EXPECT_FALSE(info->ProfessionText()->text().empty());
    CitySurvivorsStatsModule* stats = info->StatsModule();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->DaysRow()->ValueText()->text(), "0");
    EXPECT_EQ(stats->DaysRow()->ValueText()->color(), stats->EmptyColor())
        << "no day in the shelter yet";
    EXPECT_EQ(stats->LanguageRow()->ValueText()->color(), stats->SpecialColor());
    EXPECT_EQ(config->EquipModule()->AttackText()->text(), "0");
    // The three slot views must share the survivor's own inventory object. That is why an item
    // equipped through the window can be checked on the record and on the widget alike.
    for (auto slot : {CitySurvivorEquipModuleUI::Slot::Weapon,
                      CitySurvivorEquipModuleUI::Slot::Head, CitySurvivorEquipModuleUI::Slot::Feet})
        EXPECT_EQ(config->EquipModule()->SlotView(slot)->GetInventory(), rook.Inventory());
    EXPECT_TRUE(Shown(info));
    EXPECT_FALSE(Shown(config->BagView()));

    // The bag button shows the bag; the helmet tapped there and equipped
    // moves onto Rook's head; cancel goes back to the information.
    ASSERT_TRUE(p::Tap(info->GreenButton())) << p::DescribeScreen();
    EXPECT_EQ(config->State(), CitySurvivorConfigWindow::WindowState::Inventory);
    ASSERT_TRUE(Shown(config->BagView()));
    EXPECT_FALSE(Shown(info));
    const int helmet = BagStackOf(ItemIds::Tier1Helmet);
    ASSERT_GE(helmet, 0);
    EXPECT_FALSE(Shown(config->BagView()->EquipButtonWidget())) << "nothing selected yet";
    ASSERT_TRUE(p::Tap(config->BagView()->SlotView(helmet))) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(config->BagView()->EquipButtonWidget())) << p::DescribeScreen();
    // Just one helmet was added, so finding none shows that equipping moves the item and does not
    // copy it.
    EXPECT_EQ(BagStackOf(ItemIds::Tier1Helmet), -1);
    // Index 2 of the survivor's inventory is the slot behind the head view. The item is checked
    // here on the record and below on the widget.
    const InventorySlot* head = rook.Inventory()->GetSlot(2);
    ASSERT_NE(head, nullptr);
    ASSERT_FALSE(head->IsEmpty());
    EXPECT_EQ(head->InventoryItem()->Id(), ItemIds::Tier1Helmet);
    EXPECT_FALSE(config->EquipModule()->SlotView(CitySurvivorEquipModuleUI::Slot::Head)->IsEmpty());
    ASSERT_TRUE(p::Tap(config->BagView()->CancelButtonWidget())) << p::DescribeScreen();
    EXPECT_TRUE(Shown(info));

    // The rename: each name that breaks a rule shows its toast and keeps the
    // popup; ten letters are taken.
    ASSERT_TRUE(p::Tap(info->EditNameButton())) << p::DescribeScreen();
    // The pointer is used again after the popup has closed: the cancelled rename further down
    // types into the same object, so this relies on the window being reused when it opens again.
    auto* editor = p::OpenWindow<EditTextWindow>(WindowTypes::EditText);
    ASSERT_NE(editor, nullptr) << p::DescribeScreen();
    EXPECT_EQ(editor->TitleLabel()->text(), "Rook");
    // Eleven letters are one over the limit. Three spaces count as an empty name, not as bad
    // characters, while a space between letters is a bad character. The last name ends in an
    // accented letter stored as two UTF-8 bytes; at four characters it is well within the length,
    // so only the character rule can refuse it.
    const struct {
        const char* typed;
        const char* key;
    } refused[] = {
        {"Abcdefghijk", "_NAME_LENGTH"},
        {"   ", "_NAME_EMPTY"},
        {"Ro ok", "_NAME_CHARS"},
        {"Ren\xC3\xA9", "_NAME_CHARS"},
    };
    for (const auto& r : refused) {
        ASSERT_TRUE(p::TypeInto(editor->Field(), r.typed)) << p::DescribeScreen();
        ASSERT_TRUE(p::Tap(editor->AcceptButton())) << r.typed;
        // Toasts of earlier rows may still be on screen, so the last entry is the one compared.
        const std::vector<std::string> toasts = p::ShownToasts();
        ASSERT_FALSE(toasts.empty()) << r.typed;
        EXPECT_EQ(toasts.back(), VantorLocalization::Get(r.key)) << r.typed;
        EXPECT_TRUE(editor->IsActive()) << r.typed;
        EXPECT_EQ(rook.Name(), "Rook") << r.typed;
    }
    // Exactly ten characters, and digits are allowed. The record and the label in the window
    // behind the popup must both change without the window being opened again.
    ASSERT_TRUE(p::TypeInto(editor->Field(), "Rookwood42"));
    ASSERT_TRUE(p::Tap(editor->AcceptButton()));
    EXPECT_FALSE(editor->IsActive());
    EXPECT_EQ(rook.Name(), "Rookwood42");
    EXPECT_EQ(info->NameText()->text(), "Rookwood42");
    // Cancelling a rename keeps the name.
    ASSERT_TRUE(p::Tap(info->EditNameButton()));
    ASSERT_TRUE(p::TypeInto(editor->Field(), "Other"));
    ASSERT_TRUE(p::Tap(editor->CancelButton()));
    EXPECT_FALSE(editor->IsActive());
    EXPECT_EQ(rook.Name(), "Rookwood42");
    ASSERT_TRUE(p::Tap(config->CloseButton())) << p::DescribeScreen();
    // Closing may take some frames, so the test waits for it before opening the window for the
    // next survivor.
    ASSERT_TRUE(p::StepUntil([config] { return !config->IsActive(); }, 50));

    // Ash is expelled: confirmed in the two-option window, it leaves the
    // scene and the city, both windows close, and the save forgets it.
    config = OpenConfig(ash);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->InfoModule()->StatsModule()->DaysRow()->ValueText()->color(),
              config->InfoModule()->StatsModule()->NormalColor());
    ASSERT_TRUE(p::Tap(config->InfoModule()->RedButton())) << p::DescribeScreen();
    Window* confirm = p::OpenWindow(WindowTypes::DualOption);
    ASSERT_NE(confirm, nullptr) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(confirm->transform()->Find("Panel/Accept"))) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([config] { return !config->IsActive(); }, 50)) << p::DescribeScreen();
    EXPECT_EQ(p::OpenWindow(WindowTypes::DualOption), nullptr);
    const auto& hired = p::Player()->CityData().m_citySurvivorsData;
    ASSERT_EQ(hired.size(), 2u);
    for (const auto& survivor : hired)
        EXPECT_NE(survivor->UniqueID(), "config-ash");
    EXPECT_EQ(InventoryController::Instance()->MainInventory(), nullptr)
        << "the inventory controller keeps no expelled survivor's equipment";
    // The manager's list can hold empty entries and actors that are hidden or not in use. Those
    // are skipped, since only an actor in use stands for a survivor in the scene.
    for (const auto& actor : manager->CitySurvivorsActive())
        if (actor && actor->gameObject()->activeInHierarchy() && actor->InUse()) {
            EXPECT_NE(actor->CitySurvivorData()->UniqueID(), "config-ash");
        }

    ASSERT_TRUE(p::StepUntil(
        [] {
            const std::string saved = SavedText();
            // Both conditions have to hold for the same text. The missing ID alone would also be
            // true of the empty text SavedText gives when there is no body, and the new name rules
            // that out.
            return saved.find("Rookwood42") != std::string::npos &&
                   saved.find("config-ash") == std::string::npos;
        },
        200))
        << SavedText().substr(0, 2000);
    EXPECT_EQ(p::LoggedErrors(log), "");
}

TEST_F(SurvivorConfigPlayTest, OpensFromAManagementRowWithASurvivorOfTheSavedGame) {
    // A save whose city has three hired survivors, as `survivor save show`
    // prints it.
    p::SeedSurvivorsSave(Assets(), platform::Application::persistentDataPath(), 3, 7);
    ASSERT_FALSE(HasFatalFailure());
    // The names are read from the save before the game restarts on another folder, to be compared
    // later with what the window shows.
    std::vector<std::string> saved;
    const nlohmann::json seeded = p::ShownSave();
    for (const nlohmann::json& survivor : seeded["body"]["m_survivors"])
        saved.push_back(survivor.value("Name", std::string()));
    ASSERT_EQ(saved.size(), 3u);

    // The order matters: the running game ends, the fixture moves to a new folder, and the seeded
    // data is copied there before the boot that has to load it. Existing files are overwritten so
    // that the seeded ones win.
    EndGame();
    StartFresh(Root() / "seeded");
    std::filesystem::copy(Root() / "data", Root() / "seeded",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // Created after the seeding and the restart, so the final check covers only the run that loads
    // the save.
    platform::LogCapture log(std::getenv("CONFIG_PLAY_ECHO") != nullptr);
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());

    // The HUD menu's survivors entry, then the first row's information button.
    p::OpenHudMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p::Tap("Menu/Background/Survivors")) << p::DescribeScreen();
    SurvivorsManagementWindow* management = nullptr;
    ASSERT_TRUE(p::StepUntil(
        [&management] {
            management =
                p::OpenWindow<SurvivorsManagementWindow>(WindowTypes::CitySurvivorsManagement);
            return management != nullptr;
        },
        300))
        << p::DescribeScreen();
    CitySurvivorElementUI* row = management->ScrollUI()->CitySurvivorElementsUI().front().Get();
    ASSERT_NE(row->Survivor(), nullptr);
    // A copy, because the record does not outlast the expel while the name is still needed to
    // search the save. Which survivor comes first is left open, hence the lookup among all saved
    // names.
    const std::string name = row->Survivor()->Name();
    EXPECT_NE(std::find(saved.begin(), saved.end(), name), saved.end()) << name;
    ASSERT_TRUE(p::Tap(row->InfoButton())) << p::DescribeScreen();
    auto* config = p::OpenWindow<CitySurvivorConfigWindow>(WindowTypes::CitySurvivorConfig);
    ASSERT_NE(config, nullptr) << p::DescribeScreen();
    EXPECT_EQ(config->ShownSurvivor(), row->Survivor());
    EXPECT_EQ(config->InfoModule()->NameText()->text(), name);
    // The text key is the type's name in capitals plus a suffix: Doctor gives DOCTOR_KEY.
    const std::string professionKey =
        ToUpperInvariant(KQZ_Extensions::NameOf(row->Survivor()->ProfessionType())) + "_KEY";
    EXPECT_EQ(config->InfoModule()->ProfessionText()->text(),
              ToUpperInvariant(VantorLocalization::Get(professionKey)));
    // Without this, a lookup that merely returned the key would pass the comparison above, as both
    // sides would hold the same raw key.
    EXPECT_NE(config->InfoModule()->ProfessionText()->text(), professionKey)
        << "the profession has a text";

    // Expelled from there, the survivor is gone from the city and the save.
    ASSERT_TRUE(p::Tap(config->InfoModule()->RedButton())) << p::DescribeScreen();
    Window* confirm = p::OpenWindow(WindowTypes::DualOption);
    ASSERT_NE(confirm, nullptr) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(confirm->transform()->Find("Panel/Accept"))) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([config] { return !config->IsActive(); }, 50)) << p::DescribeScreen();
    // Three seeded survivors less one leaves two, first in memory and then, once it is written, in
    // the save.
    EXPECT_EQ(p::Player()->CityData().m_citySurvivorsData.size(), 2u);
    ASSERT_TRUE(
        p::StepUntil([] { return p::ShownSave()["body"]["m_survivors"].size() == 2; }, 200));
    const nlohmann::json after = p::ShownSave();
    // Searching by name relies on the seeded survivors having different names.
    for (const nlohmann::json& survivor : after["body"]["m_survivors"])
        EXPECT_NE(survivor.value("Name", std::string()), name);
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
