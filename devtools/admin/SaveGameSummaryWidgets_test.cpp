// The save editor on its widgets, as the admin scene shows it.
#include "devtools/admin/SaveGameSummaryTestSupport.h"

using namespace game;
using namespace game::summary_testing;

namespace {

// Gives one complete JSON object with no comma after it, so the templates below write the
// separators between siblings themselves. The name doubles as the last part of the path under
// which the button is found, as in "Fill/Plus".
std::string EditorButton(const std::string& name) {
    return R"({ "name": ")" + name +
           R"(", "components": [ { "type": "RectTransform" }, { "type": "Image" },
             { "type": "CanvasGroup" }, { "type": "Button" } ] })";
}

// A row of filter toggles, one per name.
std::string EditorToggles(const std::string& name, int count) {
    // The children are called T0, T1 and so on, so EditorToggles("Tabs", 5) can be reached as
    // "Picker/Header/Tabs/T0" to "Picker/Header/Tabs/T4". Tests pick a filter by that number,
    // which makes the order of the children part of what is checked.
    std::string row = R"({ "name": ")" + name +
                      R"(", "components": [ { "type": "RectTransform" } ], "children": [ )";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last
        // one. A count of 0 would leave an empty but valid children array.
        row += std::string(i > 0 ? ", " : "") + R"({ "name": "T)" + std::to_string(i) +
               R"(", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                 { "type": "Toggle" } ] })";
    }
    return row + " ] }";
}

