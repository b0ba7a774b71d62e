#include "ui/tooltips/TooltipRows.h"

#include <cmath>

#include "items/definitions/InventoryItemSO.h"
#include "items/shop/ShopSlotUI.h"
#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "needs/VitalStateDirectory.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(ItemTooltipStatTemplate);
REGISTER_COMPONENT(StatTooltip);
REGISTER_COMPONENT(QuestTooltipMaterialRowInfo);

namespace {

std::string_view VitalStateName(VitalStateTypes type) {
    for (const auto& [name, value] : kVitalStateTypesNames) {
        if (value == type)
            return name;
    }
    return "None";
}

}  // namespace

// --- ItemTooltipStatTemplate ---

void ItemTooltipStatTemplate::ShowIcon(std::string_view icon) {
    if (platform::Image* image = m_icon.Get()) {
        image->SetSprite(icon);
        image->SetEnabled(!icon.empty());
    }
}

void ItemTooltipStatTemplate::ShowValue(bool valueShown) {
    SetShown(m_value.Get(), valueShown);
    SetShown(m_walkieStars.Get(), !valueShown);
    gameObject()->SetActive(true);
}

void ItemTooltipStatTemplate::Initialize(std::string_view icon, std::string_view statName,
                                         std::string_view value) {
    ShowIcon(icon);
    m_text.assign(statName).append(" :");
    if (VantorText* name = m_name.Get())
        name->SetText(m_text);
    if (VantorText* label = m_value.Get())
        label->SetText(value);
    ShowValue(true);
}

void ItemTooltipStatTemplate::Initialize(std::string_view icon, std::string_view statName,
                                         Rarity value1, Rarity value2) {
    ShowIcon(icon);
    m_text.assign(statName).append(" :");
    if (VantorText* name = m_name.Get())
        name->SetText(m_text);
    if (ShopContentWalkieStars* stars = m_walkieStars.Get())
        stars->Initialize(value1, value2);
    ShowValue(false);
}

void ItemTooltipStatTemplate::Initialize(const VitalStateConsumable& vitalState) {
    const VitalStateDirectory* directory = VitalStateDirectory::Instance();
    const VitalStateSO* definition =
        directory != nullptr ? directory->GetVitalStateSO(vitalState.m_vitalStateType) : nullptr;
    ShowIcon(definition != nullptr ? std::string_view(definition->m_icon) : std::string_view());
    m_text.assign(1, '_').append(ToUpperInvariant(VitalStateName(vitalState.m_vitalStateType)));
    m_text = ToUpperInvariant(VantorLocalization::Get(m_text)).append(":");
    if (VantorText* name = m_name.Get())
        name->SetText(m_text);
    const bool notNegative = vitalState.m_value >= 0.0f;
    std::string value = platform::Format("{0}", vitalState.m_value);
    if (!notNegative)
        value = "<color=red>" + value + "</color>";
    if (VantorText* label = m_value.Get())
        label->SetText(value);
    ShowValue(true);
}

void ItemTooltipStatTemplate::Awake() {
    ForEachPart(PartResolver(*this));
}

void ItemTooltipStatTemplate::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

// --- StatTooltip ---

void StatTooltip::Initialize(std::string_view icon, std::string_view statName,
                             std::string_view value) {
    if (platform::Image* image = m_statIcon.Get())
        image->SetSprite(icon);
    if (VantorText* name = m_statName.Get()) {
        m_text.reserve(TEXT_CAPACITY);
        m_text = ToUpperInvariant(statName).append(":");
        name->SetText(m_text);
    }
    if (VantorText* label = m_valueText.Get())
        label->SetText(value);
    gameObject()->SetActive(true);
}

void StatTooltip::Close() {
    gameObject()->SetActive(false);
}

void StatTooltip::Awake() {
    ForEachPart(PartResolver(*this));
}

void StatTooltip::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

// --- QuestTooltipMaterialRowInfo ---

void QuestTooltipMaterialRowInfo::SetData(const InventoryItemSO& item, int quantity,
                                          int targetQuantity) {
    if (platform::Image* image = m_materialImage.Get())
        image->SetSprite(item.Icon());
    if (VantorText* name = m_materialNameLabel.Get())
        name->SetText(VantorLocalization::Get(item.NameKey()));
    if (VantorText* label = m_quantityLabel.Get()) {
        label->SetText(platform::Format("<color={0}>{1}</color>/{2}",
                                        quantity < targetQuantity ? "red" : "green", quantity,
                                        targetQuantity));
    }
}

void QuestTooltipMaterialRowInfo::Awake() {
    ForEachPart(PartResolver(*this));
}

void QuestTooltipMaterialRowInfo::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
