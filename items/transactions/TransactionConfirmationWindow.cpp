#include "items/transactions/TransactionConfirmationWindow.h"

#include <string>
#include <utility>
#include <vector>

#include "camera_hud/PlayerHardCoinsUILabel.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

namespace {

bool OpenConfirmationThroughDirectory(const TransactionPtr& transaction,
                                      InventoryPool& inventoryPool, const std::string& titleKey,
                                      TransactionWindowOpeners::Answer answer) {
    Window* window = nullptr;
    return WindowDirectory::OpenTransactionConfirmationWindow(
        WindowOpenModes::Overlay, transaction, &inventoryPool, titleKey, std::move(answer), window);
}

}  // namespace

REGISTER_COMPONENT(TransactionConfirmationWindow);

TransactionConfirmationWindow::TransactionConfirmationWindow() {
    if (ClaimOpener(s_openerOwner))
        TransactionWindowOpeners::SetConfirmationOpener(&OpenConfirmationThroughDirectory);
}

TransactionConfirmationWindow::~TransactionConfirmationWindow() {
    if (ReleaseOpener(s_openerOwner))
        TransactionWindowOpeners::SetConfirmationOpener(nullptr);
}

bool TransactionConfirmationWindow::Initialize(WindowOpenModes openMode,
                                               WindowParametersPtr parameters) {
    std::string titleKey;
    if (!BeginOpening(openMode, std::move(parameters),
                      [&] { return GetValueParameter(TITLE_KEY, titleKey, true); }))
        return false;
    m_titleKey = std::move(titleKey);

    PlayerHardCoinsUILabel* hardCoins = m_hardCoinsLabel.Get();
    SetShown(hardCoins, m_showShop);
    ListenToAccept(m_acceptButton.Get());
    if (ResourceRequireModule* needed = m_neededResources.Get())
        needed->Initialize(m_transaction->Costs(), m_inventoryPool);
    SetupItem();
    const std::string context = platform::Format("{0} {1}", m_transaction->Context(),
                                                 TransactionEnumName(m_transaction->Reason()));
    Inventory* global = nullptr;
    if (hardCoins != nullptr &&
        m_inventoryPool->GetFirstInventoryOfType(InventoryTypes::Global, global))
        hardCoins->Initialize(global, context);
    SetText(m_titleText.Get(), VantorLocalization::Get(m_titleKey));
    return true;
}

void TransactionConfirmationWindow::SetupItem() {
    switch (m_transaction->ResultType()) {
        case TransactionResultType::Item:
            break;
        case TransactionResultType::KeyLockRepaired:
            if (platform::GameObject* group = m_itemGroup.Get())
                group->SetActive(false);
            SetShown(m_repairImage.Get(), true);
            return;
        default:
            platform::Debug::LogError(
                platform::Format("[ERROR] Unsupported transactions with result type: {0}",
                                 TransactionEnumName(m_transaction->ResultType())));
            return;
    }
    if (platform::GameObject* group = m_itemGroup.Get())
        group->SetActive(true);
    SetShown(m_repairImage.Get(), false);
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr
                                 ? database->GetItem(std::string_view(m_transaction->ResultId()))
                                 : nullptr;
    if (item == nullptr) {
        if (platform::Image* image = m_itemImage.Get())
            image->SetSprite("");
        if (platform::Image* image = m_weaponImage.Get())
            image->SetSprite("");
        SetText(m_itemNameText.Get(), "UNKNOWN");
        return;
    }
    ShowItemIcon(*item);
    const std::string name = VantorLocalization::Get(item->NameKey());
    SetText(m_itemNameText.Get(), name);
    SetText(m_itemTypeText.Get(), VantorLocalization::Get(EnumValueName(item->Category())));
    const std::vector<std::string> values{name};
    SetText(m_informationText.Get(),
            VantorLocalization::Get(CONVERT_RESOURCES_DESCRIPTION, values));
}

void TransactionConfirmationWindow::Deserialize(platform::JsonReader& reader) {
    TransactionWindow::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void TransactionConfirmationWindow::ResolveParts() {
    TransactionWindow::ResolveParts();
    ForEachPart(PartResolver(*this));
}

}  // namespace game