// Puts a SaveGameSummary on a real widget tree built from two templates, so that tests can click
// objects and read back what they show. A test first loads records, then runs a frame to let the
// widgets follow, then clicks and compares both the widgets and the records. SetUp has to have
// found the editor object before any of the helpers below can be called, as they all start from
// m_editor or m_summary.
class SaveGameSummaryWidgetsTest : public SaveGameSummaryScreenTest {
protected:
    // The base class is set up first, then both templates are written, and only then is the editor
    // instantiated. The templates have to be in place by the time Prefabs::Get asks for
    // "TestEditor".
    void SetUp() override {
        SaveGameSummaryScreenTest::SetUp();
        // The template of a single slot. The tests look its children up by name (Icon, Quantity,
        // Watermark, Durability/Fill, Invalid), so a renamed child has to be renamed there too.
        // The fill bar sits below Durability, so switching Durability off hides the bar with it.
        // The size of 90 matters to the double tap test, which places slots 100 apart.
        WriteFile("templates/SaveEditorSlot.json", R"({ "name": "SaveEditorSlot",
          "components": [ { "type": "RectTransform", "sizeDelta": [ 90, 90 ] },
            { "type": "Image" }, { "type": "Toggle" } ],
          "children": [
            { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
            { "name": "Quantity", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
            { "name": "Watermark", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
            { "name": "Durability", "components": [ { "type": "RectTransform" } ],
              "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" },
                { "type": "Image" } ] } ] },
            { "name": "Invalid", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] }
          ] })");
        // The m_ entries are paths that start at the Editor object, and they have to match the
        // names in the children list further down as well as the paths the tests hand to Widget().
        // Equipment and Bag both lie under Areas, whose one CanvasGroup can therefore fade and
        // lock the two together. Equip starts inactive. In the picker the view fills a scroll area
        // 150 high, while the content starts with a height of 0 and hangs from the top edge, so
        // its height has to come from the entries laid out in it.
        WriteFile("templates/TestEditor.json", std::string(R"({ "name": "Canvas",
          "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [ { "name": "Editor",
            "components": [ { "type": "RectTransform" }, { "type": "SaveGameSummary",
              "m_equipmentRoot": "Areas/Equipment", "m_inventoryRoot": "Areas/Bag",
              "m_inventories": "Areas", "m_globalButton1": "Global1", "m_globalPopup": "Global",
              "m_globalInvRoot": "Global/Slots", "m_closeGlobalPopupButton": "Global/Close",
              "m_globalGroup": "Global/Edit", "m_globalInput": "Global/Edit/Input",
              "m_globalSetButton": "Global/Edit/Set", "m_globalAddButton": "Global/Edit/Add",
              "m_globalRemoveButton": "Global/Edit/Remove",
              "m_globalAddButtonText": "Global/Edit/AddText",
              "m_globalRemoveButtonText": "Global/Edit/RemoveText",
              "m_selectedItemText": "Description", "m_equipButton": "Equip",
              "m_levelSlider": "Level", "m_levelSliderText": "LevelText",
              "m_setLevelButton": "SetLevel", "m_repairGroup": "Repair", "m_repairButton": "Repair/Go",
              "m_fillGroup": "Fill", "m_fillButton": "Fill/Go", "m_maxMessage": "Fill/Max",
              "m_plusButton": "Fill/Plus", "m_minusButton": "Fill/Minus", "m_trashGroup": "Trash",
              "m_deleteConfirmButton": "Trash/Confirm", "m_playerDeadBodyButton": "Body",
              "m_playerDeadBodyText": "Body/Count", "m_emptySlotGroup": "Empty",
              "m_addItemButton": "Empty/Add", "m_changeButton": "Change", "m_errorGroup": "Error",
              "m_errorText": "Error/Text", "m_selectedEnableDisable": [ "Description" ],
              "m_addItemsPopup": "Picker", "m_popupHeader": "Picker/Header",
              "m_popupTabs": "Picker/Header/Tabs", "m_weaponSubFilter": "Picker/Header/Sub",
              "m_popupScroll": "Picker/Scroll", "m_addItemsContent": "Picker/Scroll/View/Content",
              "m_addGroup": "Picker/Add", "m_confirmAddButton": "Picker/Add/Confirm",
              "m_confirmAddButtonText": "Picker/Add/Label", "m_closeItemPopupButton": "Picker/Close" } ],
            "children": [
              { "name": "Areas", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [
                  { "name": "Equipment", "components": [ { "type": "RectTransform" } ] },
                  { "name": "Bag", "components": [ { "type": "RectTransform" } ] } ] },
              )" + EditorButton("Global1") + R"(,
              { "name": "Global", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ { "name": "Slots", "components": [ { "type": "RectTransform" } ] },
                  )" + EditorButton("Close") + R"(,
                  { "name": "Edit", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                    "children": [ { "name": "Input", "components": [ { "type": "RectTransform" },
                        { "type": "Image" }, { "type": "InputField" } ] },
                      )" + EditorButton("Set") + "," + EditorButton("Add") +
                                                           "," + EditorButton("Remove") + R"(,
                      { "name": "AddText", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                      { "name": "RemoveText", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
              { "name": "Description", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
              { "name": "Equip", "active": false, "components": [ { "type": "RectTransform" },
                { "type": "Image" }, { "type": "CanvasGroup" }, { "type": "Button" } ] },
              { "name": "Level", "components": [ { "type": "RectTransform" },
                { "type": "Slider", "maxValue": 100, "wholeNumbers": true } ] },
              { "name": "LevelText", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
              { "name": "SetLevel", "components": [ { "type": "RectTransform" },
                { "type": "Image" }, { "type": "CanvasGroup" }, { "type": "Button" } ] },
              { "name": "Repair", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ )" + EditorButton("Go") + R"( ] },
              { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ )" + EditorButton("Go") + "," +
                                                           EditorButton("Plus") + "," +
                                                           EditorButton("Minus") + R"(,
                  { "name": "Max", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ] } ] },
              { "name": "Trash", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ )" + EditorButton("Confirm") +
                                                           R"( ] },
              { "name": "Body", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                { "type": "CanvasGroup" }, { "type": "Button" } ],
                "children": [ { "name": "Count", "components": [ { "type": "RectTransform" },
                  { "type": "Text" } ] } ] },
              { "name": "Empty", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ )" + EditorButton("Add") + R"( ] },
              )" + EditorButton("Change") + R"(,
              { "name": "Error", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [ { "name": "Text", "components": [ { "type": "RectTransform" },
                  { "type": "Text" } ] } ] },
              { "name": "Picker", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                "children": [
                  { "name": "Header", "components": [ { "type": "RectTransform" } ],
                    "children": [ )" + EditorToggles("Tabs", 5) +
                                                           "," + EditorToggles("Sub", 4) + R"( ] },
                  { "name": "Scroll", "components": [
                      { "type": "RectTransform", "sizeDelta": [ 700, 150 ] },
                      { "type": "ScrollRect", "content": "View/Content", "viewport": "View",
                        "horizontal": false } ],
                    "children": [ { "name": "View", "components": [ { "type": "RectTransform",
                        "anchorMin": [ 0, 0 ], "anchorMax": [ 1, 1 ], "sizeDelta": [ 0, 0 ] } ],
                      "children": [ { "name": "Content", "components": [ { "type": "RectTransform",
                        "anchorMin": [ 0, 1 ], "anchorMax": [ 1, 1 ], "pivot": [ 0.5, 1 ],
                        "sizeDelta": [ 0, 0 ] } ] } ] } ] },
                  { "name": "Add", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ],
                    "children": [ )" + EditorButton("Confirm") +
                                                           R"(,
                      { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
                  )" + EditorButton("Close") + R"( ] } ] } ] })"));
        platform::GameObject* canvas = Prefabs::Instantiate(Prefabs::Get("TestEditor"));
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a null canvas.
        ASSERT_NE(canvas, nullptr);
        m_editor = canvas->transform()->Find("Editor");
        // The component is taken from the instantiated object, so calls on m_summary and clicks on
        // the widgets reach the same editor.
        m_summary = m_editor->gameObject()->GetComponent<SaveGameSummary>();
    }
    // Takes a path relative to the Editor object, such as "Global/Edit/Add". The result of Find is
    // used unchecked, so the path must exist in the template. Inactive objects are found as well,
    // which is what lets tests ask a hidden panel for its activeSelf().
    platform::GameObject* Widget(const std::string& path) const {
        return m_editor->Find(path)->gameObject();
    }
    // The index counts slot objects, not records. With a bag of eight records, index 8 is still a
    // valid object, one that is locked. The index is not checked, so it must lie below
    // BagSlotObjects().size().
    platform::GameObject* BagObject(int i) const {
        return m_summary->BagSlotObjects()[static_cast<size_t>(i)].Get();
    }
    // Reads whether the Image is enabled rather than whether the Icon object is active, as this is
    // how a slot without an item differs from one with an item.
    static bool ShowsIcon(platform::GameObject* slot) {
        return slot->transform()
            ->Find("Icon")
            ->gameObject()
            ->GetComponent<platform::Image>()
            ->enabled();
    }
    // The text is empty for an item that does not stack, such as the pistol, so "" does not by
    // itself mean that the slot is empty. Tests pair it with ShowsIcon() for that.
    static std::string QuantityShown(platform::GameObject* slot) {
        return slot->transform()
            ->Find("Quantity")
            ->gameObject()
            ->GetComponent<platform::Text>()
            ->text();
    }
    // The types the picker's entry objects show, as laid out.
    std::vector<int> EntriesShown() const {
        // Entry objects and PopupItems() share their index, so the widget decides whether an entry
        // counts and the model tells its type. The result keeps the order of the objects, which
        // means that comparing it with a list checks the sorting as well as the filter.
        std::vector<int> types;
        const auto& objects = m_summary->PopupEntryObjects();
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->activeSelf() && ShowsIcon(objects[i].Get()))
                types.push_back(static_cast<int>(m_summary->PopupItems()[i].Data()->Type()));
        }
        return types;
    }
    // Searches the entries that are active under the current filter and gives back the slot object
    // at the same index. A type that the filter leaves out gives nullptr, so a test has to choose
    // the right tab before it clicks the result.
    platform::GameObject* Entry(int type) const {
        const auto& entries = m_summary->PopupItems();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Active() && static_cast<int>(entries[i].Data()->Type()) == type)
                return m_summary->PopupEntryObjects()[i].Get();
        }
        return nullptr;
    }
    // Also asks for the parents: "Picker/Add" counts as hidden while the picker is closed, even if
    // the object itself is active. Tests that want the object's own state call activeSelf()
    // instead.
    bool Shown(const std::string& path) const { return Widget(path)->activeInHierarchy(); }
    // The root of the widget paths, set in SetUp. It is a plain pointer into the instantiated tree
    // and owns nothing.
    platform::Transform* m_editor = nullptr;
};

