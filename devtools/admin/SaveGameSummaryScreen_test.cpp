/*
 * Drives the save summary screen through its button handlers and per-frame input, then checks what
 * it shows and what it wrote to the records. A typical test loads bag and equipment records,
 * selects a slot, calls a handler or ReadFrame, and compares panels, picker entries or record
 * types. Handlers act on the current selection, so loading comes first, selecting second and
 * acting third. The table tests run their cases on one screen object, so state left by one case
 * reaches the next unless it is set again. The last fixture adds a player with real inventories to
 * follow edits past the records.
 */
#include "devtools/admin/SaveGameSummaryTestSupport.h"

using namespace game;
using namespace game::summary_testing;

namespace {

// The names of the panels and buttons shown, in a fixed order.
std::string Shown(const SaveGameSummary::Panels& p) {
    std::string out;
    // The row order here is the word order in the expected strings below, so moving a row or
    // adding a flag that is on breaks those strings even when the screen is unchanged.
    const std::pair<bool, const char*> all[] = {
        {p.repair, "repair"},
        {p.fill, "fill"},
        {p.emptySlot, "empty"},
        {p.trash, "trash"},
        {p.add, "add"},
        {p.global, "global"},
        {p.error, "error"},
        {p.minusEnabled, "minus"},
        {p.plusEnabled, "plus"},
        {p.repairButton, "repairButton"},
        {p.fillButton, "fillButton"},
        {p.maxMessage, "max"},
        {p.equipButton, "equip"},
        {p.unequipButton, "unequip"},
        {p.changeButton, "change"},
    };
    for (const auto& [on, name] : all) {
        // The space goes in front of the second and later names, so there is none at either end:
        // fill and trash give "fill trash", and no flags at all give an empty string.
        if (on)
            out += out.empty() ? name : std::string(" ") + name;
    }
    return out;
}

TEST_F(SaveGameSummaryScreenTest, TheSelectionShowsThePanelsItsSlotAllows) {
    struct Case {
        const char* name;
        Location location;
        int index;  // record order for the equipment
        bool unsafe;
        std::string shown;
    };
    // The index points into the records loaded in the loop. Bag 0 holds 2 bandages and can still
    // grow, so plus and fillButton are on; bag 1 holds 5, a full stack, so both go and max
    // appears. The item without a model is listed twice to show that the unsafe switch alone adds
    // repair and equip while the error stays.
    const std::vector<Case> cases = {
        {"a partial stack", Location::Bag, 0, false, "fill trash minus plus fillButton"},
        {"a full stack", Location::Bag, 1, false, "fill trash minus max"},
        {"an equipable bag item", Location::Bag, 2, false, "repair trash max equip"},
        {"an empty bag slot", Location::Bag, 3, false, "empty max"},
        {"an item without a model", Location::Bag, 4, false, "trash error max"},
        {"an item without a model, unsafe", Location::Bag, 4, true, "repair trash error max equip"},
        {"a worn equipment item", Location::Equipment, 1, false,
         "repair trash repairButton max unequip"},
        {"an equipment item as new", Location::Equipment, 0, false,
         "repair trash max unequip change"},
        {"a global slot", Location::Global, 0, false, "global minus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, not just for the unsafe case, because the switch would otherwise stay
        // on for the cases after it.
        m_summary->SetCanEquipUnsafe(c.unsafe);
        // Eight bag records and three equipment records, reloaded per case. The shotgun at 0.5 is
        // the worn item that brings up repairButton; the helmet, loaded without a durability, is
        // the one "as new".
        Load({Item(kBandage, 2), Item(kBandage, 5), Item(kPistol), None(), Item(kModelless), None(),
              None(), None()},
             {Item(kHelmet), Item(kShotgun, 1, 0.5f), None()});
        // Fatal on failure, since the panels read next would then belong to some other selection.
        ASSERT_TRUE(m_summary->Select(c.location, c.index));
        EXPECT_EQ(Shown(m_summary->SelectionPanels()), c.shown);
    }
    // The global slot is still selected here, because it is the last case of the table; a case
    // added after it would change what is selected for these reads.
    EXPECT_EQ(m_summary->GlobalInput(), "300");
    EXPECT_EQ(m_summary->GlobalAddText(), "+250");
    EXPECT_EQ(m_summary->GlobalRemoveText(), "-250");
    // The last round loaded the same records with the unsafe switch off, so bag 4 is again the
    // item without a model.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 4));
    EXPECT_EQ(m_summary->ErrorText(), "No Prefab!");
    EXPECT_TRUE(m_summary->DescriptionShown());
    // The selection switched off hides its panels.
    m_summary->ClearSelection();
    EXPECT_FALSE(m_summary->SelectionPanels().trash);
    EXPECT_FALSE(m_summary->SelectionPanels().error);
    EXPECT_FALSE(m_summary->DescriptionShown());
}

TEST_F(SaveGameSummaryScreenTest, SlotsShowTheirRecordsAndMarkWhatCannotBeShown) {
    // Bag 2 has an id the item database does not know and bag 3 a known item with quantity 0: one
    // must be marked as an error, the other must pass as an ordinary empty slot.
    Load({Item(kBandage, 3), Item(kPistol, 1, 0.2f), Item(999), Item(kStone, 0), None(), None(),
          None(), None()},
         {Item(kHelmet), Item(kPistol), None()});
    // Record order head, main, secondary shows as main, secondary, head.
    EXPECT_EQ(m_summary->EquipmentSlots()[2].Data()->Type(), Id(kHelmet));
    EXPECT_EQ(m_summary->EquipmentSlots()[0].Data()->Type(), Id(kPistol));
    // A reference to the screen's own slots, so the checks after the delete below see their new
    // state without fetching them again.
    const std::vector<SimpleItemSlot>& bag = m_summary->BagSlots();
    EXPECT_EQ(bag[0].QuantityText(), "3");
    EXPECT_FALSE(bag[0].DurabilityShown());
    // The bandage shows a count and no durability, the pistol shows durability; at 0.2 its colour
    // is already the red one.
    EXPECT_TRUE(bag[1].DurabilityShown());
    EXPECT_EQ(bag[1].DurabilityColor(), SimpleItemSlot::RED);
    EXPECT_FALSE(bag[2].IsValid());
    EXPECT_EQ(bag[2].ErrorMessage(), "Missing!");
    EXPECT_TRUE(bag[3].WatermarkShown()) << "a stack of none shows as empty";
    EXPECT_TRUE(bag[3].Interactable());
    // Bag slots beyond the records stay locked.
    EXPECT_FALSE(bag[8].Interactable());
    // Eight records cover slots 0 to 7, so 8 is the first locked slot, and Select reports the
    // refusal through its return value.
    EXPECT_FALSE(m_summary->Select(Location::Bag, 8));
    EXPECT_EQ(m_summary->GlobalSlots()[0].QuantityText(), "300");
    // A slot that is not valid can still be selected; otherwise the unknown item could not be
    // deleted through the screen.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 2));
    EXPECT_EQ(m_summary->SelectedItemText(),
              "<b>999</b>: <color=red>Not found in the Item Database</color>");
    EXPECT_TRUE(m_summary->SelectionPanels().error);
    // Deleted, the unknown item leaves an empty slot without its error.
    m_summary->OnDeleteConfirmButton();
    EXPECT_TRUE(bag[2].IsValid());
    EXPECT_FALSE(m_summary->SelectionPanels().error);
    EXPECT_TRUE(m_summary->SelectionPanels().emptySlot);
}

TEST_F(SaveGameSummaryScreenTest, EquippingTakesTheFirstFreeSlotThatAcceptsTheItem) {
    struct Case {
        const char* name;
        ItemList equipment;
        std::vector<int> worn;
        int bagAfter;
    };
    // Both lists are in record order, head, main, secondary, and 0 stands for an empty record. In
    // the last case knife and axe fill both weapon slots, so the pistol takes main, the first that
    // accepts it, and the knife moves to the bag record the pistol came from.
    const std::vector<Case> cases = {
        {"the first free main slot", {None(), None(), None()}, {0, kPistol, 0}, 0},
        {"the secondary slot when the main one is taken",
         {None(), Item(kKnife), None()},
         {0, kKnife, kPistol},
         0},
        {"a swap with the first that accepts it",
         {None(), Item(kKnife), Item(kAxe)},
         {0, kPistol, kAxe},
         kKnife},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Item(kPistol), None(), None(), None(), None(), None(), None(), None()}, c.equipment);
        ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
        m_summary->OnEquipButton();
        EXPECT_EQ(Types(EquipmentRecords()), c.worn);
        // This is the record the pistol left: 0 after a move into a free slot, the displaced
        // item's id after a swap.
        EXPECT_EQ(static_cast<int>(BagRecords()[0]->Type()), c.bagAfter);
        EXPECT_TRUE(m_summary->AnyChanges());
    }
}

