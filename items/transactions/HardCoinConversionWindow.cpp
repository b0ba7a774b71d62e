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

void SetShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

const InventoryItemSO* HardCoinItem() {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GetItem<InventoryItemSO>(ItemIds::HardCoin) : nullptr;
}

bool OpenThroughDirectory(const TransactionPtr& transaction, InventoryPool& inventoryPool,
                          TransactionWindowOpeners::Answer answer) {
    Window* window = nullptr;
    return WindowDirectory::OpenHardCoinConversionWindow(WindowOpenModes::Overlay, transaction,
                                                         &inventoryPool, std::move(answer), window);
}

}  // namespace

REGISTER_COMPONENT(HardCoinConversionWindow);

HardCoinConversionWindow::HardCoinConversionWindow() {
    if (s_openerOwner != nullptr)
        return;
    s_openerOwner = this;
    TransactionWindowOpeners::SetHardCoinConversionOpener(&OpenThroughDirectory);
}

HardCoinConversionWindow::~HardCoinConversionWindow() {
    if (s_openerOwner != this)
        return;
    s_openerOwner = nullptr;
    TransactionWindowOpeners::SetHardCoinConversionOpener(nullptr);
}

bool HardCoinConversionWindow::Initialize(WindowOpenModes openMode,
                                          WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ResolveParts();
    TransactionPtr transaction;
    InventoryPool* inventoryPool = nullptr;
    Callback callback;
    if (!ReadTransactionParameters(transaction, inventoryPool, callback))
        return false;
    SetOpening(std::move(transaction), inventoryPool, std::move(callback));

    if (ResourcesButton* accept = m_acceptButton.Get())
        accept->OnClickEvent.Subscribe(this, &HardCoinConversionWindow::OnAcceptClicked);
    SetupNeededItems();
    SetupCost();
    SetupItem();
    if (platform::Text* text = m_hardCoinsText.Get())
        text->SetText(std::to_string(m_inventoryPool->GetQuantityOfItem(HardCoinItem())));
    return true;
}

void HardCoinConversionWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    AnswerIfClosedByButton(closeMode);
    if (ResourcesButton* accept = m_acceptButton.Get())
        accept->OnClickEvent.Unsubscribe(this, &HardCoinConversionWindow::OnAcceptClicked);
}

void HardCoinConversionWindow::SetupNeededItems() {
    if (ResourceRequireModule* needed = m_neededResources.Get())
        needed->Initialize(m_transaction->NeededItems(), m_inventoryPool);
}

void HardCoinConversionWindow::SetupCost() {
    hardCoinQuantity = m_transaction->NeededItemsHardCoins();
    if (ResourcesButton* accept = m_acceptButton.Get())
        accept->Initialize(ItemAndQuantity(HardCoinItem(), hardCoinQuantity));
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
    const bool isWeapon = item->Category() == ItemCategories::Weapon;
    platform::Image* shown = isWeapon ? m_weaponImage.Get() : m_itemImage.Get();
    SetShown(isWeapon ? m_itemImage.Get() : m_weaponImage.Get(), false);
    if (shown != nullptr) {
        SetShown(shown, true);
        shown->SetSprite(item->Icon());
    }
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

void HardCoinConversionWindow::OnAcceptClicked(platform::GameObject* /*source*/) {
    if (hardCoinQuantity > 0) {
        MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(
            hardCoinQuantity, "acquire_materials_" + m_transaction->ResultId());
    }
    Accept();
}

void HardCoinConversionWindow::Awake() {
    Window::Awake();
    ResolveParts();
}

void HardCoinConversionWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    m_itemImage.Read(reader, "m_itemImage");
    m_weaponImage.Read(reader, "m_weaponImage");
    m_itemNameText.Read(reader, "m_itemNameText");
    m_rarityText.Read(reader, "m_rarityText");
    m_rarityBackground.Read(reader, "m_rarityBackground");
    m_acceptButton.Read(reader, "m_acceptButton");
    m_neededResources.Read(reader, "m_neededResources");
    m_hardCoinsText.Read(reader, "m_hardCoinsText");
    reader.Optional("m_fallbackSprite", m_fallbackSprite);
}

void HardCoinConversionWindow::ResolveParts() {
    m_itemImage.Resolve(*this, "m_itemImage");
    m_weaponImage.Resolve(*this, "m_weaponImage");
    m_itemNameText.Resolve(*this, "m_itemNameText");
    m_rarityText.Resolve(*this, "m_rarityText");
    m_rarityBackground.Resolve(*this, "m_rarityBackground");
    m_acceptButton.Resolve(*this, "m_acceptButton");
    m_neededResources.Resolve(*this, "m_neededResources");
    m_hardCoinsText.Resolve(*this, "m_hardCoinsText");
}

}  // namespace game
