#include "items/shop/ShopSlotUI.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/timing/DateTimeUtils.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(ShopButton);
REGISTER_COMPONENT(ShopSlotUIContentTemplate);
REGISTER_COMPONENT(ShopSlotUIContent);
REGISTER_COMPONENT(ShopContentWalkieStars);
REGISTER_COMPONENT(ShopSlotUIBase);
REGISTER_COMPONENT(ShopSlotIUIWalkiePack);
REGISTER_COMPONENT(ShopSlotUIEquipment);
REGISTER_COMPONENT(ShopSlotUIMaterials);
REGISTER_COMPONENT(ShopSlotUIHardCoinsPack);
REGISTER_COMPONENT(ShopSlotUISurvivor);
REGISTER_COMPONENT(ShopSlotUIWalkieSmall);

namespace {

std::vector<platform::Ref<platform::GameObject>> ResolveObjects(
    const platform::Component& owner, const std::vector<std::string>& paths,
    std::string_view field) {
    std::vector<platform::Ref<platform::GameObject>> out;
    for (const std::string& path : paths)
        out.emplace_back(FindWidgetPart<platform::GameObject>(owner, path, field));
    return out;
}

}  // namespace

void SetShopPartShown(platform::GameObject* part, bool shown) {
    if (part != nullptr && part->activeSelf() != shown)
        part->SetActive(shown);
}

std::string LocalizedUpper(std::string_view key) {
    return ToUpperInvariant(VantorLocalization::Get(key));
}

// ---- ShopButton ---------------------------------------------------------------

void ShopButton::Initialize(const ItemAndQuantity& price) {
    ForEachPart(PartResolver(*this));
    ToggleAllOff();
    SetShopPartShown(m_resourceHolder.Get(), true);
    SetText(m_virtualCurrencyText.Get(), std::to_string(price.Quantity()));
    if (platform::Image* image = m_virtualCurrencyImage.Get();
        image != nullptr && price.InventoryItem() != nullptr)
        image->SetSprite(price.InventoryItem()->Icon());
}

void ShopButton::ToggleAllOff() {
    SetShopPartShown(m_resourceHolder.Get(), false);
}

void ShopButton::Awake() {
    VantorButton::Awake();
    ForEachPart(PartResolver(*this));
}

void ShopButton::Update() {
    const ShopManager* shop = ShopManager::Instance();
    const bool free = shop == nullptr || !shop->TransactionInProgress();
    if (interactable() != free)
        SetInteractable(free);
}

void ShopButton::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

// ---- ShopSlotUIContentTemplate ------------------------------------------------

void ShopSlotUIContentTemplate::ToggleAllOff() {
    ForEachPart(PartResolver(*this));
    SetShopPartShown(m_withItem.Get(), false);
    SetShopPartShown(m_withNumber.Get(), false);
    SetShopPartShown(m_empty.Get(), false);
    SetShopPartShown(m_random.Get(), false);
}

void ShopSlotUIContentTemplate::Initialize(int quantity) {
    ToggleAllOff();
    SetShopPartShown(m_withNumber.Get(), true);
    SetText(m_quantity.Get(), std::string("+").append(std::to_string(quantity)));
    m_itemData.reset();
    m_canShowTooltip = false;
}

void ShopSlotUIContentTemplate::ShowItem(const InventoryItemSO* item, int quantity, bool isRandom) {
    ToggleAllOff();
    SetShopPartShown(m_withItem.Get(), true);
    if (item != nullptr) {
        if (platform::Image* image = m_itemImage.Get())
            image->SetSprite(item->Icon());
        if (const ColorPaletteSO* palette = ShopPalette()) {
            if (platform::Image* outline = m_outline.Get())
                outline->SetColor(palette->GetFrameItemRarityColor(item->Rarity()));
            if (platform::Image* bg = m_itemBg.Get())
                bg->SetColor(palette->GetGlowItemRarityColor(item->Rarity()));
        }
    }
    SetShopPartShown(m_itemQuantityHolder.Get(), quantity > 1);
    if (quantity > 1)
        SetText(m_quantityOfItem.Get(), std::to_string(quantity));
    SetShopPartShown(m_random.Get(), isRandom);
    m_canShowTooltip = m_ableToShowTooltip;
}