TEST_F(SaveGameSummaryScreenTest, ThePickerFillsTheSelectedSlotAndStaysOpenForTheNextBagSlot) {
    Load({Item(kStone), None(), Item(kScrap), None(), None(), None(), None(), None()});
    ASSERT_TRUE(m_summary->Select(Location::Bag, 1));
    m_summary->OnAddItemButton();
    EXPECT_TRUE(m_summary->ItemPopupShown());
    EXPECT_TRUE(m_summary->PopupTabsShown());
    EXPECT_EQ(m_summary->ConfirmAddText(), "Add");
    // While the picker is open the inventories behind it are dimmed and take no input; closing it
    // makes them interactable again, which is checked further down.
    EXPECT_FALSE(m_summary->InventoriesInteractable());
    EXPECT_FLOAT_EQ(m_summary->InventoriesAlpha(), 0.25f);
    ASSERT_TRUE(SelectEntry(kBandage));
    // The add panel belongs to a chosen picker entry, so it is checked after SelectEntry and
    // before the confirm.
    EXPECT_TRUE(m_summary->SelectionPanels().add);
    m_summary->OnAddItemConfirmButton();
    EXPECT_EQ(BagRecords()[1]->Type(), Id(kBandage));
    EXPECT_EQ(BagRecords()[1]->Quantity(), 5) << "a stack is added full";
    EXPECT_TRUE(m_summary->AnyChanges());
    EXPECT_TRUE(m_summary->ItemPopupShown());
    // Slot 1 has just been filled and slot 2 holds scrap, so the selection skips to 3.
    EXPECT_EQ(OnSlot(Location::Bag), 3) << "the next empty bag slot";

    // A slot holding an item: the picker offers its kind; an equipment
    // slot closes the picker once chosen.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    m_summary->OnAddItemButton();
    EXPECT_EQ(m_summary->ConfirmAddText(), "Select");
    // Nothing was chosen by hand here: opening the picker on a filled slot selects the entry of
    // the item in that slot, and the button reads "Select" instead of "Add".
    ASSERT_NE(m_summary->SelectedItem(), nullptr);
    EXPECT_EQ(m_summary->SelectedItem()->Data()->Type(), Id(kStone));
    m_summary->OnCloseItemPopup();
    EXPECT_TRUE(m_summary->InventoriesInteractable());
    // Equipment record 0 is the head slot. The slot itself decides what is offered, so the tabs
    // are hidden.
    ASSERT_TRUE(m_summary->Select(Location::Equipment, 0));
    m_summary->OnAddItemButton();
    EXPECT_FALSE(m_summary->PopupTabsShown());
    ASSERT_TRUE(SelectEntry(kHelmet));
    m_summary->OnAddItemConfirmButton();
    EXPECT_EQ(EquipmentRecords()[0]->Type(), Id(kHelmet));
    EXPECT_FALSE(m_summary->ItemPopupShown());
    EXPECT_TRUE(m_summary->ScreenShown()) << "only the live-game overlay hides";
}