TEST_F(SaveGameSummaryWidgetsTest, TheSlotsShowTheRecordsAndATapThenEquipWearsTheBagItem) {
    // Eight records: a stack of three bandages, a pistol and six empty ones. Having an item that
    // stacks beside one that does not lets one load check both ways of showing a quantity.
    Load({Item(kBandage, 3), Item(kPistol), None(), None(), None(), None(), None(), None()});
    // The widgets are read after a frame has run. This holds throughout these tests: an edit
    // reaches the record at the click, while the texts, marks and panels are compared after the
    // next frame.
    Frames(1);
    // The objects and the slots of the model are read by a common index later on, so their numbers
    // have to agree before anything else is worth checking.
    ASSERT_EQ(m_summary->BagSlotObjects().size(), m_summary->BagSlots().size());
    ASSERT_EQ(m_summary->EquipmentSlotObjects().size(), m_summary->EquipmentSlots().size());
    EXPECT_TRUE(ShowsIcon(BagObject(0)));
    EXPECT_EQ(QuantityShown(BagObject(0)), "3");
    EXPECT_TRUE(ShowsIcon(BagObject(1)));
    EXPECT_EQ(QuantityShown(BagObject(1)), "");
    EXPECT_FALSE(ShowsIcon(BagObject(2)));
    // Slots past the bag's records cannot be picked.
    EXPECT_FALSE(BagObject(8)->GetComponent<platform::Toggle>()->interactable());
    // The result of the click is left unchecked on purpose. What counts is that nothing gets
    // selected, which OnSlot reports as -1, and that no equip button turns up.
    platform::EventSystem::Click(BagObject(8));
    EXPECT_EQ(OnSlot(Location::Bag), -1);
    EXPECT_FALSE(Widget("Equip")->activeSelf());

    ASSERT_TRUE(platform::EventSystem::Click(BagObject(1)));
    Frames(1);
    EXPECT_EQ(OnSlot(Location::Bag), 1);
    EXPECT_TRUE(BagObject(1)->GetComponent<platform::Toggle>()->isOn());
    EXPECT_EQ(Widget("Description")->GetComponent<platform::Text>()->text(),
              m_summary->SelectedItemText());
    ASSERT_TRUE(Widget("Equip")->activeSelf());
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Equip")));
    Frames(1);
    // The icon goes because the record has moved out of the bag. The code below then looks for it
    // among the worn records.
    EXPECT_FALSE(ShowsIcon(BagObject(1)));
    const ItemList& worn = EquipmentRecords();
    // The record is searched for by type, so the test does not depend on which equipment record
    // the editor picks for a pistol.
    const auto pistol = std::find_if(worn.begin(), worn.end(),
                                     [](const auto& r) { return r->Type() == Id(kPistol); });
    ASSERT_NE(pistol, worn.end());
    // Records and screen places are numbered differently: records 0, 1 and 2 appear on places 2, 0
    // and 1. The index of the record has to be mapped before it is compared with the index of a
    // slot object.
    const int screen = SaveGameSummary::EquipmentMapping(static_cast<int>(pistol - worn.begin()));
    // Goes over every equipment slot, so that an icon on a second place fails the test just as a
    // missing one does.
    for (size_t i = 0; i < m_summary->EquipmentSlotObjects().size(); ++i) {
        EXPECT_EQ(ShowsIcon(m_summary->EquipmentSlotObjects()[i].Get()),
                  static_cast<int>(i) == screen);
    }
}