void ShopSlotUIContentTemplate::Initialize(const ShopContentHighlightedItems& highlightedItem) {
    ShowItem(highlightedItem.m_itemSO, highlightedItem.m_quantity, highlightedItem.m_isRandom);
    const Rarity rarity =
        highlightedItem.m_itemSO != nullptr ? highlightedItem.m_itemSO->Rarity() : Rarity::None;
    m_itemData = std::make_shared<InventoryItemData>(highlightedItem.m_itemSO,
                                                     highlightedItem.m_quantity, rarity, 1.0f);
}

void ShopSlotUIContentTemplate::Initialize(const InventorySlot& slot, bool isRandom) {
    ShowItem(slot.InventoryItem(), slot.Quantity(), isRandom);
    m_itemData = slot.InventoryItemData();
}

void ShopSlotUIContentTemplate::InitializeAsEmpty() {
    ToggleAllOff();
    SetShopPartShown(m_empty.Get(), true);
    m_itemData.reset();
    m_canShowTooltip = false;
}

void ShopSlotUIContentTemplate::Awake() {
    ForEachPart(PartResolver(*this));
}

void ShopSlotUIContentTemplate::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_ableToShowTooltip", m_ableToShowTooltip);
}

// ---- ShopSlotUIContent --------------------------------------------------------

std::vector<ShopSlotUIContentTemplate*> ShopSlotUIContent::ContentSlots() const {
    std::vector<ShopSlotUIContentTemplate*> out;
    for (const auto& slot : m_contentSlots)
        out.push_back(slot.Get());
    return out;
}

void ShopSlotUIContent::SetContentSlots(const std::vector<ShopSlotUIContentTemplate*>& slots) {
    m_contentSlots.assign(slots.begin(), slots.end());
    m_contentSlotPaths.clear();
}

void ShopSlotUIContent::Initialize(const ShopContent& content) {
    Awake();
    const int n = static_cast<int>(m_contentSlots.size());
    if (n == 0)
        return;
    const LootOptions* loot = content.LootTableQuery();
    const RandomItemSet* set = content.RandomItemSet();
    const int m = (loot != nullptr ? static_cast<int>(loot->FixedItems().size()) : 0) +
                  (set != nullptr ? static_cast<int>(set->m_itemsAndWeights.size()) : 0);
    int k = m;
    m_showDiff = m > n;
    if (m_showDiff) {
        if (ShopSlotUIContentTemplate* last = m_contentSlots[n - 1].Get())
            last->Initialize(m - n + 1);
        k = n - 1;
    }
    const std::vector<ShopContentHighlightedItems>& highlighted = content.HighlightedItems();
    const int shownEnd = m_showDiff ? n - 1 : n;
    for (int i = 0; i < shownEnd; ++i) {
        ShopSlotUIContentTemplate* icon = m_contentSlots[i].Get();
        if (icon == nullptr)
            continue;
        // A content that highlights fewer items than it holds shows the
        // missing ones as empty icons rather than reading past its list.
        if (i < k && i < static_cast<int>(highlighted.size()))
            icon->Initialize(highlighted[i]);
        else
            icon->InitializeAsEmpty();
    }
}

void ShopSlotUIContent::Awake() {
    if (m_contentSlotPaths.empty())
        return;
    m_contentSlots.clear();
    for (const std::string& path : m_contentSlotPaths) {
        platform::Transform* t = transform()->Find(path);
        ShopSlotUIContentTemplate* icon =
            t != nullptr ? t->gameObject()->GetComponent<ShopSlotUIContentTemplate>() : nullptr;
        if (icon == nullptr)
            platform::Debug::LogError("ShopSlotUIContent on '" + gameObject()->name() +
                                      "': no icon at '" + path + "'");
        m_contentSlots.emplace_back(icon);
    }
    m_contentSlotPaths.clear();
}

void ShopSlotUIContent::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_contentSlots", m_contentSlotPaths);
}

// ---- ShopContentWalkieStars ---------------------------------------------------

int ShopContentWalkieStars::GetIndexByRarity(Rarity rarity) {
    switch (rarity) {
        case Rarity::None:
        case Rarity::R1:
            return 0;
        case Rarity::R2:
            return 1;
        case Rarity::R3:
            return 2;
        case Rarity::R4:
            return 3;
        case Rarity::R5:
            return 4;
    }
    platform::Debug::LogError("[ERROR] Argument out of range: rarity " +
                              std::to_string(static_cast<int>(rarity)));
    return -1;
}