TEST_F(SaveGameSummaryScreenTest, TheTabsAndTheSelectedSlotFilterThePickerInItsOrder) {
    // The picker's order with no filter. The filtered lists below keep this relative order, and
    // the comparison is exact, so a change in sorting fails here as well.
    const std::vector<int> all = {kHatchet, kPickaxe, kPistol, kShotgun, kModelless, kKnife,
                                  kAxe,     kGrenade, kPills,  kBandage, kRadio,     kStone,
                                  kScrap,   kShorts,  kPants,  kCap,     kHelmet,    kBackpack};
    struct Case {
        const char* name;
        Location location;
        int index;
        int tab;
        int subFilter;
        std::vector<int> shown;
        bool subRow;
    };
    // Bag 1 is an empty slot, for which tab and sub-filter decide. For the equipment cases the
    // slot decides: the head slot is given tab 4, resources and loot, yet lists only the cap and
    // helmet. The sub-filter row shows for the weapons tab and for the two weapon slots.
    const std::vector<Case> cases = {
        {"all", Location::Bag, 1, 0, 0, all, false},
        {"weapons and tools",
         Location::Bag,
         1,
         1,
         0,
         {kHatchet, kPickaxe, kPistol, kShotgun, kModelless, kKnife, kAxe, kGrenade},
         true},
        {"ranged weapons", Location::Bag, 1, 1, 1, {kPistol, kShotgun, kModelless}, true},
        {"melee weapons and tools",
         Location::Bag,
         1,
         1,
         2,
         {kHatchet, kPickaxe, kKnife, kAxe},
         true},
        {"other weapons", Location::Bag, 1, 1, 3, {kGrenade}, true},
        {"clothes and bags",
         Location::Bag,
         1,
         2,
         0,
         {kShorts, kPants, kCap, kHelmet, kBackpack},
         false},
        {"consumables and radios", Location::Bag, 1, 3, 0, {kPills, kBandage, kRadio}, false},
        {"resources and loot", Location::Bag, 1, 4, 0, {kStone, kScrap}, false},
        {"a tab that does not exist", Location::Bag, 1, 5, 0, {}, false},
        {"the head slot, whatever the tab", Location::Equipment, 0, 4, 0, {kCap, kHelmet}, false},
        {"the main slot: no tools",
         Location::Equipment,
         1,
         0,
         0,
         {kPistol, kShotgun, kModelless, kKnife, kAxe, kGrenade},
         true},
        {"the secondary slot takes usable items",
         Location::Equipment,
         2,
         0,
         0,
         {kPistol, kShotgun, kModelless, kKnife, kAxe, kGrenade, kCap},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Item(kStone), None(), None(), None(), None(), None(), None(), None()});
        ASSERT_TRUE(m_summary->Select(c.location, c.index));
        m_summary->OnAddItemButton();
        // The filters are set after the picker is opened for the selected slot, so the list
        // reflects slot, tab and sub-filter together.
        m_summary->OnSetFilter(c.tab, true);
        m_summary->OnSetSubFilter(c.subFilter, true);
        // A tab switched off counts for nothing.
        m_summary->OnSetFilter(0, false);
        EXPECT_EQ(PickerIds(), c.shown);
        EXPECT_EQ(m_summary->PopupSubHeader().rowShown, c.subRow);
        // Both filters go back to 0 before the picker closes, so the next case does not open with
        // this one's choice.
        m_summary->OnSetSubFilter(0, true);
        m_summary->OnSetFilter(0, true);
        m_summary->OnCloseItemPopup();
    }
}

