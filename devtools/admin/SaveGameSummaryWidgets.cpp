// The save editor's screen on its widgets: the slot objects, the selection's
// description, panels and buttons, the dead-body button, the level slider,
// the display-name field, the global pop-up and the item picker show the
// editor's state and call its handlers.
#include <string>
#include <string_view>

#include "actors/progress/TableExperienceModule.h"
#include "core/pools/Prefabs.h"
#include "devtools/admin/SaveGameSummary.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {

namespace {

// Used both to place the slots and to work out the picker's row step; the scroll's arithmetic fits
// the placed rows only while both use the same gap.
constexpr float kSlotGap = 10.0f;

// The button component is looked up on the group's own object. A part that isn't set, or has no
// button, is skipped, so a screen may leave out any of them.
void ConnectSummaryButton(platform::CanvasGroup* group, platform::Component* owner,
                          std::function<void()> handler) {
    if (group == nullptr)
        return;
    if (auto* button = group->gameObject()->GetComponent<platform::Button>())
        button->onClick.Subscribe(owner, std::move(handler));
}

// LateUpdate calls this every frame, so the active state is compared first and set only when it
// changes.
void ShowSummaryPart(platform::CanvasGroup* group, bool shown) {
    if (group != nullptr && group->gameObject()->activeSelf() != shown)
        group->gameObject()->SetActive(shown);
}

// Shows or hides the slot object's child `name`; null when it has none.
platform::GameObject* ShowSlotMark(platform::GameObject* slot, std::string_view name, bool shown) {
    // The child is returned even when it was just hidden, so the caller can still fill in its
    // contents.
    platform::Transform* mark = slot->transform()->Find(name);
    if (mark == nullptr)
        return nullptr;
    if (mark->gameObject()->activeSelf() != shown)
        mark->gameObject()->SetActive(shown);
    return mark->gameObject();
}

}  // namespace

// Only reads the names and paths of the widgets; Awake visits the same parts again through
// ForEachPart to resolve them. A part added to that list is therefore covered by both steps.
void SaveGameSummary::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_slotTemplate", m_slotTemplate);
    ReadWidgetPaths(reader, "m_selectedEnableDisable", m_selectedEnableDisable);
    reader.Optional("m_canEquipUnsafe", m_canEquipUnsafe);
    std::string table;
    // A missing or empty name is allowed and loads nothing. A name that can't be loaded is
    // reported as an error, and the null table makes LateUpdate leave the slider's maximum alone.
    if (reader.Optional("m_experienceTable", table) && !table.empty()) {
        m_experienceTable =
            platform::AssetDatabase::Load<TableExperienceModule>(table, &reader.Errors());
        if (m_experienceTable == nullptr)
            reader.Error("m_experienceTable", "'" + table + "' couldn't be loaded");
    }
}

