#include "items/shop/ShopWindow.h"

#include <charconv>
#include <utility>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryHelper.h"
#include "items/inventory/InventoryPool.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopManager.h"
#include "items/shop/ShopSlotUI.h"
#include "items/transactions/TransactionWindowOpeners.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "ui/widgets/WindowHeaderUI.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(ShopTabUI);
REGISTER_COMPONENT(ShopTabButtonUI);
REGISTER_COMPONENT(ShopSlotUIAnchor);
REGISTER_COMPONENT(ShopUITemplatesDirectory);
REGISTER_COMPONENT(ShopInBoxTapUI);
REGISTER_COMPONENT(ShopWindow);

namespace {

template <class T>
void ResolveList(const platform::Component& owner, std::vector<std::string>& paths,
                 std::vector<platform::Ref<T>>& out, std::string_view field) {
    if (paths.empty())
        return;
    out.clear();
    for (const std::string& path : paths) {
        platform::GameObject* go = FindWidgetPart<platform::GameObject>(owner, path, field);
        T* part = go != nullptr ? go->GetComponent<T>() : nullptr;
        if (part == nullptr)
            platform::Debug::LogError(owner.TypeName() + " on '" + owner.gameObject()->name() +
                                      "': nothing fitting " + std::string(field) + " at '" + path +
                                      "'");
        out.emplace_back(part);
    }
    paths.clear();
}

// A name of the enumeration or a number of one of its values.
bool ParseShopTapType(const std::string& text, ShopTapType& type) {
    for (const auto& [name, value] : kShopTapTypeNames) {
        if (name == text) {
            type = value;
            return true;
        }
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    for (const auto& [name, value] : kShopTapTypeNames) {
        if (static_cast<int>(value) == number) {
            type = value;
            return true;
        }
    }
    return false;
}

void ShopError(const std::string& text) {
    if (const ShopManager* shop = ShopManager::Instance())
        shop->ShopDebugError(text);
    else
        platform::Debug::LogError("[ERROR] [SHOP MANAGER] " + text);
}

Inventory* FirstOfType(InventoryTypes type) {
    InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    Inventory* inventory = nullptr;
    if (pool != nullptr)
        pool->GetFirstInventoryOfType(type, inventory);
    return inventory;
}

bool OpenShopOnHardCoins(const std::string& context) {
    Window* window = nullptr;
    return WindowDirectory::OpenShop(context, ShopTapType::HardCoins, window);
}

bool SelectHardCoinsTab() {
    auto* shop = WindowDirectory::GetWindowByType<ShopWindow>(WindowTypes::Shop);
    if (shop == nullptr || !shop->IsActive())
        return false;
    ShopTabButtonUI* tab = shop->GetTab(ShopTapType::HardCoins);
    if (tab == nullptr)
        return false;
    shop->SelectTab(tab);
    return true;
}

}  // namespace

// ---- ShopTabUI ----------------------------------------------------------------

platform::GameObject* ShopTabUI::Tab() const {
    platform::GameObject* tab = m_tab.Get();
    return tab != nullptr ? tab : gameObject();
}

void ShopTabUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void ShopTabUI::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_type", m_type, kShopTapTypeNames);
    ForEachPart(PartReader(reader));
}

// ---- ShopTabButtonUI ----------------------------------------------------------

void ShopTabButtonUI::SetParts(VantorButton* button, platform::Image* tabBg,
                               platform::Text* tabNameText, platform::GameObject* notification) {
    m_button.Set(button);
    m_tabBg.Set(tabBg);
    m_tabNameText.Set(tabNameText);
    m_notification = notification;
    m_notificationPath.clear();
}

void ShopTabButtonUI::SetColors(platform::Color selectedBg, platform::Color unselectedBg,
                                platform::Color selectedText, platform::Color unselectedText) {
    m_tabSelectedBgColor = selectedBg;
    m_tabUnSelectedBgColor = unselectedBg;
    m_tabSelectedTextColor = selectedText;
    m_tabUnSelectedTextColor = unselectedText;
}

