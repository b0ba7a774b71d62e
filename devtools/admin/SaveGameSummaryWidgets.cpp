// The save editor's screen on its widgets: the slot objects, the selection's
// description, panels and buttons, the dead-body button, the level slider and
// the display-name field show the editor's state and call its handlers.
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
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {

namespace {

constexpr float kSlotGap = 10.0f;

void ConnectSummaryButton(platform::CanvasGroup* group, platform::Component* owner,
                          std::function<void()> handler) {
    if (group == nullptr)
        return;
    if (auto* button = group->gameObject()->GetComponent<platform::Button>())
        button->onClick.Subscribe(owner, std::move(handler));
}

void ShowSummaryPart(platform::CanvasGroup* group, bool shown) {
    if (group != nullptr && group->gameObject()->activeSelf() != shown)
        group->gameObject()->SetActive(shown);
}

// Shows or hides the slot object's child `name`; null when it has none.
platform::GameObject* ShowSlotMark(platform::GameObject* slot, std::string_view name, bool shown) {
    platform::Transform* mark = slot->transform()->Find(name);
    if (mark == nullptr)
        return nullptr;
    if (mark->gameObject()->activeSelf() != shown)
        mark->gameObject()->SetActive(shown);
    return mark->gameObject();
}

}  // namespace

void SaveGameSummary::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_slotTemplate", m_slotTemplate);
    reader.Optional("m_canEquipUnsafe", m_canEquipUnsafe);
    std::string table;
    if (reader.Optional("m_experienceTable", table) && !table.empty()) {
        m_experienceTable =
            platform::AssetDatabase::Load<TableExperienceModule>(table, &reader.Errors());
        if (m_experienceTable == nullptr)
            reader.Error("m_experienceTable", "'" + table + "' couldn't be loaded");
    }
}

void SaveGameSummary::Awake() {
    ForEachPart(PartResolver(*this));
    MakeSlotObjects(m_equipmentRoot.Get(), Location::Equipment, m_equipment0.size(),
                    m_equipmentObjects);
    MakeSlotObjects(m_inventoryRoot.Get(), Location::Bag, m_inventory.size(), m_bagObjects);
    MakeSlotObjects(m_globalInvRoot.Get(), Location::Global, m_global.size(), m_globalObjects);
    if (!m_equipmentObjects.empty() || !m_bagObjects.empty())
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
    ConnectSummaryButton(m_globalSetButton.Get(), this, [this] {
        if (platform::InputField* field = m_globalInputField.Get())
            OnGlobalSetButton(field->text());
    });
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
        field->onEndEdit.Subscribe(this,
                                   [this](const std::string& text) { OnSetDisplayName(text); });
    }
}

void SaveGameSummary::MakeSlotObjects(platform::Transform* root, Location location, size_t count,
                                      std::vector<platform::Ref<platform::GameObject>>& objects) {
    if (root == nullptr)
        return;
    platform::GameObject* prefab = Prefabs::Get(m_slotTemplate);
    if (prefab == nullptr)
        return;
    // Laid out in the rows the arrow keys walk: two columns of equipment,
    // four of bag slots; the global slots in one row.
    const int columns = location == Location::Equipment ? 2
                        : location == Location::Global  ? GLOBAL_SLOT_COUNT
                                                        : 4;
    for (size_t i = 0; i < count; ++i) {
        platform::GameObject* object = Prefabs::Instantiate(prefab, root);
        if (object == nullptr)
            return;
        object->SetName(prefab->name() + " " + std::to_string(i));
        if (auto* rect = object->GetComponent<platform::RectTransform>()) {
            const platform::Vector2 size = rect->sizeDelta();
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            rect->SetAnchoredPosition(
                platform::Vector2(static_cast<float>(column) * (size.x + kSlotGap),
                                  -static_cast<float>(row) * (size.y + kSlotGap)));
        }
        objects.emplace_back(object);
        if (auto* toggle = object->GetComponent<platform::Toggle>()) {
            const int index = static_cast<int>(i);
            toggle->onValueChanged.Subscribe(
                this, [this, location, index](bool isOn) { OnSlotToggle(location, index, isOn); });
        }
    }
}