// Resolves the widgets first, since each Get below depends on it, then makes the slot objects and
// connects the handlers. The picker's entries are not made here but in ShowPicker, once it has
// items to show.
void SaveGameSummary::Awake() {
    ForEachPart(PartResolver(*this));
    for (auto& object : m_selectedEnableDisable)
        object.Resolve(*this, "m_selectedEnableDisable");
    // The number of objects follows the editor's own slot lists, so these must have their size
    // before Awake runs.
    MakeSlotObjects(m_equipmentRoot.Get(), Location::Equipment, m_equipment0.size(),
                    m_equipmentObjects);
    MakeSlotObjects(m_inventoryRoot.Get(), Location::Bag, m_inventory.size(), m_bagObjects);
    MakeSlotObjects(m_globalInvRoot.Get(), Location::Global, m_global.size(), m_globalObjects);
    // The picker has no entry objects yet, so its content root is what tells that it will have
    // some. Global slots don't count, because SlotUnderPointer doesn't search them.
    if (!m_equipmentObjects.empty() || !m_bagObjects.empty() || m_addItemsContent.Get() != nullptr)
        SetSlotHit([this](platform::Vector2 point) { return SlotUnderPointer(point); });
    ConnectSummaryButton(m_equipButton.Get(), this, [this] { OnEquipButton(); });
    ConnectSummaryButton(m_unequipButton.Get(), this, [this] { OnUnEquipButton(); });
    ConnectSummaryButton(m_fillButton.Get(), this, [this] { OnFillButton(); });
    ConnectSummaryButton(m_repairButton.Get(), this, [this] { OnRepairButton(); });
    ConnectSummaryButton(m_deleteConfirmButton.Get(), this, [this] { OnDeleteConfirmButton(); });
    ConnectSummaryButton(m_plusButton.Get(), this, [this] { OnPlusButton(); });
    ConnectSummaryButton(m_minusButton.Get(), this, [this] { OnMinusButton(); });
    ConnectSummaryButton(m_playerDeadBodyButton.Get(), this, [this] { OnRecoverDeadBody(); });
    ConnectSummaryButton(m_globalButton1.Get(), this, [this] { OnGlobalButton(); });
    ConnectSummaryButton(m_globalButton2.Get(), this, [this] { OnGlobalButton(); });
    // The pop-up's close gives the slot areas back as well.
    ConnectSummaryButton(m_closeGlobalPopupButton.Get(), this, [this] { OnCloseItemPopup(); });
    ConnectSummaryButton(m_globalAddButton.Get(), this, [this] { OnGlobalAddButton(); });
    ConnectSummaryButton(m_globalRemoveButton.Get(), this, [this] { OnGlobalRemoveButton(); });
    // The amount is read from the field at the moment of the click, so typing alone changes
    // nothing in the save.
    ConnectSummaryButton(m_globalSetButton.Get(), this, [this] {
        if (platform::InputField* field = m_globalInputField.Get())
            OnGlobalSetButton(field->text());
    });
    ConnectSummaryButton(m_addItemButton.Get(), this, [this] { OnAddItemButton(); });
    ConnectSummaryButton(m_changeButton.Get(), this, [this] { OnAddItemButton(); });
    ConnectSummaryButton(m_confirmAddButton.Get(), this, [this] { OnAddItemConfirmButton(); });
    ConnectSummaryButton(m_closeItemPopupButton.Get(), this, [this] { OnCloseItemPopup(); });
    // The handler receives the position of the toggle under its root, so the order of the children
    // decides which filter a tab sets.
    ConnectFilterToggles(m_popupTabsRoot.Get(), &SaveGameSummary::OnSetFilter);
    ConnectFilterToggles(
        m_weaponSubFilter.Get() != nullptr ? m_weaponSubFilter.Get()->transform() : nullptr,
        &SaveGameSummary::OnSetSubFilter);
    if (platform::ScrollRect* scroll = m_popupScrollView.Get()) {
        // A drag moves the picker's scroll as a step does.
        scroll->onValueChanged.Subscribe(this, [this](platform::Vector2 position) {
            m_popupScroll = position.y;
            // Marking the dragged position as already shown keeps ShowPicker from writing it back
            // to the scroll view on the next frame.
            m_shownScroll = position.y;
        });
    }
    // The level is handed to OnSetLevel by this button only; moving the slider just renews the
    // label beside it.
    ConnectSummaryButton(m_setLevelButton.Get(), this, [this] {
        if (platform::Slider* slider = m_levelSlider.Get())
            OnSetLevel(slider->value());
    });
    if (platform::Slider* slider = m_levelSlider.Get()) {
        slider->onValueChanged.Subscribe(this, [this](float value) {
            if (platform::Text* label = m_levelSliderText.Get())
                label->SetText(OnLevelChanged(value));
        });
    }
    if (platform::InputField* field = m_displayName.Get()) {
        // The name is taken when editing ends, not at each key, so a half-typed name doesn't reach
        // OnSetDisplayName.
        field->onEndEdit.Subscribe(this,
                                   [this](const std::string& text) { OnSetDisplayName(text); });
    }
}