void ShopTabButtonUI::ResolveParts() {
    ForEachPart(PartResolver(*this));
    if (!m_notificationPath.empty())
        m_notification = FindWidgetPart<platform::GameObject>(
            *this, std::exchange(m_notificationPath, {}), "m_notification");
}

void ShopTabButtonUI::Toggle(bool selected) {
    if (platform::Image* bg = m_tabBg.Get())
        bg->SetColor(selected ? m_tabSelectedBgColor : m_tabUnSelectedBgColor);
    if (platform::Text* text = m_tabNameText.Get())
        text->SetColor(selected ? m_tabSelectedTextColor : m_tabUnSelectedTextColor);
}

void ShopTabButtonUI::ToggleNotification(bool on) {
    SetShopPartShown(m_notification.Get(), on);
}

bool ShopTabButtonUI::GetNotificationState() const {
    const platform::GameObject* marker = m_notification.Get();
    return marker != nullptr && marker->activeInHierarchy();
}

void ShopTabButtonUI::OnClick(platform::GameObject* /*source*/) {
    OnClickTab.Invoke(this);
}

void ShopTabButtonUI::Awake() {
    ResolveParts();
}

void ShopTabButtonUI::OnEnable() {
    ResolveParts();
    if (VantorButton* button = m_button.Get())
        button->OnClickEvent.Subscribe(this, &ShopTabButtonUI::OnClick);
    m_hasNotification = m_notification.Get() != nullptr;
}

void ShopTabButtonUI::OnDisable() {
    if (VantorButton* button = m_button.Get())
        button->OnClickEvent.Unsubscribe(this, &ShopTabButtonUI::OnClick);
}

void ShopTabButtonUI::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_tabType", m_tabType, kShopTapTypeNames);
    ForEachPart(PartReader(reader));
    reader.Optional("m_notification", m_notificationPath);
    reader.Optional("m_tabSelectedBgColor", m_tabSelectedBgColor);
    reader.Optional("m_tabUnSelectedBgColor", m_tabUnSelectedBgColor);
    reader.Optional("m_tabSelectedTextColor", m_tabSelectedTextColor);
    reader.Optional("m_tabUnSelectedTextColor", m_tabUnSelectedTextColor);
}

// ---- ShopSlotUIAnchor ---------------------------------------------------------

platform::GameObject* ShopSlotUIAnchor::MakeCard(std::string_view templateId) {
    if (platform::GameObject* previous = m_card.Get())
        platform::Object::DestroyImmediate(previous);
    m_card.Reset();
    platform::GameObject* card = platform::Instantiate(templateId, transform());
    if (card == nullptr)
        return nullptr;
    if (auto* rect = card->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({0.0f, 0.0f});
    card->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    m_card = card;
    m_isEmpty = false;
    SetShopPartShown(m_bg.Get(), false);
    return card;
}

void ShopSlotUIAnchor::Awake() {
    if (!m_bgPath.empty())
        m_bg = FindWidgetPart<platform::GameObject>(*this, std::exchange(m_bgPath, {}), "m_bg");
}

void ShopSlotUIAnchor::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_uniqueId", m_uniqueId);
    reader.Optional("m_bg", m_bgPath);
}

// ---- ShopUITemplatesDirectory -------------------------------------------------

const ShopUITemplate* ShopUITemplatesDirectory::GetShopUITemplate(
    ShopSlotType slotType, ShopContentCategory category) const {
    for (const ShopUITemplate& candidate : m_shopUITemplates) {
        if (candidate.m_slotType == slotType && candidate.m_shopContentType == category)
            return &candidate;
    }
    ShopError("The Slot Ui template with the type " + ShopEnumName(slotType) +
              " and for the content type " + ShopEnumName(category) +
              " doesn't exist in the ShopUI Templates Directory");
    return nullptr;
}