TEST_F(SaveGameSummaryScreenTest, TheSubHeaderFitsTheTabOrTheSelectedSlot) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    using H = SaveGameSummary::SubHeader;
    struct Case {
        const char* name;
        Location location;
        int index;
        int tab;
        H header;
    };
    // The first float is 112 when a bag slot has the weapons tab open and 60 otherwise, even for
    // the main weapon slot, whose row is shown too. The other two depend on where the selected
    // slot is: 45 and -105 for the bag, 0 and -60 for equipment.
    const std::vector<Case> cases = {
        {"a bag slot on the weapons tab", Location::Bag, 0, 1, {true, 112.0f, 45.0f, -105.0f}},
        {"a bag slot on another tab", Location::Bag, 0, 2, {false, 60.0f, 45.0f, -105.0f}},
        {"the main weapon slot", Location::Equipment, 1, 2, {true, 60.0f, 0.0f, -60.0f}},
        {"the head slot", Location::Equipment, 0, 1, {false, 60.0f, 0.0f, -60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_summary->Select(c.location, c.index));
        m_summary->OnSetFilter(c.tab, true);
        // The picker is never opened in this test, so the sub-header is refreshed directly after
        // the selection and the tab are in place.
        m_summary->RefreshSubHeader();
        EXPECT_EQ(m_summary->PopupSubHeader(), c.header);
    }
}