TEST_F(SaveGameSummaryWidgetsTest, ADoubleTapActsOnTheSlotTheRaycastFinds) {
    Load({Item(kStone), None(), None(), None(), None(), None(), None(), None()});
    Frames(1);
    // Each slot on a place of its own; bag slot 2 under the tap.
    for (size_t i = 0; i < m_summary->BagSlotObjects().size(); ++i) {
        // Bag slot i is placed at x = 100 * i, which puts slot 2 at (200, 500). Slots 90 wide and
        // 100 apart do not overlap, so a tap on that point can only mean one of them.
        m_summary->BagSlotObjects()[i]->GetComponent<platform::RectTransform>()->SetPosition(
            platform::Vector2(100.0f * static_cast<float>(i), 500.0f));
    }
    // The worn slots share one place at y = 900, far from the tap, so that none of them can be hit
    // in place of the bag slot.
    for (const auto& slot : m_summary->EquipmentSlotObjects())
        slot->GetComponent<platform::RectTransform>()->SetPosition(platform::Vector2(0, 900.0f));
    // The input is handed to ReadFrame directly, which gives the test full control over the time
    // between the taps instead of relying on real frames.
    SaveGameSummary::FrameInput tap;
    tap.screenWidth = 1000.0f;
    tap.pointerDown = true;
    tap.unscaledTime = 10.0f;
    tap.pointer = {200.0f, 500.0f};
    m_summary->ReadFrame(tap);
    // Two frames with the pointer down at the same point, 0.2 seconds apart, make the double tap.
    // Nothing has been selected before, so the slot must come from the position of the pointer.
    tap.unscaledTime += 0.2f;
    m_summary->ReadFrame(tap);
    // The default action of an empty bag slot opens the picker for it.
    EXPECT_TRUE(m_summary->ItemPopupShown());
    EXPECT_EQ(OnSlot(Location::Bag), 2);
}

TEST_F(SaveGameSummaryWidgetsTest, TheLevelSliderShowsTheRecordsLevelAndSetLevelStoresItsValue) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    // The level is changed on the record behind the editor's back, so RefreshAll is needed before
    // the frame can show it.
    m_summary->SaveGame().SerializablePlayer().SetLevel(3);
    m_summary->RefreshAll();
    Frames(1);
    auto* slider = Widget("Level")->GetComponent<platform::Slider>();
    auto* label = Widget("LevelText")->GetComponent<platform::Text>();
    // The slider is compared with the model's own value and the label with the label made from the
    // slider's value, so the test holds whatever value the slider shows for level 3.
    EXPECT_EQ(slider->value(), m_summary->LevelSliderValue());
    EXPECT_EQ(label->text(), SaveGameSummary::OnLevelChanged(slider->value()));
    // A drag stays on the slider until the level is set.
    slider->SetValue(7.0f);
    Frames(1);
    EXPECT_EQ(label->text(), "Level 7");
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(m_summary->SaveGame().SerializablePlayer().Level(), 3);
    // The click stores the value at once, so the record is checked without another frame.
    ASSERT_TRUE(platform::EventSystem::Click(Widget("SetLevel")));
    EXPECT_EQ(m_summary->SaveGame().SerializablePlayer().Level(), 7);
    EXPECT_TRUE(m_summary->AnyChanges());
}