void ShopUITemplatesDirectory::Deserialize(platform::JsonReader& reader) {
    m_shopUITemplates.clear();
    reader.Array(
        "m_shopUITemplates",
        [this](platform::JsonReader& element, size_t) {
            ShopUITemplate entry;
            element.OptionalEnum("m_slotType", entry.m_slotType, kShopSlotTypeNames);
            element.OptionalEnum("m_shopContentType", entry.m_shopContentType,
                                 kShopContentCategoryNames);
            element.Required("m_template", entry.m_template);
            m_shopUITemplates.push_back(std::move(entry));
        },
        false);
}

// ---- ShopInBoxTapUI -----------------------------------------------------------

void ShopInBoxTapUI::UpdateTakeAll() {
    if (VantorButton* takeAll = m_takeAllButton.Get())
        takeAll->SetInteractable(m_safeInventory != nullptr && !m_safeInventory->IsEmpty());
}

void ShopInBoxTapUI::Initialize() {
    ForEachPart(PartResolver(*this));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    m_survivorPlayer = player;
    m_safeInventory = FirstOfType(InventoryTypes::Safe);
    m_bagInventory = FirstOfType(InventoryTypes::Bag);
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    SurvivorInventoryUser* user =
        survivor != nullptr ? survivor->gameObject()->GetComponent<SurvivorInventoryUser>()
                            : nullptr;
    if (m_safeInventory != nullptr) {
        m_safeInventory->SortInventory();
        m_safeInventory->SetViewer(user);
        // The inbox only gives: the player cannot put items into it.
        m_safeInventory->ToggleAcceptItems(false);
    }
    if (m_bagInventory != nullptr)
        m_bagInventory->SetViewer(user);
    UpdateTakeAll();
}

void ShopInBoxTapUI::Refresh() {
    if (m_bagInventory == nullptr)
        return;
    Initialize();
    platform::Time::SetTimeScale(1.0f);
}