TEST_F(SaveGameSummaryScreenTest, SortMethodPutsKindsInTheirOrderThenLowerIdsFirst) {
    auto find = [&](int id) { return ItemDatabase::Instance()->GetItem(Id(id)); };
    struct Case {
        int x, y;
        bool xFirst;
    };
    const std::vector<Case> cases = {
        {kHatchet, kPistol, true},    // tools before weapons
        {kHatchet, kPickaxe, true},   // cutting before mining
        {kPistol, kKnife, true},      // ranged before melee
        {kShotgun, kPistol, false},   // pistols first
        {kAxe, kKnife, false},        // knives before axes
        {kKnife, kGrenade, true},     // melee before throwables
        {kPills, kBandage, true},     // healing over time first
        {kRadio, kStone, true},       // radios before resources
        {kStone, kScrap, true},       // resources before loot
        {kScrap, kPants, true},       // loot before clothes
        {kPants, kHelmet, true},      // trousers before head wear
        {kCap, kHelmet, true},        // the wider slot type first
        {kShorts, kPants, true},      // fewer bag slots first
        {kHelmet, kBackpack, true},   // clothes before the rest
        {kBandage, kBandage, false},  // a tie
    };
    for (const Case& c : cases) {
        // Only the sign counts: a negative result puts the first item ahead.
        EXPECT_EQ(SaveGameSummary::SortMethod(find(c.x), find(c.y)) < 0, c.xFirst)
            << c.x << " before " << c.y;
        // Sorting needs a comparison that flips when its arguments do, so each pair is also tried
        // in reverse. The tie is left out, because neither order may come out negative there.
        if (c.x != c.y) {
            EXPECT_EQ(SaveGameSummary::SortMethod(find(c.y), find(c.x)) < 0, !c.xFirst)
                << c.y << " before " << c.x;
        }
    }
}

TEST_F(SaveGameSummaryScreenTest, ArrowsWrapInThePickerAndStopAtTheBagsEdges) {
    Load({Item(kStone), None(), None(), None(), None(), None(), None(), None()});
    ASSERT_TRUE(m_summary->Select(Location::Bag, 1));
    m_summary->OnAddItemButton();
    // The expected targets below are worked out for this count, so a different number of entries
    // stops the test at once.
    const int n = static_cast<int>(PickerIds().size());  // 18: rows of 7, 7 and 4
    ASSERT_EQ(n, 18);
    struct Case {
        const char* name;
        int from;
        int dx, dy;
        int to;
    };
    // An index is row times 7 plus column. Up from 2 wraps to the last row at 14 + 2 = 16; up from
    // 5 would need 19, which is past the 18 entries, so it stops one row higher at 7 + 5 = 12.
    const std::vector<Case> picker = {
        {"left on the first entry", 0, -1, 0, n - 1},
        {"up in the first row, a column the last row has", 2, 0, -1, 16},
        {"up in the first row, a column it lacks", 5, 0, -1, 12},
        {"right on the last entry", n - 1, 1, 0, 0},
        {"down from the last row", 15, 0, 1, 1},
        {"down in the middle", 3, 0, 1, 10},
    };
    for (const Case& c : picker) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_summary->Select(Location::ItemPopup, c.from));
        m_summary->StepSelection(c.dx, c.dy, 0.0f);
        EXPECT_EQ(OnSlot(Location::ItemPopup), c.to);
    }
    m_summary->OnCloseItemPopup();
    // The bag has 8 slots in rows of 4, so down from 1 gives 5, while down from 5 would give 9 and
    // stays put. Unlike the picker, no step wraps.
    const std::vector<Case> bag = {
        {"right on the last bag slot", 7, 1, 0, 7},
        {"down below the bag", 5, 0, 1, 5},
        {"down in the bag", 1, 0, 1, 5},
        {"left on the first", 0, -1, 0, 0},
    };
    for (const Case& c : bag) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_summary->Select(Location::Bag, c.from));
        m_summary->StepSelection(c.dx, c.dy, 0.0f);
        EXPECT_EQ(OnSlot(Location::Bag), c.to);
    }
    // The equipment steps in its own two columns, screen order.
    ASSERT_TRUE(m_summary->Select(Location::Equipment, 1));  // screen slot 0
    m_summary->StepSelection(1, 0, 0.0f);
    EXPECT_EQ(OnSlot(Location::Equipment), 1);
}