TEST_F(SaveGameSummaryWidgetsTest, TheSlotMarksShowWornEmptyAndInvalidItems) {
    // One record for each kind of mark: a worn pistol, an empty record, a type with no definition
    // (999), an item without a model and a worn stack. The order matches the slot numbers in the
    // cases below.
    Load({Item(kPistol, 1, 0.2f), None(), Item(999), Item(kModelless), Item(kBandage, 3, 0.5f),
          None(), None(), None()});
    Frames(1);
    // Gives a part of a bag slot by its path, so "Durability/Fill" works as well as "Invalid". The
    // part must exist in the slot template.
    auto mark = [this](int slot, const std::string& name) -> platform::GameObject* {
        return BagObject(slot)->transform()->Find(name)->gameObject();
    };
    // An empty `invalid` means that the mark must be hidden. Any other text must be both shown and
    // equal to what the mark says.
    struct Case {
        int slot;
        bool durability;
        bool watermark;
        std::string invalid;
    };
    // A stack shows no durability; an unknown type (shown as empty) and a
    // model-less equipable item are marked with the reason.
    const Case cases[] = {{0, true, false, ""},
                          {1, false, true, ""},
                          {2, false, true, "Missing!"},
                          {3, false, false, "No Prefab!"},
                          {4, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(mark(c.slot, "Durability")->activeSelf(), c.durability);
        EXPECT_EQ(mark(c.slot, "Watermark")->activeSelf(), c.watermark);
        EXPECT_EQ(mark(c.slot, "Invalid")->activeSelf(), !c.invalid.empty());
        if (!c.invalid.empty()) {
            EXPECT_EQ(mark(c.slot, "Invalid")->GetComponent<platform::Text>()->text(), c.invalid);
        }
    }
    auto* bar = mark(0, "Durability/Fill")->GetComponent<platform::Image>();
    // The bar is filled by the durability itself, so 0.2 fills a fifth of it, and at that level it
    // is red.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.2f);
    EXPECT_EQ(bar->color(), SimpleItemSlot::RED);
    // Repaired, the bar goes; emptied, the watermark comes back.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    // The handlers work on the selected slot, hence the Select before. The delete further down
    // relies on the repair leaving that selection in place.
    m_summary->OnRepairButton();
    Frames(1);
    EXPECT_FALSE(mark(0, "Durability")->activeSelf());
    m_summary->OnDeleteConfirmButton();
    Frames(1);
    EXPECT_TRUE(mark(0, "Watermark")->activeSelf());
}

TEST_F(SaveGameSummaryWidgetsTest, TheStackButtonsEditTheSelectedRecordAsThePanelsAllow) {
    // The bandages stack to five, so starting from three leaves room for one plus and one fill
    // before the limit. The pistol at 0.2 is there for the repair and trash panels.
    Load({Item(kBandage, 3), Item(kPistol, 1, 0.2f), None(), None(), None(), None(), None(),
          None()});
    Frames(1);
    // Clicking the slot selects it, and the panels checked below depend on what the selected
    // record holds.
    ASSERT_TRUE(platform::EventSystem::Click(BagObject(0)));
    Frames(1);
    auto shown = [this](const std::string& path) { return Widget(path)->activeInHierarchy(); };
    EXPECT_TRUE(shown("Fill/Go"));
    EXPECT_FALSE(shown("Fill/Max"));
    EXPECT_FALSE(shown("Repair"));
    // The quantity runs 3, 4 by plus, 5 by fill, then 5 again after a click on the locked plus,
    // and 4 by minus. The records are read straight after each click.
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Fill/Plus")));
    EXPECT_EQ(BagRecords()[0]->Quantity(), 4);
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Fill/Go")));
    EXPECT_EQ(BagRecords()[0]->Quantity(), 5);
    // The frame is needed for the panels to notice the full stack. Without it the plus button
    // would still be open to clicks.
    Frames(1);
    // A full stack: the fill button gives way to the mark and plus locks.
    EXPECT_FALSE(shown("Fill/Go"));
    EXPECT_TRUE(shown("Fill/Max"));
    EXPECT_FALSE(Widget("Fill/Plus")->GetComponent<platform::Button>()->IsInteractable());
    // A locked button may turn the click down, so its result is not asserted. The quantity that
    // stays at five is the real check.
    platform::EventSystem::Click(Widget("Fill/Plus"));
    EXPECT_EQ(BagRecords()[0]->Quantity(), 5);
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Fill/Minus")));
    EXPECT_EQ(BagRecords()[0]->Quantity(), 4);
    EXPECT_TRUE(m_summary->AnyChanges());

    // A worn single item: no stack panel, the repair button mends it, the
    // trash panel's confirmation empties the record.
    ASSERT_TRUE(platform::EventSystem::Click(BagObject(1)));
    Frames(1);
    EXPECT_FALSE(shown("Fill"));
    ASSERT_TRUE(shown("Repair/Go"));
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Repair/Go")));
    EXPECT_FLOAT_EQ(BagRecords()[1]->Durability(), 1.0f);
    // With the durability back at 1 there is nothing left to mend, and the repair button is gone
    // after the next frame.
    Frames(1);
    EXPECT_FALSE(shown("Repair/Go"));
    ASSERT_TRUE(shown("Trash/Confirm"));
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Trash/Confirm")));
    Frames(1);
    // Deleting turns the record into an empty one and does not take it out of the list, so index 1
    // stays valid and the records after it keep their places.
    EXPECT_EQ(BagRecords()[1]->Type(), ItemIds::None);
    EXPECT_FALSE(ShowsIcon(BagObject(1)));
    // The slot is still there but holds nothing to throw away, so the trash panel goes too.
    EXPECT_FALSE(shown("Trash"));
}

TEST_F(SaveGameSummaryWidgetsTest, TheDeadBodyButtonShowsItsCountAndRecoversTheBody) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    Frames(1);
    EXPECT_FALSE(Widget("Body")->activeSelf()) << "no body, no button";
    PlayerDeadBodyData& body = m_summary->SaveGame().PlayerDeadBodyData();
    // The body is built by hand on the save data. The mission id belongs to it: once a body has
    // been recovered in full, its id is empty again.
    body.SetMissionId("Mission1");
    body.SetEquipment(std::make_shared<ItemList>(ItemList{None(), None(), None()}));
    // Three records with an empty one in the middle. The count on the button is expected to be 2,
    // so the empty one is not counted, and neither are the three empty equipment records.
    body.SetRecoveryItems(
        std::make_shared<ItemList>(ItemList{Item(kBandage, 2), None(), Item(kStone)}));
    // The body was changed past the editor, so the button follows after a refresh and a frame.
    m_summary->RefreshAll();
    Frames(1);
    ASSERT_TRUE(Widget("Body")->activeSelf());
    EXPECT_EQ(Widget("Body/Count")->GetComponent<platform::Text>()->text(), "2");
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Body")));
    Frames(1);
    EXPECT_FALSE(Widget("Body")->activeSelf());
    // The two items land next to each other in bag records 0 and 1. The empty record between them
    // in the body leaves no gap in the bag.
    EXPECT_EQ(QuantityShown(BagObject(0)), "2");
    EXPECT_TRUE(ShowsIcon(BagObject(1)));
}