void ShopContentWalkieStars::SetGroups(std::vector<platform::GameObject*> firstGroup,
                                       std::vector<platform::GameObject*> secondGroup,
                                       platform::GameObject* line) {
    m_firstGroup.assign(firstGroup.begin(), firstGroup.end());
    m_secondGroup.assign(secondGroup.begin(), secondGroup.end());
    m_firstGroupPaths.clear();
    m_secondGroupPaths.clear();
    m_line.Set(line);
}

void ShopContentWalkieStars::Initialize(Rarity rarity1, Rarity rarity2) {
    Awake();
    const int i = GetIndexByRarity(rarity1);
    const int j = GetIndexByRarity(rarity2);
    SetShopPartShown(m_line.Get(), i != j);
    for (auto* group : {&m_firstGroup, &m_secondGroup}) {
        for (const auto& star : *group)
            SetShopPartShown(star.Get(), false);
    }
    auto show = [](const std::vector<platform::Ref<platform::GameObject>>& group, int index) {
        if (index >= 0 && index < static_cast<int>(group.size()))
            SetShopPartShown(group[index].Get(), true);
    };
    show(m_firstGroup, i);
    if (i != j)
        show(m_secondGroup, j);
}

void ShopContentWalkieStars::Awake() {
    if (!m_firstGroupPaths.empty())
        m_firstGroup = ResolveObjects(*this, std::exchange(m_firstGroupPaths, {}), "m_firstGroup");
    if (!m_secondGroupPaths.empty())
        m_secondGroup =
            ResolveObjects(*this, std::exchange(m_secondGroupPaths, {}), "m_secondGroup");
    ForEachPart(PartResolver(*this));
}

void ShopContentWalkieStars::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_firstGroup", m_firstGroupPaths);
    reader.Optional("m_secondGroup", m_secondGroupPaths);
    ForEachPart(PartReader(reader));
}

// ---- ShopSlotUIBase -----------------------------------------------------------

void ShopSlotUIBase::ResolveParts() {
    ForEachPart(PartResolver(*this));
}

void ShopSlotUIBase::SetShopSlotContent(const ShopSlotContentPtr& slotContent) {
    m_currentShopContent = slotContent;
    const ShopManager* shop = ShopManager::Instance();
    const game::ShopContentDirectory* directory =
        shop != nullptr ? shop->ShopContentDirectory() : nullptr;
    ShopContentPtr best;
    if (slotContent != nullptr && directory != nullptr &&
        directory->GetShopContent(slotContent->ContentType(), best))
        m_content = std::move(best);
}

bool ShopSlotUIBase::OfferEnd(platform::DateTime& end) const {
    platform::DateTime start;
    return m_content != nullptr &&
           m_content->OfferData().Dates().GetStartAndEndDate(ShopServerTime(), start, end);
}

void ShopSlotUIBase::RefreshPackName() {
    if (m_content != nullptr)
        SetText(m_packName.Get(), LocalizedUpper(m_content->PackNameKey()));
}

void ShopSlotUIBase::Refresh() {
    ResolveParts();
    if (m_content == nullptr)
        return;
    const ShopContent& content = *m_content;
    if (content.OfferData().IsOfferActive()) {
        m_offerRunning = true;
        OfferEnd(m_offerEndDate);
        SetShopPartShown(m_discount.Get(), true);
        SetText(m_discountText.Get(),
                std::to_string(content.OfferData().DiscountPercentage()) + " %");
        SetShopPartShown(m_timer.Get(), true);
        SetShopPartShown(m_label.Get(), true);
        SetText(m_limitedText.Get(), LocalizedUpper(LIMITED_KEY));
    } else {
        SetShopPartShown(m_discount.Get(), false);
        SetShopPartShown(m_timer.Get(), false);
        SetShopPartShown(m_label.Get(), false);
    }
    if (content.Recommended()) {
        SetShopPartShown(m_label.Get(), true);
        SetText(m_limitedText.Get(), LocalizedUpper(RECOMMENDED_KEY));
    }
    if (content.BestValue()) {
        SetShopPartShown(m_label.Get(), true);
        SetText(m_limitedText.Get(), LocalizedUpper(BEST_VALUE_KEY));
    }

    const platform::Ref<platform::Image> itemImage(m_itemImage.Get());
    content.GetArt([itemImage](const std::string& key) {
        if (platform::Image* image = itemImage.Get())
            image->SetSprite(key);
    });
    if (m_setBackground) {
        const platform::Ref<platform::Image> background(m_background.Get());
        content.GetBackground([background](const std::string& key) {
            if (platform::Image* image = background.Get())
                image->SetSprite(key);
        });
    }
    if (ShopSlotUIContent* strip = m_slotContent.Get())
        strip->Initialize(content);

    RefreshPackName();
    if (platform::Image* rarityBg = m_rarityBg.Get()) {
        if (const ColorPaletteSO* palette = ShopPalette())
            rarityBg->SetColor(palette->GetShopRarityColor(content.Rarity()));
    }
    SetText(m_rarityName.Get(), LocalizedUpper(ShopEnumName(content.Rarity())));
    SetFixedAndRandomQuantities();
    if (ShopButton* buy = m_buyButton.Get(); buy != nullptr && !content.ResourcesCost().empty())
        buy->Initialize(content.ResourcesCost().front());
}