TEST_F(SaveGameSummaryScreenTest, AStepKeepsTheChosenEntryInView) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    m_summary->OnAddItemButton();
    // Rows of 100 in a list of 500, two rows in view.
    m_summary->SetPopupLayout({200.0f, 500.0f, -50.0f, 100.0f, 100.0f});
    struct Case {
        int dy;
        int to;
        float scroll;
    };
    // Each case starts where the one before it ended, so their order matters. Scroll is 1 at the
    // top and 0 at the bottom, with 500 - 200 = 300 to travel. Going down keeps 75 clear below the
    // row: the second row ends at 200, so the view must reach 275, an offset of 75 and a scroll of
    // 1 - 75/300 = 0.75. Going up aligns the row's top with the view, so the second row gives an
    // offset of 100.
    const std::vector<Case> cases = {
        {1, 7, 0.75f},                    // the second row's margin comes into view
        {1, 14, 1.0f - 175.0f / 300.0f},  // the third row's bottom comes up
        {-1, 7, 1.0f - 100.0f / 300.0f},  // the second row's top comes down
        {-1, 0, 1.0f},                    // back at the top
    };
    ASSERT_TRUE(m_summary->Select(Location::ItemPopup, 0));
    for (const Case& c : cases) {
        m_summary->StepSelection(0, c.dy, 0.0f);
        ASSERT_EQ(OnSlot(Location::ItemPopup), c.to);
        EXPECT_NEAR(m_summary->PopupScroll(), c.scroll, 1e-5f) << c.to;
    }
}

TEST_F(SaveGameSummaryScreenTest, AHeldArrowRepeatsFasterAsItHeatsUp) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    m_summary->OnAddItemButton();
    ASSERT_TRUE(m_summary->Select(Location::ItemPopup, 0));
    const float dt = 0.025f;
    std::vector<float> steps;
    int at = 0;
    // 80 frames of 0.025 s make 2 seconds, enough for the heat to reach its limit and for repeats
    // at full speed to follow.
    for (int frame = 0; frame < 80; ++frame) {
        SaveGameSummary::FrameInput input;
        input.unscaledTime = static_cast<float>(frame) * dt;
        input.deltaTime = dt;
        // Pressed on the first frame only and held on all of them, as a real key would report it;
        // the first step comes from the press, the later ones from holding.
        input.arrowDown[0] = frame == 0;
        input.arrowHeld[0] = true;
        m_summary->ReadFrame(input);
        // Steps are seen from outside, as a change of the selected entry, and their times are kept
        // so that the gaps can be compared.
        if (OnSlot(Location::ItemPopup) != at) {
            at = OnSlot(Location::ItemPopup);
            steps.push_back(input.unscaledTime);
        }
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.0f) << "the press steps at once";
    // A step can only fall on a frame, so a gap may be off by up to one frame, dt, plus rounding.
    EXPECT_NEAR(steps[1] - steps[0], 0.2f, dt + 1e-4f) << "the first repeat";
    EXPECT_NEAR(steps.back() - steps[steps.size() - 2], 0.075f, dt + 1e-4f)
        << "the repeat once the heat reached 1";
    // Exactly 1 after 2 seconds of holding: the heat stops there instead of growing on.
    EXPECT_FLOAT_EQ(m_summary->StepHeat(), 1.0f);
    // Released, the heat falls four times as fast.
    SaveGameSummary::FrameInput released;
    // At 4 per second, 0.1 s takes 0.4 off the full heat and leaves 0.6.
    released.deltaTime = 0.1f;
    m_summary->ReadFrame(released);
    EXPECT_NEAR(m_summary->StepHeat(), 0.6f, 1e-5f);
}

TEST_F(SaveGameSummaryScreenTest, ADoubleTapRunsTheDefaultActionOfTheSlotUnderThePointer) {
    struct Case {
        const char* name;
        float gap;
        float apart;  // of the screen width
        bool opens;
    };
    // Each failing case breaks one condition and keeps the other, so the time and the distance
    // limit are tested separately.
    const std::vector<Case> cases = {
        {"close in time and place", 0.3f, 0.03f, true},
        {"too slow", 0.5f, 0.03f, false},
        {"too far apart", 0.3f, 0.06f, false},
    };
    float now = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Item(kStone), None(), None(), None(), None(), None(), None(), None()});
        // Reports bag slot 2 for any position, so the distance between the taps is judged by
        // itself and not by which slot they hit.
        m_summary->SetSlotHit([](platform::Vector2) {
            return std::optional<SaveGameSummary::SlotAt>({Location::Bag, 2});
        });
        SaveGameSummary::FrameInput tap;
        tap.screenWidth = 1000.0f;
        tap.pointerDown = true;
        // Moving on by 10 seconds per case keeps a first tap from pairing with the last tap of the
        // case before.
        tap.unscaledTime = now += 10.0f;
        tap.pointer = {100.0f, 100.0f};
        m_summary->ReadFrame(tap);
        tap.unscaledTime += c.gap;
        // The distance is a share of the screen width: 0.03 of 1000 is 30, 0.06 is 60.
        tap.pointer.x += c.apart * tap.screenWidth;
        m_summary->ReadFrame(tap);
        EXPECT_EQ(m_summary->ItemPopupShown(), c.opens);
        // Slot 2 is empty, so its default action opens the picker. When the taps do not pair,
        // nothing is selected and OnSlot gives -1.
        EXPECT_EQ(OnSlot(Location::Bag), c.opens ? 2 : -1);
        m_summary->OnCloseItemPopup();
        m_summary->ClearSelection();
    }
}