// Grows the list to the wanted count and never shrinks it. Objects already made keep their index
// and their toggle subscription, so the picker can call this again whenever it has more items.
// Without a root or a prefab nothing is made.
void SaveGameSummary::MakeSlotObjects(platform::Transform* root, Location location, size_t count,
                                      std::vector<platform::Ref<platform::GameObject>>& objects) {
    if (root == nullptr)
        return;
    platform::GameObject* prefab = Prefabs::Get(m_slotTemplate);
    if (prefab == nullptr)
        return;
    // Laid out in the rows the arrow keys walk: two columns of equipment,
    // four of bag slots, POPUP_COLUMNS of picker entries; the global slots
    // in one row.
    const int columns = location == Location::Equipment   ? 2
                        : location == Location::Global    ? GLOBAL_SLOT_COUNT
                        : location == Location::ItemPopup ? POPUP_COLUMNS
                                                          : 4;
    for (size_t i = objects.size(); i < count; ++i) {
        platform::GameObject* object = Prefabs::Instantiate(prefab, root);
        // Stopping here leaves no gap: the position in the list still equals the slot index, and
        // the loops that show the slots stop at the shorter of the two lists.
        if (object == nullptr)
            return;
        object->SetName(prefab->name() + " " + std::to_string(i));
        if (auto* rect = object->GetComponent<platform::RectTransform>()) {
            const platform::Vector2 size = rect->sizeDelta();
            // With four columns, slot 6 lands in column 2 of row 1; for slots of 100 by 100 that
            // gives x 220 and y -110, as rows run downwards.
            const auto column = static_cast<float>(static_cast<int>(i) % columns);
            const auto row = static_cast<float>(static_cast<int>(i) / columns);
            if (location == Location::ItemPopup) {
                // Centred in their cells from the content's top left, which
                // is where the scroll keeps a stepped-to entry in view.
                rect->SetAnchorMin(platform::Vector2(0.0f, 1.0f));
                rect->SetAnchorMax(platform::Vector2(0.0f, 1.0f));
                // The half size added here moves from the cell's corner to its centre: an entry of
                // 100 by 100 at index 0 sits at 50, -50. ShowPicker passes that same -0.5 height
                // on as the centre of the first row.
                rect->SetAnchoredPosition(
                    platform::Vector2(column * (size.x + kSlotGap) + 0.5f * size.x,
                                      -row * (size.y + kSlotGap) - 0.5f * size.y));
            } else {
                // Only the position is set, so these slots keep the anchors of their prefab.
                rect->SetAnchoredPosition(
                    platform::Vector2(column * (size.x + kSlotGap), -row * (size.y + kSlotGap)));
            }
        }
        objects.emplace_back(object);
        if (auto* toggle = object->GetComponent<platform::Toggle>()) {
            // Captured by value because the loop variable is gone when the toggle fires. It is the
            // place on the screen; OnSlotToggle turns it into a record index where needed.
            const int index = static_cast<int>(i);
            toggle->onValueChanged.Subscribe(
                this, [this, location, index](bool isOn) { OnSlotToggle(location, index, isOn); });
        }
    }
}

// Shared by the tabs and the weapon sub-filter, which differ only in the member function called.
void SaveGameSummary::ConnectFilterToggles(platform::Transform* root,
                                           void (SaveGameSummary::*handler)(int, bool)) {
    if (root == nullptr)
        return;
    // The index counts all children, so one without a toggle still uses up its number: behind a
    // leading label the first toggle reports 1. ShowPicker counts the same way when it marks the
    // chosen tab.
    for (int i = 0; i < root->childCount(); ++i) {
        if (auto* toggle = root->GetChild(i)->gameObject()->GetComponent<platform::Toggle>()) {
            toggle->onValueChanged.Subscribe(
                this, [this, handler, i](bool isOn) { (this->*handler)(i, isOn); });
        }
    }
}

// Searches m_equipment, which maps record to screen, in the opposite direction. With 1, 0, 2 in
// it, screen slot 0 gives record 1. A screen slot no record maps to gives its own index back.
int SaveGameSummary::EquipmentRecordOf(int screenIndex) const {
    int record = screenIndex;
    for (size_t r = 0; r < m_equipment.size(); ++r) {
        if (m_equipment[r] == screenIndex)
            record = static_cast<int>(r);
    }
    return record;
}

void SaveGameSummary::OnSlotToggle(Location location, int screenIndex, bool isOn) {
    if (location == Location::ItemPopup) {
        if (isOn)
            Select(location, screenIndex);
        else if (m_selectedItem == screenIndex)
            SetSlotOn(location, screenIndex, false);
        return;
    }
    // Select takes the equipment in record order.
    const int index =
        location == Location::Equipment ? EquipmentRecordOf(screenIndex) : screenIndex;
    if (isOn) {
        Select(location, index);
    } else if (m_selectedLocation == location && m_selectedIndex == screenIndex) {
        // Reached only when the selection's own toggle goes off. Clearing for any other toggle
        // would drop a selection that has already moved to another slot.
        ClearSelection();
    }
}