TEST_F(SaveGameSummaryWidgetsTest, TheGlobalPopupEditsTheCurrencyTotals) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    Frames(1);
    auto text = [this](const std::string& path) {
        return Widget(path)->GetComponent<platform::Text>()->text();
    };
    auto* input = Widget("Global/Edit/Input")->GetComponent<platform::InputField>();
    // This group lies above both the bag and the equipment, so its alpha and interactable flag
    // speak for both areas.
    auto* areas = Widget("Areas")->GetComponent<platform::CanvasGroup>();
    ASSERT_FALSE(Widget("Global")->activeSelf());
    ASSERT_TRUE(Widget("Global1")->activeSelf()) << "a small bag shows the first global button";
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global1")));
    Frames(1);
    // The pop-up opens on the hard coins over faded, locked slot areas.
    ASSERT_TRUE(Widget("Global")->activeSelf());
    // Checked before slots 0 and 1 are used by index below.
    ASSERT_EQ(m_summary->GlobalSlotObjects().size(), m_summary->GlobalSlots().size());
    EXPECT_TRUE(m_summary->GlobalSlotObjects()[0]->GetComponent<platform::Toggle>()->isOn());
    // The record loaded here holds 300 hard coins, and the sums further down start from that
    // number.
    EXPECT_EQ(QuantityShown(m_summary->GlobalSlotObjects()[0].Get()), "300");
    EXPECT_FLOAT_EQ(areas->alpha(), 0.25f);
    EXPECT_FALSE(areas->interactable());
    ASSERT_TRUE(Widget("Global/Edit")->activeSelf());
    EXPECT_EQ(input->text(), "300");
    // The labels show the step of the selected currency, which is 250 for hard coins.
    EXPECT_EQ(text("Global/Edit/AddText"), "+250");
    EXPECT_EQ(text("Global/Edit/RemoveText"), "-250");

    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global/Edit/Add")));
    // 300 and one step of 250 make 550. The total changes at the click, while the input field and
    // the slot show it after the frame.
    EXPECT_EQ(m_summary->GlobalTotal(ItemIds::HardCoin), 550);
    Frames(1);
    EXPECT_EQ(input->text(), "550");
    EXPECT_EQ(QuantityShown(m_summary->GlobalSlotObjects()[0].Get()), "550");
    // One step down leads from 550 back to 300, which shows that both buttons use the same step.
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global/Edit/Remove")));
    EXPECT_EQ(m_summary->GlobalTotal(ItemIds::HardCoin), 300);
    // Set reads the text that is in the field at the click and replaces the total with it: 300
    // becomes 1200, not 1500.
    input->SetText("1200");
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global/Edit/Set")));
    EXPECT_EQ(m_summary->GlobalTotal(ItemIds::HardCoin), 1200);
    EXPECT_EQ(m_summary->SaveGame().SerializablePlayer().GlobalInventory()->front()->Type(),
              ItemIds::HardCoin);

    // Another currency steps by five.
    ASSERT_TRUE(platform::EventSystem::Click(m_summary->GlobalSlotObjects()[1].Get()));
    Frames(1);
    EXPECT_EQ(text("Global/Edit/AddText"), "+5");
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global/Close")));
    Frames(1);
    EXPECT_FALSE(Widget("Global")->activeSelf());
    // Closing undoes both changes that opening made to the areas, the fade to 0.25 and the lock.
    EXPECT_FLOAT_EQ(areas->alpha(), 1.0f);
    EXPECT_TRUE(areas->interactable());

    // Closed by the editor's own call, the pop-up gives the areas back too
    // and the next empty bag slot is picked.
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Global1")));
    m_summary->OnCloseGlobalPopup();
    Frames(1);
    EXPECT_FALSE(Widget("Global")->activeSelf());
    EXPECT_FLOAT_EQ(areas->alpha(), 1.0f);
    EXPECT_TRUE(areas->interactable());
    // All eight bag records are empty here, so the next empty slot is the first one.
    EXPECT_EQ(OnSlot(Location::Bag), 0);
}