void ShopInBoxTapUI::RefreshSafe(InventoryChangedReasons /*reason*/, InventorySlot* /*slot*/) {
    UpdateTakeAll();
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

void ShopInBoxTapUI::TakeAllOnClick(platform::GameObject* /*source*/) {
    if (m_safeInventory == nullptr || m_bagInventory == nullptr)
        return;
    SurvivorPlayer* player = m_survivorPlayer.Get();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    Inventory* equipment = player != nullptr ? player->Equipment() : nullptr;
    SurvivorInventoryUser* user =
        survivor != nullptr ? survivor->gameObject()->GetComponent<SurvivorInventoryUser>()
                            : nullptr;
    EquipmentHelper* helper =
        survivor != nullptr ? survivor->gameObject()->GetComponent<EquipmentHelper>() : nullptr;
    // A player without a survivor has nothing to equip: everything goes to
    // the bag.
    Inventory noEquipment(InventoryTypes::Equipment, 0, "Equipment", 0);
    bool newBackpackEquipped = false;
    InventoryHelper::AddAndEquipAllItemsIntelligent(
        *m_safeInventory, equipment != nullptr ? *equipment : noEquipment, *m_bagInventory, user,
        true, helper, newBackpackEquipped, equipment != nullptr);
    if (m_sortInventoryAfterTakeAll)
        m_safeInventory->SortInventory();
    Refresh();
    UpdateTakeAll();
}

void ShopInBoxTapUI::OnEnable() {
    Initialize();
    if (VantorButton* takeAll = m_takeAllButton.Get())
        takeAll->OnClickEvent.Subscribe(this, &ShopInBoxTapUI::TakeAllOnClick);
    if (m_safeInventory != nullptr) {
        m_safeInventory->InventoryChanged.Subscribe(this, &ShopInBoxTapUI::RefreshSafe);
        m_subscribedSafe = m_safeInventory;
    }
}

void ShopInBoxTapUI::OnDisable() {
    if (VantorButton* takeAll = m_takeAllButton.Get())
        takeAll->OnClickEvent.Unsubscribe(this, &ShopInBoxTapUI::TakeAllOnClick);
    if (Inventory* safe = std::exchange(m_subscribedSafe, nullptr))
        safe->InventoryChanged.Unsubscribe(this, &ShopInBoxTapUI::RefreshSafe);
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(false);
}

void ShopInBoxTapUI::Deserialize(platform::JsonReader& reader) {
    ShopTabUI::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_sortInventoryAfterTakeAll", m_sortInventoryAfterTakeAll);
}

// ---- ShopWindow ---------------------------------------------------------------

ShopWindow::ShopWindow() {
    if (s_openerOwner != nullptr)
        return;
    s_openerOwner = this;
    TransactionWindowOpeners::SetShopOpener(&OpenShopOnHardCoins);
    TransactionWindowOpeners::SetShopHardCoinsTabSelector(&SelectHardCoinsTab);
}

ShopWindow::~ShopWindow() {
    if (s_openerOwner != this)
        return;
    s_openerOwner = nullptr;
    TransactionWindowOpeners::SetShopOpener(nullptr);
    TransactionWindowOpeners::SetShopHardCoinsTabSelector(nullptr);
}

void ShopWindow::SetParts(WindowHeaderUI* header, std::vector<ShopTabUI*> tabs,
                          std::vector<ShopTabButtonUI*> tabsButtons,
                          std::vector<ShopSlotUIAnchor*> anchors) {
    m_windowHeaderUI.Set(header);
    m_tabs.assign(tabs.begin(), tabs.end());
    m_tabsButtons.assign(tabsButtons.begin(), tabsButtons.end());
    m_anchors.assign(anchors.begin(), anchors.end());
    m_tabPaths.clear();
    m_tabButtonPaths.clear();
    m_anchorPaths.clear();
}

void ShopWindow::ResolveParts() {
    ForEachPart(PartResolver(*this));
    ResolveList(*this, m_tabPaths, m_tabs, "m_tabs");
    ResolveList(*this, m_tabButtonPaths, m_tabsButtons, "m_tabsButtons");
    ResolveList(*this, m_anchorPaths, m_anchors, "m_anchors");
}

bool ShopWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    ResolveParts();
    std::string context;
    std::string tabText;
    const bool hasContext = GetValueParameter(CONTEXT_PARAM_KEY, context, true);
    const bool hasTab = GetValueParameter(TAB_PARAM_KEY, tabText, true);
    if (!hasContext || !hasTab)
        return false;
    platform::Debug::Log("SHOP OPENED CONTEXT: " + context + " TAB : " + tabText);
    if (WindowHeaderUI* header = m_windowHeaderUI.Get())
        header->Initialize("_SHOP");
    ShopTapType type = ShopTapType::Survivor;
    if (!ParseShopTapType(tabText, type))
        type = ShopTapType::Survivor;
    SelectTab(GetTab(type));
    m_inboxTab = GetTab(ShopTapType::Inbox);
    m_safeInventory = FirstOfType(InventoryTypes::Safe);
    m_initialized = true;
    return true;
}

ShopTabButtonUI* ShopWindow::GetTab(ShopTapType tabType) const {
    for (const auto& button : m_tabsButtons) {
        if (button && button->TabType() == tabType)
            return button.Get();
    }
    return nullptr;
}

ShopSlotUIAnchor* ShopWindow::GetAnchor(std::string_view uniqueId) const {
    for (const auto& anchor : m_anchors) {
        if (anchor && anchor->UniqueId() == uniqueId)
            return anchor.Get();
    }
    return nullptr;
}

ShopTabUI* ShopWindow::ShownTab() const {
    for (const auto& page : m_tabs) {
        if (page && page->Tab()->activeSelf())
            return page.Get();
    }
    return nullptr;
}

