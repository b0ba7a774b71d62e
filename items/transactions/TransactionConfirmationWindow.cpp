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
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

namespace {

void SetShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

void SetText(platform::Text* text, std::string_view value) {
    if (text != nullptr)
        text->SetText(value);
}

bool OpenThroughDirectory(const TransactionPtr& transaction, InventoryPool& inventoryPool,
                          const std::string& titleKey, TransactionWindowOpeners::Answer answer) {
    Window* window = nullptr;
    return WindowDirectory::OpenTransactionConfirmationWindow(
        WindowOpenModes::Overlay, transaction, &inventoryPool, titleKey, std::move(answer), window);
}

}  // namespace

REGISTER_COMPONENT(TransactionConfirmationWindow);

TransactionConfirmationWindow::TransactionConfirmationWindow() {
    if (s_openerOwner != nullptr)
        return;
    s_openerOwner = this;
    TransactionWindowOpeners::SetConfirmationOpener(&OpenThroughDirectory);
}

TransactionConfirmationWindow::~TransactionConfirmationWindow() {
    if (s_openerOwner != this)
        return;
    s_openerOwner = nullptr;
    TransactionWindowOpeners::SetConfirmationOpener(nullptr);
}

bool TransactionConfirmationWindow::Initialize(WindowOpenModes openMode,
                                               WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ResolveParts();
    TransactionPtr transaction;
    InventoryPool* inventoryPool = nullptr;
    Callback callback;
    std::string titleKey;
    if (!ReadTransactionParameters(transaction, inventoryPool, callback) ||
        !GetValueParameter(TITLE_KEY, titleKey, true))
        return false;
    SetOpening(std::move(transaction), inventoryPool, std::move(callback));
    m_titleKey = std::move(titleKey);

    PlayerHardCoinsUILabel* hardCoins = m_hardCoinsLabel.Get();
    SetShown(hardCoins, m_showShop);
    if (VantorButton* accept = m_acceptButton.Get())
        accept->OnClickEvent.Subscribe(this, &TransactionConfirmationWindow::OnAcceptClicked);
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

void TransactionConfirmationWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    AnswerIfClosedByButton(closeMode);
    if (VantorButton* accept = m_acceptButton.Get())
        accept->OnClickEvent.Unsubscribe(this, &TransactionConfirmationWindow::OnAcceptClicked);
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
    const bool isWeapon = item->Category() == ItemCategories::Weapon;
    platform::Image* shown = isWeapon ? m_weaponImage.Get() : m_itemImage.Get();
    SetShown(isWeapon ? m_itemImage.Get() : m_weaponImage.Get(), false);
    if (shown != nullptr) {
        SetShown(shown, true);
        shown->SetSprite(item->Icon());
    }
    const std::string name = VantorLocalization::Get(item->NameKey());
    SetText(m_itemNameText.Get(), name);
    SetText(m_itemTypeText.Get(), VantorLocalization::Get(EnumValueName(item->Category())));
    const std::vector<std::string> values{name};
    SetText(m_informationText.Get(),
            VantorLocalization::Get(CONVERT_RESOURCES_DESCRIPTION, values));
}

void TransactionConfirmationWindow::OnAcceptClicked(platform::GameObject* /*source*/) {
    Accept();
}

void TransactionConfirmationWindow::Awake() {
    Window::Awake();
    ResolveParts();
}

void TransactionConfirmationWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    m_itemImage.Read(reader, "m_itemImage");
    m_weaponImage.Read(reader, "m_weaponImage");
    m_repairImage.Read(reader, "m_repairImage");
    m_itemNameText.Read(reader, "m_itemNameText");
    m_itemTypeText.Read(reader, "m_itemTypeText");
    m_informationText.Read(reader, "m_informationText");
    m_titleText.Read(reader, "m_titleText");
    m_itemGroupNamed = reader.Has("m_itemGroup");
    reader.Optional("m_itemGroup", m_itemGroupPath);
    m_acceptButton.Read(reader, "m_acceptButton");
    m_neededResources.Read(reader, "m_neededResources");
    m_hardCoinsLabel.Read(reader, "m_hardCoinsLabel");
}

void TransactionConfirmationWindow::ResolveParts() {
    m_itemImage.Resolve(*this, "m_itemImage");
    m_weaponImage.Resolve(*this, "m_weaponImage");
    m_repairImage.Resolve(*this, "m_repairImage");
    m_itemNameText.Resolve(*this, "m_itemNameText");
    m_itemTypeText.Resolve(*this, "m_itemTypeText");
    m_informationText.Resolve(*this, "m_informationText");
    m_titleText.Resolve(*this, "m_titleText");
    if (m_itemGroupNamed && !m_itemGroup) {
        m_itemGroupNamed = false;
        platform::Transform* t =
            m_itemGroupPath.empty() ? transform() : transform()->Find(m_itemGroupPath);
        if (t == nullptr) {
            platform::Debug::LogError("TransactionConfirmationWindow on '" + gameObject()->name() +
                                      "': nothing at m_itemGroup '" + m_itemGroupPath + "'");
        } else {
            m_itemGroup = t->gameObject();
        }
    }
    m_acceptButton.Resolve(*this, "m_acceptButton");
    m_neededResources.Resolve(*this, "m_neededResources");
    m_hardCoinsLabel.Resolve(*this, "m_hardCoinsLabel");
}

}  // namespace game