TEST_F(SaveGameSummaryWidgetsTest, TheItemPickerFiltersItsEntriesAndAddsTheOneChosen) {
    // The stone in record 2 keeps the bag from being all empty, while records 0 and 1 stay free.
    // The first add goes to 0 and the picker then moves on to 1.
    Load({None(), None(), Item(kStone), None(), None(), None(), None(), None()});
    Frames(1);
    ASSERT_FALSE(Shown("Picker"));
    ASSERT_TRUE(platform::EventSystem::Click(BagObject(0)));
    Frames(1);
    // An empty bag slot offers the add button; nothing is described.
    ASSERT_TRUE(Shown("Empty/Add"));
    EXPECT_FALSE(Shown("Change"));
    EXPECT_FALSE(Shown("Description"));
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Empty/Add")));
    Frames(1);
    ASSERT_TRUE(Shown("Picker"));
    EXPECT_FALSE(Widget("Areas")->GetComponent<platform::CanvasGroup>()->interactable());
    // The first tab filters nothing, so the entries must match the full list, in its order.
    EXPECT_EQ(EntriesShown(), PickerIds());
    EXPECT_EQ(PickerIds().size(), 18u) << "every definition of the eight categories";
    // The row is "Tabs" or "Sub", and the number is the toggle's place in it. Toggle 0 of either
    // row is the one that is on while no narrower filter is chosen.
    auto tab = [this](const std::string& row, int i) {
        return Widget("Picker/Header/" + row + "/T" + std::to_string(i))
            ->GetComponent<platform::Toggle>();
    };
    EXPECT_TRUE(tab("Tabs", 0)->isOn());
    // The sub-filter belongs to the weapons tab and stays hidden on the first one.
    EXPECT_FALSE(Shown("Picker/Header/Sub"));

    // The tabs and the sub-filter by their places in the row.
    struct Case {
        std::string row;
        int toggle;
        std::vector<int> shown;
    };
    // The cases build on one another and cannot be reordered freely: the sub-filter row appears
    // with the weapons tab, so the "Tabs" 1 case must come right before the "Sub" one. The last
    // case cuts the eight entries of the weapons tab down to the hatchet, the pickaxe, the knife
    // and the axe.
    const Case cases[] = {
        {"Tabs", 4, {kStone, kScrap}},
        {"Tabs", 3, {kPills, kBandage, kRadio}},
        {"Tabs", 1, {kHatchet, kPickaxe, kPistol, kShotgun, kModelless, kKnife, kAxe, kGrenade}},
        {"Sub", 2, {kHatchet, kPickaxe, kKnife, kAxe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + " " + std::to_string(c.toggle));
        ASSERT_TRUE(platform::EventSystem::Click(tab(c.row, c.toggle)->gameObject()));
        Frames(1);
        EXPECT_EQ(EntriesShown(), c.shown);
        EXPECT_TRUE(tab(c.row, c.toggle)->isOn());
        // The toggles of a row act as a choice of one, so picking another toggle must have
        // switched the first one off.
        EXPECT_FALSE(tab(c.row, 0)->isOn());
    }
    // The weapons tab shows the sub-filter row in a taller header.
    EXPECT_TRUE(Shown("Picker/Header/Sub"));
    EXPECT_FLOAT_EQ(Widget("Picker/Header")->GetComponent<platform::RectTransform>()->sizeDelta().y,
                    112.0f);
    // Switching a tab's toggle off changes nothing.
    platform::EventSystem::Click(tab("Sub", 2)->gameObject());
    Frames(1);
    EXPECT_TRUE(tab("Sub", 2)->isOn());
    EXPECT_EQ(EntriesShown(), (std::vector<int>{kHatchet, kPickaxe, kKnife, kAxe}));

    ASSERT_FALSE(Shown("Picker/Add"));
    // The knife passes the melee sub-filter that is still set, so Entry() finds it. The add panel
    // stays hidden until an entry has been chosen.
    ASSERT_TRUE(platform::EventSystem::Click(Entry(kKnife)));
    Frames(1);
    ASSERT_TRUE(Shown("Picker/Add"));
    EXPECT_EQ(Widget("Picker/Add/Label")->GetComponent<platform::Text>()->text(), "Add");
    EXPECT_TRUE(Shown("Description"));
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Picker/Add/Confirm")));
    Frames(1);
    // The knife goes into record 0, the slot that was selected when the picker was opened.
    EXPECT_EQ(Types(BagRecords())[0], kKnife);
    EXPECT_TRUE(ShowsIcon(BagObject(0)));
    // The picker stays open on the next empty bag slot.
    ASSERT_TRUE(Shown("Picker"));
    // Record 1 is the next free one, and its toggle must follow the selection so that a second
    // item could be added right away.
    EXPECT_EQ(OnSlot(Location::Bag), 1);
    EXPECT_TRUE(BagObject(1)->GetComponent<platform::Toggle>()->isOn());
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Picker/Close")));
    Frames(1);
    EXPECT_FALSE(Shown("Picker"));
    EXPECT_TRUE(Widget("Areas")->GetComponent<platform::CanvasGroup>()->interactable());
}

TEST_F(SaveGameSummaryWidgetsTest, AnEquipmentSlotsPickerShowsWhatTheSlotTakesAndChangeReopensIt) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    Frames(1);
    // Record 0, the head, as the screen shows it.
    platform::GameObject* head =
        m_summary->EquipmentSlotObjects()[static_cast<size_t>(SaveGameSummary::EquipmentMapping(0))]
            .Get();
    ASSERT_TRUE(platform::EventSystem::Click(head));
    Frames(1);
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Empty/Add")));
    Frames(1);
    // The slot itself decides what may be listed, so neither row of filters is offered. Of all the
    // entries the cap and the helmet are left.
    EXPECT_FALSE(Shown("Picker/Header/Tabs"));
    EXPECT_FALSE(Shown("Picker/Header/Sub"));
    EXPECT_EQ(EntriesShown(), (std::vector<int>{kCap, kHelmet}));
    ASSERT_TRUE(platform::EventSystem::Click(Entry(kHelmet)));
    Frames(1);
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Picker/Add/Confirm")));
    Frames(1);
    // A worn slot's add closes the picker.
    EXPECT_FALSE(Shown("Picker"));
    // The record is number 0, although the slot object that was clicked sits on screen place 2.
    EXPECT_EQ(Types(EquipmentRecords())[0], kHelmet);
    EXPECT_TRUE(ShowsIcon(head));

    // A whole worn item can be changed: the picker opens on it, to select.
    ASSERT_TRUE(m_summary->Select(Location::Equipment, 0));
    Frames(1);
    ASSERT_TRUE(Shown("Change"));
    EXPECT_FALSE(Shown("Empty"));
    ASSERT_TRUE(platform::EventSystem::Click(Widget("Change")));
    Frames(1);
    ASSERT_TRUE(Shown("Picker"));
    // The picker marks the entry of the item that is worn now, and the cap must stay unmarked. The
    // label reads "Select" instead of "Add" because the slot already holds something.
    EXPECT_TRUE(Entry(kHelmet)->GetComponent<platform::Toggle>()->isOn());
    EXPECT_FALSE(Entry(kCap)->GetComponent<platform::Toggle>()->isOn());
    EXPECT_EQ(Widget("Picker/Add/Label")->GetComponent<platform::Text>()->text(), "Select");
}