void ShopSlotUIBase::SetFixedAndRandomQuantities() {
    if (!m_showFixedAndRandomQuantities || m_content == nullptr) {
        SetShopPartShown(m_fixedItems.Get(), false);
        SetShopPartShown(m_randomItems.Get(), false);
        return;
    }
    int fixed = 0;
    int random = 0;
    if (LootOptions* loot = m_content->LootTableQuery()) {
        for (const auto& slot : loot->FixedItems()) {
            if (slot != nullptr)
                fixed += slot->Quantity();
        }
        random = loot->GetRolls();
    }
    if (const RandomItemSet* set = m_content->RandomItemSet())
        random += set->m_rolls;
    SetShopPartShown(m_fixedItems.Get(), fixed != 0);
    if (fixed != 0)
        SetText(m_fixedItemsCount.Get(), std::to_string(fixed));
    SetShopPartShown(m_randomItems.Get(), random != 0);
    if (random != 0)
        SetText(m_randomItemsCount.Get(), std::to_string(random));
}

void ShopSlotUIBase::RefreshTitle() {
    if (m_content == nullptr)
        return;
    RefreshPackName();
    Refresh();
}

void ShopSlotUIBase::BuyButtonOnClickEvent(platform::GameObject* /*source*/) {
    if (ShopManager* shop = ShopManager::Instance())
        shop->BuyProduct(m_content, "", "");
}

void ShopSlotUIBase::InfoButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    if (m_content != nullptr && m_content->AllowToShowInfo())
        WindowDirectory::OpenShopContentInfoWindow("", m_content, m_setBackground);
}

void ShopSlotUIBase::Awake() {
    ResolveParts();
}

void ShopSlotUIBase::OnEnable() {
    ResolveParts();
    if (VantorButton* info = m_infoButton.Get())
        info->OnClickEvent.Subscribe(
            this, [this](platform::GameObject* source) { InfoButtonOnOnClickEvent(source); });
    if (ShopButton* buy = m_buyButton.Get())
        buy->OnClickEvent.Subscribe(
            &m_buyButton, [this](platform::GameObject* source) { BuyButtonOnClickEvent(source); });
    if (m_content != nullptr && m_content->OfferData().IsOfferActive()) {
        OfferEnd(m_offerEndDate);
        m_offerRunning = true;
        Refresh();
    }
}

void ShopSlotUIBase::OnDisable() {
    if (VantorButton* info = m_infoButton.Get())
        info->OnClickEvent.Unsubscribe(this);
    if (ShopButton* buy = m_buyButton.Get())
        buy->OnClickEvent.Unsubscribe(&m_buyButton);
}

void ShopSlotUIBase::Update() {
    if (!m_offerRunning)
        return;
    const platform::TimeSpan remaining = m_offerEndDate - ShopServerTime();
    if (remaining.TotalSeconds() <= 0.0) {
        SetShopPartShown(m_timer.Get(), false);
        m_offerRunning = false;
        Refresh();
        return;
    }
    SetText(m_timerText.Get(), DateTimeUtils::FormatTime(remaining));
}

void ShopSlotUIBase::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_showFixedAndRandomQuantities", m_showFixedAndRandomQuantities);
    reader.Optional("m_setBackground", m_setBackground);
}

// ---- Card variants ------------------------------------------------------------

void ShopSlotUIHardCoinsPack::ResolveParts() {
    ShopSlotUIBase::ResolveParts();
    ForEachPart(PartResolver(*this));
}