TEST_F(SaveGameSummaryScreenTest, ReturnRunsTheDefaultActionAndEscapeBacksOut) {
    Load({Item(kPistol), None(), None(), None(), None(), None(), None(), None()},
         {None(), Item(kKnife), None()});
    SaveGameSummary::FrameInput enter;
    enter.returnDown = true;
    SaveGameSummary::FrameInput escape;
    escape.escapeDown = true;
    // Return on a bag weapon equips it.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    // The knife holds the main slot, so the pistol goes to the free secondary one, record 2, and
    // leaves bag record 0 empty.
    m_summary->ReadFrame(enter);
    EXPECT_EQ(EquipmentRecords()[2]->Type(), Id(kPistol));
    // On a worn item it takes it off, into the first free bag record.
    ASSERT_TRUE(m_summary->Select(Location::Equipment, 1));
    m_summary->ReadFrame(enter);
    EXPECT_EQ(EquipmentRecords()[1]->Type(), ItemIds::None);
    // Record 0 is free because the pistol left it above; these steps build on each other and
    // cannot be reordered.
    EXPECT_EQ(BagRecords()[0]->Type(), Id(kKnife));
    // On an empty slot it opens the picker, and there it adds the entry.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 1));
    m_summary->ReadFrame(enter);
    ASSERT_TRUE(m_summary->ItemPopupShown());
    ASSERT_TRUE(SelectEntry(kStone));
    m_summary->ReadFrame(enter);
    EXPECT_EQ(BagRecords()[1]->Type(), Id(kStone));
    // Escape closes the picker, then switches the selection off.
    m_summary->ReadFrame(escape);
    EXPECT_FALSE(m_summary->ItemPopupShown());
    EXPECT_NE(m_summary->SelectedSlot(), nullptr);
    m_summary->ReadFrame(escape);
    EXPECT_EQ(m_summary->SelectedSlot(), nullptr);
}

TEST_F(SaveGameSummaryScreenTest, ADisplayNameIsAskedOfTheSessionOnceItsDataIsReady) {
    // Declared ahead of the session that records into it, and still alive when the session is
    // destroyed at the end and makes its last calls.
    std::vector<rpc_testing::RpcCall> calls;
    auto* session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
    platform::GameSession signedIn;
    ASSERT_TRUE(game::testing::SignedInTestSession("u1", 3600, signedIn));
    session->SetSession(signedIn);
    session->SetRemoteProcedureClient(std::make_unique<rpc_testing::ServerDouble>(calls));
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    // Being connected is not enough: the request goes out only in the Ready state, and the early
    // one is dropped, not queued, since the count after the last request is still 1.
    session->SetState(SessionState::Connected);
    m_summary->OnSetDisplayName("Ada");
    EXPECT_TRUE(calls.empty()) << "the session's data is not ready";
    session->SetState(SessionState::Ready);
    m_summary->OnSetDisplayName("");
    EXPECT_TRUE(calls.empty()) << "an empty field asks nothing";
    m_summary->OnSetDisplayName("  Ada   Lovelace ");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "set_unique_display_name");
    // The screen may be gone when the answer comes.
    platform::Object::DestroyImmediate(m_summary->gameObject());
    // The reply arrives after the screen was destroyed. Nothing is asserted afterwards; the test
    // passes if the callback copes without its screen.
    calls[0].reply(true, "{}");
    // The session says goodbye through the calls it was given.
    platform::Object::DestroyImmediate(session->gameObject());
}