void SaveGameSummary::OnSlotToggle(Location location, int screenIndex, bool isOn) {
    // Select takes the equipment in record order.
    int index = screenIndex;
    if (location == Location::Equipment) {
        for (size_t i = 0; i < m_equipment.size(); ++i) {
            if (m_equipment[i] == screenIndex)
                index = static_cast<int>(i);
        }
    }
    if (isOn) {
        Select(location, index);
    } else if (m_selectedLocation == location && m_selectedIndex == screenIndex) {
        ClearSelection();
    }
}

std::optional<SaveGameSummary::SlotAt> SaveGameSummary::SlotUnderPointer(
    platform::Vector2 point) const {
    platform::GameObject* hit = platform::EventSystem::Raycast(point);
    for (platform::Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        for (size_t i = 0; i < m_equipmentObjects.size(); ++i) {
            if (m_equipmentObjects[i].Get() == t->gameObject()) {
                int record = static_cast<int>(i);
                for (size_t r = 0; r < m_equipment.size(); ++r) {
                    if (m_equipment[r] == static_cast<int>(i))
                        record = static_cast<int>(r);
                }
                return SlotAt{Location::Equipment, record};
            }
        }
        for (size_t i = 0; i < m_bagObjects.size(); ++i) {
            if (m_bagObjects[i].Get() == t->gameObject())
                return SlotAt{Location::Bag, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

void SaveGameSummary::ShowSlot(const SimpleItemSlot& slot, platform::GameObject* object) {
    if (object == nullptr)
        return;
    if (auto* toggle = object->GetComponent<platform::Toggle>()) {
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
    if (platform::Transform* bar = object->transform()->Find("Durability/Fill")) {
        if (auto* image = bar->gameObject()->GetComponent<platform::Image>()) {
            image->SetFillAmount(slot.DurabilityFill());
            image->SetColor(slot.DurabilityColor());
        }
    }
    ShowSlotMark(object, "Watermark", slot.WatermarkShown());
    if (platform::GameObject* invalid = ShowSlotMark(object, "Invalid", slot.InvalidShown())) {
        if (auto* text = invalid->GetComponent<platform::Text>())
            text->SetText(slot.ErrorMessage());
    }
}

void SaveGameSummary::LateUpdate() {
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
        if (m_shownGlobalInput != m_globalInput && !field->isFocused()) {
            m_shownGlobalInput = m_globalInput;
            field->SetTextWithoutNotify(m_globalInput);
        }
    }
    if (platform::CanvasGroup* areas = m_inventories.Get()) {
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
    ShowSummaryPart(m_repairButton.Get(), m_panels.repairButton);
    if (platform::CanvasGroup* plus = m_plusButton.Get())
        plus->SetInteractable(m_panels.plusEnabled);
    if (platform::CanvasGroup* minus = m_minusButton.Get())
        minus->SetInteractable(m_panels.minusEnabled);
    ShowSummaryPart(m_playerDeadBodyButton.Get(), m_deadBodyButtonShown);
    if (platform::Text* count = m_playerDeadBodyText.Get())
        count->SetText(m_deadBodyCountText);
    if (platform::Slider* slider = m_levelSlider.Get()) {
        const std::pair<float, float> level{m_levelSliderValue, m_levelSliderMax};
        if (m_shownLevel != level) {
            m_shownLevel = level;
            if (m_experienceTable != nullptr)
                slider->SetMaxValue(m_levelSliderMax);
            slider->SetValueWithoutNotify(m_levelSliderValue);
            if (platform::Text* label = m_levelSliderText.Get())
                label->SetText(OnLevelChanged(slider->value()));
        }
    }
    if (platform::InputField* field = m_displayName.Get()) {
        if (m_shownName != m_displayNameText && !field->isFocused()) {
            m_shownName = m_displayNameText;
            field->SetTextWithoutNotify(m_displayNameText);
        }
    }
}

}  // namespace game