void ShopWindow::SelectTab(ShopTabButtonUI* tab) {
    if (tab == nullptr) {
        platform::Debug::LogError("[ERROR] The shop window " + gameObject()->name() +
                                  " has no button for the tab to select");
        return;
    }
    for (const auto& button : m_tabsButtons) {
        if (button)
            button->Toggle(false);
    }
    tab->Toggle(true);
    // The page already shown keeps its scroll position; every other page is
    // hidden, also when several were left visible (as a window's pages are
    // before its first selection).
    ShopTabUI* selected = nullptr;
    for (const auto& page : m_tabs) {
        ShopTabUI* current = page.Get();
        if (current == nullptr)
            continue;
        if (selected == nullptr && current->Type() == tab->TabType()) {
            selected = current;
            if (current->Tab()->activeSelf())
                continue;
        }
        if (current != selected)
            current->Tab()->SetActive(false);
        if (platform::RectTransform* scroll = current->ContentScroll())
            scroll->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (selected != nullptr)
        selected->Tab()->SetActive(true);
}

void ShopWindow::RefreshSlot(const ShopSlot& slot) {
    ShopSlotUIAnchor* anchor = GetAnchor(slot.UniqueId());
    if (anchor == nullptr)
        return;
    ShopManager* shop = ShopManager::Instance();
    const ShopSlotContentPtr entry = slot.GetCurrentContent();
    const game::ShopContentDirectory* directory =
        shop != nullptr ? shop->ShopContentDirectory() : nullptr;
    ShopContentPtr content;
    if (entry == nullptr || directory == nullptr ||
        !directory->GetShopContent(entry->ContentType(), content)) {
        platform::Debug::LogError(
            "The Shop Content of type " +
            (entry != nullptr ? ShopEnumName(entry->ContentType()) : std::string("None")) +
            " doesn't exist");
        return;
    }
    const ShopUITemplate* cardTemplate =
        shop->GetSlotTemplate(slot.SlotType(), content->ShopContentCategory());
    if (cardTemplate == nullptr)
        return;
    platform::GameObject* card = anchor->MakeCard(cardTemplate->m_template);
    ShopSlotUIBase* ui = card != nullptr ? card->GetComponent<ShopSlotUIBase>() : nullptr;
    if (ui == nullptr) {
        platform::Debug::LogError("[ERROR] The card template " + cardTemplate->m_template +
                                  " made no shop card");
        return;
    }
    ui->SetShopSlotContent(entry);
    ui->Refresh();
}

void ShopWindow::BuildSlots() {
    if (m_slotsBuilt)
        return;
    m_slotsBuilt = true;
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr || shop->CurrentShopLayoutSO() == nullptr)
        return;
    const game::ShopContentDirectory* directory = shop->ShopContentDirectory();
    for (const ShopTab& tab : shop->CurrentShopLayoutSO()->Layout().Tabs()) {
        for (const ShopSlot& slot : tab.Slots()) {
            RefreshSlot(slot);
            const ShopSlotContentPtr entry = slot.GetCurrentContent();
            ShopContentPtr content;
            if (entry != nullptr && directory != nullptr &&
                directory->GetShopContent(entry->ContentType(), content))
                shop->AddSlotActive(slot.UniqueId(), content->UniqueId());
        }
    }
}

void ShopWindow::RefreshSlotTitles() {
    for (const auto& anchor : m_anchors) {
        platform::GameObject* card = anchor ? anchor->Card() : nullptr;
        if (ShopSlotUIBase* ui = card != nullptr ? card->GetComponent<ShopSlotUIBase>() : nullptr)
            ui->RefreshTitle();
    }
}

void ShopWindow::Awake() {
    Window::Awake();
    ResolveParts();
}

void ShopWindow::OnEnable() {
    Window::OnEnable();
    ShopTabButtonUI::OnClickTab.Subscribe(this, &ShopWindow::SelectTab);
    RefreshSlotTitles();
}

void ShopWindow::OnDisable() {
    ShopTabButtonUI::OnClickTab.Unsubscribe(this, &ShopWindow::SelectTab);
    Window::OnDisable();
}

void ShopWindow::Start() {
    BuildSlots();
}

void ShopWindow::Update() {
    if (!m_initialized || m_safeInventory == nullptr)
        return;
    ShopTabButtonUI* inbox = m_inboxTab.Get();
    if (inbox == nullptr)
        return;
    const bool hasItems = !m_safeInventory->IsEmpty();
    if (inbox->GetNotificationState() != hasItems)
        inbox->ToggleNotification(hasItems);
}

void ShopWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_tabs", m_tabPaths);
    reader.Optional("m_tabsButtons", m_tabButtonPaths);
    reader.Optional("m_anchors", m_anchorPaths);
}

}  // namespace game