// Adds a save manager and a player whose pool uses the two inventories below, so a test can
// compare the records with what the player really holds. The inventories are members because the
// pool is given their addresses and they have to last for the whole test.
class SaveGameSummaryLiveTest : public SaveGameSummaryScreenTest {
protected:
    void SetUp() override {
        SaveGameSummaryScreenTest::SetUp();
        m_manager = platform::GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        player->InventoryPool().AddInventory(&m_bag);
        player->InventoryPool().AddInventory(&m_global);
        m_bag.GetSlot(0)->SetInventoryItemData(std::make_shared<InventoryItemData>(
            ItemDatabase::Instance()->GetItem<InventoryItemSO>(Id(kPistol)), 1, Rarity::R1, 1.0f));
        SerializablePlayerData& record = m_manager->SerializableGameData().SerializablePlayer();
        // The saved bag is left empty while the live one holds a pistol, so a pistol found in the
        // records after syncing can only have come from the live bag.
        record.SetBag(std::make_shared<ItemList>());
        record.SetEquipment({None(), None(), None()});
    }
    int LiveCount(const Inventory& inventory, int type) const {
        return inventory.GetItemCount(Id(type));
    }

    SaveGameManager* m_manager = nullptr;
    Inventory m_bag{InventoryTypes::Bag, 8, "Bag", 0};
    Inventory m_global{InventoryTypes::Global, 1, "Global", 0};
};

TEST_F(SaveGameSummaryLiveTest, EditsReachThePlayerAtOnceUnlessTheOverflowHoldsItems) {
    m_summary->SyncWithGame();
    ASSERT_TRUE(m_summary->IsSynchedWithGame());
    // Compared by address: the screen edits the manager's own save data, not a copy.
    EXPECT_EQ(&m_summary->SaveGame(), &m_manager->SerializableGameData());
    EXPECT_EQ(Types(BagRecords())[0], kPistol) << "the live bag is read first";
    // Syncing opens the picker by itself and selects bag slot 1, the first empty one after the
    // pistol in slot 0.
    EXPECT_TRUE(m_summary->ItemPopupShown());
    EXPECT_EQ(m_summary->ConfirmAddText(), "Add");
    EXPECT_EQ(OnSlot(Location::Bag), 1);

    ASSERT_TRUE(SelectEntry(kBandage));
    m_summary->OnAddItemConfirmButton();
    EXPECT_EQ(LiveCount(m_bag, kBandage), 5);
    // The edit has already been applied to the player, so nothing is left pending.
    EXPECT_FALSE(m_summary->AnyChanges());
    ASSERT_TRUE(m_summary->Select(Location::Global, 0));
    m_summary->OnGlobalAddButton();
    EXPECT_EQ(LiveCount(m_global, static_cast<int>(ItemIds::HardCoin)), 250);

    // Pants make room, items fill it, and the pants go: what no longer
    // fits waits in the overflow and nothing is applied.
    EquipmentRecords()[0]->SetType(Id(kPants));
    // The type was written straight into the record, past the screen's handlers, so the refresh is
    // what gives the bag its additional records.
    m_summary->RefreshAll();
    // Starts at 2 because the pistol and the bandages hold 0 and 1. The size is read after the
    // refresh, so the records gained from the pants are filled as well.
    for (size_t i = 2; i < BagRecords().size(); ++i)
        BagRecords()[i]->SetType(Id(kScrap));
    EquipmentRecords()[0]->SetType(ItemIds::None);
    m_summary->RefreshAll();
    ASSERT_FALSE(m_summary->Overflow().empty());
    // With items in the overflow this add must not reach the player: the live coins stay at 250
    // instead of 500, the live bag has none of the scrap, and the edit stays pending with an error
    // set.
    m_summary->OnGlobalAddButton();
    EXPECT_EQ(LiveCount(m_global, static_cast<int>(ItemIds::HardCoin)), 250);
    EXPECT_EQ(LiveCount(m_bag, kScrap), 0);
    EXPECT_TRUE(m_summary->AnyChanges());
    EXPECT_FALSE(m_summary->LastError().empty());

    // Closing the picker hides the whole overlay.
    m_summary->OnCloseItemPopup();
    EXPECT_FALSE(m_summary->ScreenShown());
}

// The editor on its widgets, as a scene names them.
// A button object of the editor's template.
}  // namespace