void ShopSlotUIHardCoinsPack::Refresh() {
    ShopSlotUIBase::Refresh();
    if (m_content == nullptr)
        return;
    const LootOptions* loot = m_content->LootTableQuery();
    if (loot == nullptr || loot->FixedItems().empty() || loot->FixedItems().front() == nullptr) {
        platform::Debug::LogError("[ERROR] The hard-coin pack " + m_content->UniqueId() +
                                  " has no fixed slot");
        return;
    }
    const int quantity = loot->FixedItems().front()->Quantity();
    SetText(m_quantityText.Get(), std::to_string(quantity));
    if (platform::Image* bg = m_bg.Get()) {
        if (const ColorPaletteSO* palette = ShopPalette())
            bg->SetColor(palette->GetShopBgRarityColor(m_content->Rarity()));
    }
    const std::string& metadata = m_content->Metadata1();
    if (metadata.empty())
        return;
    int bonus = 0;
    const auto [end, error] =
        std::from_chars(metadata.data(), metadata.data() + metadata.size(), bonus);
    if (error != std::errc() || end != metadata.data() + metadata.size()) {
        platform::Debug::LogError("[ERROR] The bonus '" + metadata + "' of the hard-coin pack " +
                                  m_content->UniqueId() + " is not an integer");
        return;
    }
    SetText(m_bonusText.Get(),
            "+ " + std::to_string(bonus) + " " + VantorLocalization::Get(BONUS_KEY));
    SetText(m_quantityMinusBonusText.Get(), std::to_string(quantity - bonus));
}

void ShopSlotUIHardCoinsPack::Deserialize(platform::JsonReader& reader) {
    ShopSlotUIBase::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void ShopSlotUISurvivor::Refresh() {
    if (m_comingSoon)
        return;
    ShopSlotUIBase::Refresh();
    const WalkieSO* walkie = m_content != nullptr ? m_content->SurvivorFixed() : nullptr;
    if (walkie == nullptr || walkie->CitySurvivorGenerationData().m_citySurvivorsFixed.empty()) {
        platform::Debug::LogError("[Survivor Slot] The fixed Walkie doesn't have a Fixed Survivor");
        return;
    }
    for (const AttributePoints& points :
         walkie->CitySurvivorGenerationData().m_citySurvivorsFixed.front().AttributePointsList()) {
        if (points.CitySurvivorAttributeType() == CitySurvivorAttributeTypes::None)
            platform::Debug::LogError("[ERROR] CitySurvivorAttributeType can not be NONE.");
    }
}

void ShopSlotUISurvivor::InfoButtonOnOnClickEvent(platform::GameObject* source) {
    if (m_content != nullptr && m_content->AllowToShowInfo())
        ShopSlotUIBase::InfoButtonOnOnClickEvent(source);
}

void ShopSlotUISurvivor::Deserialize(platform::JsonReader& reader) {
    ShopSlotUIBase::Deserialize(reader);
    reader.Optional("m_comingSoon", m_comingSoon);
}

void ShopSlotUIWalkieSmall::ResolveParts() {
    ShopSlotUIBase::ResolveParts();
    ForEachPart(PartResolver(*this));
}

void ShopSlotUIWalkieSmall::Refresh() {
    ShopSlotUIBase::Refresh();
    const LootOptions* loot = m_content != nullptr ? m_content->LootTableQuery() : nullptr;
    if (loot == nullptr || loot->FixedItems().size() != 1)
        return;
    if (ShopSlotUIContentTemplate* icon = m_oneWalkieSlot.Get();
        icon != nullptr && !m_content->HighlightedItems().empty())
        icon->Initialize(m_content->HighlightedItems().front());
    const InventorySlot* fixed = loot->FixedItems().front().get();
    const auto* walkie =
        fixed != nullptr ? dynamic_cast<const WalkieSO*>(fixed->InventoryItem()) : nullptr;
    if (walkie != nullptr && m_stars.Get() != nullptr)
        m_stars.Get()->Initialize(walkie->CitySurvivorGenerationData().m_minRarity,
                                  walkie->CitySurvivorGenerationData().m_maxRarity);
}

void ShopSlotUIWalkieSmall::Deserialize(platform::JsonReader& reader) {
    ShopSlotUIBase::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

const ColorPaletteSO* ShopPalette() {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GameColors() : nullptr;
}

}  // namespace game
