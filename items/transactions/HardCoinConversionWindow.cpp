#include "items/transactions/HardCoinConversionWindow.h"

#include <string>
#include <utility>

#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

namespace {

bool OpenConversionThroughDirectory(const TransactionPtr& transaction, InventoryPool& inventoryPool,
                                    TransactionWindowOpeners::Answer answer) {
    Window* window = nullptr;
    return WindowDirectory::OpenHardCoinConversionWindow(WindowOpenModes::Overlay, transaction,
                                                         &inventoryPool, std::move(answer), window);
}

}  // namespace

REGISTER_COMPONENT(HardCoinConversionWindow);

HardCoinConversionWindow::HardCoinConversionWindow() {
    if (ClaimOpener(s_openerOwner))
        TransactionWindowOpeners::SetHardCoinConversionOpener(&OpenConversionThroughDirectory);
}

HardCoinConversionWindow::~HardCoinConversionWindow() {
    if (ReleaseOpener(s_openerOwner))
        TransactionWindowOpeners::SetHardCoinConversionOpener(nullptr);
}

bool HardCoinConversionWindow::Initialize(WindowOpenModes openMode,
                                          WindowParametersPtr parameters) {
    if (!BeginOpening(openMode, std::move(parameters)))
        return false;
    ListenToAccept(m_acceptButton.Get());
    SetupNeededItems();
    SetupCost();
    SetupItem();
    if (platform::Text* text = m_hardCoinsText.Get())
        text->SetText(
            std::to_string(m_inventoryPool->GetQuantityOfItem(ItemDatabase::HardCoinItem())));
    return true;
}

void HardCoinConversionWindow::SetupNeededItems() {
    if (ResourceRequireModule* needed = m_neededResources.Get())
        needed->Initialize(m_transaction->NeededItems(), m_inventoryPool);
}

void HardCoinConversionWindow::SetupCost() {
    hardCoinQuantity = m_transaction->NeededItemsHardCoins();
    if (ResourcesButton* accept = m_acceptButton.Get())
        accept->Initialize(ItemAndQuantity(ItemDatabase::HardCoinItem(), hardCoinQuantity));
}

void HardCoinConversionWindow::SetupItem() {
    const GameItemSO* item = nullptr;
    switch (m_transaction->ResultType()) {
        case TransactionResultType::RepairAll:
            SetShown(m_weaponImage.Get(), false);
            ShowFallback();
            if (platform::Text* name = m_itemNameText.Get())
                name->SetText(ToUpperInvariant(VantorLocalization::Get(REPAIR_ALL_KEY)));
            return;
        case TransactionResultType::ComposedReward:
            // A bundle has no single item of its own: the first cost stands for it.
            if (!m_transaction->Costs().empty())
                item = m_transaction->Costs().front().InventoryItem();
            break;
        case TransactionResultType::Item:
            if (const ItemDatabase* database = ItemDatabase::Instance())
                item = database->GetItem(std::string_view(m_transaction->ResultId()));
            break;
        default:
            platform::Debug::LogError(
                platform::Format("[ERROR] Unsupported transactions with result type: {0}",
                                 TransactionEnumName(m_transaction->ResultType())));
            return;
    }
    if (item == nullptr) {
        ShowFallback();
        return;
    }
    ShowItemIcon(*item);
    if (platform::Text* name = m_itemNameText.Get())
        name->SetText(ToUpperInvariant(VantorLocalization::Get(item->NameKey())));
    if (platform::Text* rarity = m_rarityText.Get())
        rarity->SetText(ToUpperInvariant(VantorLocalization::Get(EnumValueName(item->Rarity()))));
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* colors = database != nullptr ? database->GameColors() : nullptr;
    if (platform::Image* background = m_rarityBackground.Get(); background != nullptr && colors)
        background->SetColor(colors->GetItemRarityTypeColor(item->Rarity()));
}

void HardCoinConversionWindow::ShowFallback() {
    if (platform::Image* image = m_itemImage.Get()) {
        SetShown(image, true);
        image->SetSprite(m_fallbackSprite);
    }
}

void HardCoinConversionWindow::OnAccepting() {
    if (hardCoinQuantity > 0) {
        MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(
            hardCoinQuantity, "acquire_materials_" + m_transaction->ResultId());
    }
}

void HardCoinConversionWindow::Deserialize(platform::JsonReader& reader) {
    TransactionWindow::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_fallbackSprite", m_fallbackSprite);
}

void HardCoinConversionWindow::ResolveParts() {
    TransactionWindow::ResolveParts();
    ForEachPart(PartResolver(*this));
}

}  // namespace game