// The equipment index comes back in record order, ready for Select, while the bag and picker
// indices are plain positions. A point that hits nothing, or something outside these slots, gives
// none.
std::optional<SaveGameSummary::SlotAt> SaveGameSummary::SlotUnderPointer(
    platform::Vector2 point) const {
    platform::GameObject* hit = platform::EventSystem::Raycast(point);
    // The hit can be a child such as the icon or the quantity text, so the search climbs through
    // the parents until one of them is a slot object.
    for (platform::Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        for (size_t i = 0; i < m_equipmentObjects.size(); ++i) {
            if (m_equipmentObjects[i].Get() == t->gameObject())
                return SlotAt{Location::Equipment, EquipmentRecordOf(static_cast<int>(i))};
        }
        for (size_t i = 0; i < m_bagObjects.size(); ++i) {
            if (m_bagObjects[i].Get() == t->gameObject())
                return SlotAt{Location::Bag, static_cast<int>(i)};
        }
        for (size_t i = 0; i < m_popupObjects.size(); ++i) {
            if (m_popupObjects[i].Get() == t->gameObject())
                return SlotAt{Location::ItemPopup, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

// Copies one slot's state onto its object, never the other way. Each child is found by name and
// skipped when absent, so a slot prefab may have fewer parts.
void SaveGameSummary::ShowSlot(const SimpleItemSlot& slot, platform::GameObject* object) {
    if (object == nullptr)
        return;
    if (auto* toggle = object->GetComponent<platform::Toggle>()) {
        // Set without notifying: this runs every frame, and an ordinary change would call
        // OnSlotToggle and select or clear as if the user had clicked.
        toggle->SetIsOnWithoutNotify(slot.IsOn());
        toggle->SetInteractable(slot.Interactable());
    }
    if (platform::Transform* icon = object->transform()->Find("Icon")) {
        if (auto* image = icon->gameObject()->GetComponent<platform::Image>()) {
            image->SetSprite(slot.Icon());
            image->SetColor(slot.IconColor());
            image->SetEnabled(slot.IconEnabled());
        }
    }
    if (platform::Transform* quantity = object->transform()->Find("Quantity")) {
        if (auto* text = quantity->gameObject()->GetComponent<platform::Text>()) {
            text->SetText(slot.QuantityText());
            text->SetColor(slot.QuantityColor());
        }
    }
    ShowSlotMark(object, "Durability", slot.DurabilityShown());
    // The path leads to the fill inside the bar, while the call above shows or hides the bar as a
    // whole.
    if (platform::Transform* bar = object->transform()->Find("Durability/Fill")) {
        if (auto* image = bar->gameObject()->GetComponent<platform::Image>()) {
            image->SetFillAmount(slot.DurabilityFill());
            image->SetColor(slot.DurabilityColor());
        }
    }
    ShowSlotMark(object, "Watermark", slot.WatermarkShown());
    // The message is written on the mark's own text component, and also while the mark is hidden,
    // so no old message is left when it appears.
    if (platform::GameObject* invalid = ShowSlotMark(object, "Invalid", slot.InvalidShown())) {
        if (auto* text = invalid->GetComponent<platform::Text>())
            text->SetText(slot.ErrorMessage());
    }
}

// Brings the picker's entries, scroll, filters and header in line with the editor's state. The
// entries come first because the content height and the scroll are worked out from them.
void SaveGameSummary::ShowPicker() {
    ShowSummaryPart(m_addItemsPopup.Get(), m_addItemsPopupShown);
    if (platform::Transform* content = m_addItemsContent.Get()) {
        // More objects are made only when the items outnumber them. When there are fewer active
        // items, the surplus entries are hidden below and kept for later.
        if (m_popupObjects.size() < m_popupItems.size())
            MakeSlotObjects(content, Location::ItemPopup, m_popupItems.size(), m_popupObjects);
        int shown = 0;
        platform::Vector2 entrySize;
        for (size_t i = 0; i < m_popupObjects.size() && i < m_popupItems.size(); ++i) {
            platform::GameObject* entry = m_popupObjects[i].Get();
            if (entry == nullptr)
                continue;
            // Read before the active check so that hidden entries supply the size too. They all
            // come from one prefab, so whichever is read last will do.
            if (auto* rect = entry->GetComponent<platform::RectTransform>())
                entrySize = rect->sizeDelta();
            const bool active = m_popupItems[i].Active();
            if (entry->activeSelf() != active)
                entry->SetActive(active);
            if (active) {
                ShowSlot(m_popupItems[i], entry);
                ++shown;
            }
        }
        // The content is as tall as its rows, so the scroll view spans them.
        const int rows = (shown + POPUP_COLUMNS - 1) / POPUP_COLUMNS;
        // Must equal the vertical distance between rows in MakeSlotObjects, or stepping through
        // the entries would drift from where they stand.
        const float rowStep = entrySize.y + kSlotGap;
        auto* contentRect = content->gameObject()->GetComponent<platform::RectTransform>();
        if (contentRect != nullptr) {
            platform::Vector2 size = contentRect->sizeDelta();
            // Only the height is replaced; the width stays as the screen laid it out.
            size.y = static_cast<float>(rows) * rowStep;
            contentRect->SetSizeDelta(size);
        }
        platform::ScrollRect* scroll = m_popupScrollView.Get();
        if (scroll != nullptr && contentRect != nullptr && scroll->viewport() != nullptr) {
            // Sent after the resize so that the content height is the new one. For entries 100
            // high the last three values are -50, 100 and 110: the first row's centre, the entry
            // height and the row step.
            SetPopupLayout({scroll->viewport()->rect().height, contentRect->rect().height,
                            -0.5f * entrySize.y, entrySize.y, rowStep});
        }
    }
    if (platform::ScrollRect* scroll = m_popupScrollView.Get()) {
        // The position is written only when the editor has moved it, as by a step with the keys; a
        // drag sets both values and is left alone. It comes after the resize because a normalized
        // position is relative to the content's height.
        if (m_shownScroll != m_popupScroll) {
            m_shownScroll = m_popupScroll;
            scroll->SetVerticalNormalizedPosition(m_popupScroll);
        }
    }
    // Shows a row of filter toggles and turns on the one at the index. An index that fits no child
    // turns them all off.
    const auto showFilter = [](platform::Transform* root, bool shown, int index) {
        if (root == nullptr)
            return;
        if (root->gameObject()->activeSelf() != shown)
            root->gameObject()->SetActive(shown);
        for (int i = 0; i < root->childCount(); ++i) {
            // Without notifying, since these toggles call the filter handlers and showing the
            // state must not set the filter again.
            if (auto* toggle = root->GetChild(i)->gameObject()->GetComponent<platform::Toggle>())
                toggle->SetIsOnWithoutNotify(i == index);
        }
    };
    showFilter(m_popupTabsRoot.Get(), m_popupTabsShown, m_filterIndex);
    if (platform::RectTransform* row = m_weaponSubFilter.Get()) {
        showFilter(row->transform(), m_subHeader.rowShown, m_weaponSubFilterIndex);
        // Only x comes from the editor's sub-header state; y is read back and kept, and the size
        // below treats its height likewise.
        row->SetAnchoredPosition(platform::Vector2(m_subHeader.rowX, row->anchoredPosition().y));
        row->SetSizeDelta(platform::Vector2(m_subHeader.rowWidthOffset, row->sizeDelta().y));
    }
    if (platform::RectTransform* header = m_popupHeader.Get())
        header->SetSizeDelta(platform::Vector2(header->sizeDelta().x, m_subHeader.headerHeight));
    ShowSummaryPart(m_addGroup.Get(), m_panels.add);
    if (platform::Text* label = m_confirmAddLabel.Get())
        label->SetText(m_confirmAddButtonText);
}

// Writes the editor's state to the widgets once a frame, so handlers only change that state and
// need not touch the screen. Fields the user can edit are the exception: they are written only
// when the editor's value has changed.
void SaveGameSummary::LateUpdate() {
    ShowPicker();
    // Bounded by both lists, as there may be fewer objects than slots when the root or the prefab
    // is missing.
    for (size_t i = 0; i < m_equipmentObjects.size() && i < m_equipment0.size(); ++i)
        ShowSlot(m_equipment0[i], m_equipmentObjects[i].Get());
    for (size_t i = 0; i < m_bagObjects.size() && i < m_inventory.size(); ++i)
        ShowSlot(m_inventory[i], m_bagObjects[i].Get());
    for (size_t i = 0; i < m_globalObjects.size() && i < m_global.size(); ++i)
        ShowSlot(m_global[i], m_globalObjects[i].Get());
    ShowSummaryPart(m_globalPopup.Get(), m_globalPopupShown);
    ShowSummaryPart(m_globalButton1.Get(), m_globalButton1Shown);
    ShowSummaryPart(m_globalButton2.Get(), m_globalButton2Shown);
    ShowSummaryPart(m_globalGroup.Get(), m_panels.global);
    if (platform::Text* label = m_globalAddLabel.Get())
        label->SetText(m_globalAddButtonText);
    if (platform::Text* label = m_globalRemoveLabel.Get())
        label->SetText(m_globalRemoveButtonText);
    if (platform::InputField* field = m_globalInputField.Get()) {
        // Writing every frame would wipe out what the user types, so the text is set only when it
        // differs from the last one written. While the field has focus the remembered text stays
        // old too, so a change from 5 to 8 made meanwhile is shown once the focus leaves.
        if (m_shownGlobalInput != m_globalInput && !field->isFocused()) {
            m_shownGlobalInput = m_globalInput;
            field->SetTextWithoutNotify(m_globalInput);
        }
    }
    if (platform::CanvasGroup* areas = m_inventories.Get()) {
        // Dims and disables the slot areas as one group, without touching the state of the single
        // slots.
        areas->SetAlpha(m_inventoriesAlpha);
        areas->SetInteractable(m_inventoriesInteractable);
    }
    if (platform::Text* summary = m_summaryLabel.Get())
        summary->SetText(m_summary);
    if (platform::Text* description = m_selectedItemLabel.Get())
        description->SetText(m_selectedItemText);
    ShowSummaryPart(m_equipButton.Get(), m_panels.equipButton);
    ShowSummaryPart(m_unequipButton.Get(), m_panels.unequipButton);
    ShowSummaryPart(m_repairGroup.Get(), m_panels.repair);
    ShowSummaryPart(m_fillGroup.Get(), m_panels.fill);
    ShowSummaryPart(m_trashGroup.Get(), m_panels.trash);
    ShowSummaryPart(m_maxMessage.Get(), m_panels.maxMessage);
    ShowSummaryPart(m_fillButton.Get(), m_panels.fillButton);
    ShowSummaryPart(m_emptySlotGroup.Get(), m_panels.emptySlot);
    ShowSummaryPart(m_changeButton.Get(), m_panels.changeButton);
    ShowSummaryPart(m_errorGroup.Get(), m_panels.error);
    if (platform::Text* error = m_errorLabel.Get())
        error->SetText(m_errorText);
    // These objects all follow one condition, whether a description is shown, and not the single
    // panel flags used above.
    for (const auto& object : m_selectedEnableDisable) {
        if (platform::GameObject* shown = object.Get();
            shown != nullptr && shown->activeSelf() != DescriptionShown())
            shown->SetActive(DescriptionShown());
    }
    ShowSummaryPart(m_repairButton.Get(), m_panels.repairButton);
    // Plus and minus stay visible and are only disabled, unlike the buttons that ShowSummaryPart
    // hides altogether.
    if (platform::CanvasGroup* plus = m_plusButton.Get())
        plus->SetInteractable(m_panels.plusEnabled);
    if (platform::CanvasGroup* minus = m_minusButton.Get())
        minus->SetInteractable(m_panels.minusEnabled);
    ShowSummaryPart(m_playerDeadBodyButton.Get(), m_deadBodyButtonShown);
    if (platform::Text* count = m_playerDeadBodyText.Get())
        count->SetText(m_deadBodyCountText);
    if (platform::Slider* slider = m_levelSlider.Get()) {
        // Value and maximum are compared as a pair, so a change of either renews the slider.
        // Between changes it is left alone; otherwise each frame would pull it back from where the
        // user dragged it before pressing the button.
        const std::pair<float, float> level{m_levelSliderValue, m_levelSliderMax};
        if (m_shownLevel != level) {
            m_shownLevel = level;
            // The maximum goes first: raising it from 10 to 50 with a value of 30 has to widen the
            // range before the value is set, or a slider that keeps to its range would stop at 10.
            if (m_experienceTable != nullptr)
                slider->SetMaxValue(m_levelSliderMax);
            slider->SetValueWithoutNotify(m_levelSliderValue);
            // The value was set without notifying, so the subscription from Awake doesn't run and
            // the label is renewed here, from the value the slider actually took.
            if (platform::Text* label = m_levelSliderText.Get())
                label->SetText(OnLevelChanged(slider->value()));
        }
    }
    if (platform::InputField* field = m_displayName.Get()) {
        // The same rule as for the global amount: a name being typed is not overwritten, and the
        // editor's name is shown after the focus has left.
        if (m_shownName != m_displayNameText && !field->isFocused()) {
            m_shownName = m_displayNameText;
            field->SetTextWithoutNotify(m_displayNameText);
        }
    }
}

}  // namespace game