TEST_F(SaveGameSummaryWidgetsTest, ThePickersScrollFollowsTheArrowKeysAndADragMovesItBack) {
    Load({None(), None(), None(), None(), None(), None(), None(), None()});
    Frames(1);
    // Slot 0 is selected first, since the picker opens for the selected slot. This is also where
    // the stone ends up at the close of the test.
    ASSERT_TRUE(m_summary->Select(Location::Bag, 0));
    m_summary->OnAddItemButton();
    Frames(1);
    // Three rows of 100 in a view 150 high.
    auto* scroll = Widget("Picker/Scroll")->GetComponent<platform::ScrollRect>();
    // The content has a height of 0 in the template, so 300 shows that the rows have been laid
    // out. A position of 1 is the top of the list.
    ASSERT_FLOAT_EQ(scroll->content()->rect().height, 300.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Down twice from the first entry: the third row comes into view.
    m_summary->StepSelection(0, 1, 1.0f);
    m_summary->StepSelection(0, 1, 2.0f);
    m_summary->StepSelection(0, 1, 3.0f);
    Frames(1);
    EXPECT_EQ(OnSlot(Location::ItemPopup), 2 * SaveGameSummary::POPUP_COLUMNS);
    EXPECT_LT(m_summary->PopupScroll(), 1.0f);
    // The model works the scroll position out and the widget has to take it over during the frame.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), m_summary->PopupScroll());
    // Dragged back to the top, the next step starts from there: up to the
    // second row, whose bottom lies below the top view, so the list scrolls
    // down just far enough (from the bottom it would have scrolled up, to
    // 1 - 100 / 150).
    scroll->SetVerticalNormalizedPosition(1.0f);
    // Here the value travels the other way. The drag on the widget reaches the model at once, with
    // no frame in between, so the next step starts from where the user left the list.
    EXPECT_FLOAT_EQ(m_summary->PopupScroll(), 1.0f);
    m_summary->StepSelection(0, -1, 4.0f);
    Frames(1);
    EXPECT_EQ(OnSlot(Location::ItemPopup), SaveGameSummary::POPUP_COLUMNS);
    // The 150 below the line is the distance the list can scroll, the content of 300 less the view
    // of 150.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 107.5f / 150.0f, 1e-4f);

    // A double tap on an entry adds it.
    platform::GameObject* stone = Entry(kStone);
    ASSERT_NE(stone, nullptr);
    // The position is read after the frame, because scrolling has moved the entries and the tap
    // has to land where the stone is now.
    const platform::Vector2 at = stone->GetComponent<platform::RectTransform>()->position();
    SaveGameSummary::FrameInput tap;
    tap.screenWidth = 1000.0f;
    tap.pointerDown = true;
    tap.pointer = at;
    tap.unscaledTime = 10.0f;
    m_summary->ReadFrame(tap);
    // Taps 0.3 seconds apart still count as a double tap. The first chooses the entry and the
    // second one adds it, without the confirm button.
    tap.unscaledTime += 0.3f;
    m_summary->ReadFrame(tap);
    EXPECT_EQ(Types(BagRecords())[0], kStone);
}

}  // namespace
