#include "ui/windows/WindowDirectory.h"

#include <algorithm>

#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/shop/ShopContent.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/transactions/Transaction.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/popups/InfoWindow.h"
#include "ui/windows/WindowManager.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(WindowDirectory);

void WindowDirectory::SetWindows(std::vector<Window*> windows) {
    m_windows.assign(windows.begin(), windows.end());
    m_windowPaths.clear();
}

Window* WindowDirectory::FindWindow(WindowTypes windowType) {
    auto ofKind = [windowType](const platform::Ref<Window>& ref) {
        return ref && ref->WindowType() == windowType;
    };
    if (auto it = std::find_if(m_windows.begin(), m_windows.end(), ofKind); it != m_windows.end())
        return it->Get();
    if (m_dynamicWindows.empty()) {
        std::vector<Window*> children;
        gameObject()->GetComponentsInChildren(children, true);
        for (Window* child : children) {
            if (std::find(m_windows.begin(), m_windows.end(), child) != m_windows.end())
                continue;
            m_dynamicWindows.emplace_back(child);
            platform::Debug::LogWarning(platform::Format(
                "[WARNING] Dynamically adding window {0} to the Window Directory. Improve "
                "performance by manually adding it to the serialized field m_windows",
                child->gameObject()->name()));
        }
    }
    if (auto it = std::find_if(m_dynamicWindows.begin(), m_dynamicWindows.end(), ofKind);
        it != m_dynamicWindows.end())
        return it->Get();
    GameUI* gameUI = GameUI::IsAvailable() ? GameUI::Instance() : nullptr;
    platform::Debug::LogError(platform::Format(
        "[ERROR] No window of type {0} in the Window Directory {1} of the GameUI {2}. The window "
        "must be listed in the Window Directory",
        ToString(windowType), gameObject()->name(),
        gameUI != nullptr ? gameUI->gameObject()->name() : std::string("(none)")));
    return nullptr;
}

Window* WindowDirectory::GetWindowByEnum(WindowTypes windowType) {
    if (!GameUI::IsAvailable())
        return nullptr;
    return GetWindowByType<Window>(windowType);
}

bool WindowDirectory::OpenWindowByEnum(WindowTypes windowType, Window*& window,
                                       WindowOpenModes openMode, WindowParametersPtr parameters) {
    window = nullptr;
    if (!GameUI::IsAvailable())
        return false;
    window = GetWindowByType<Window>(windowType);
    if (window == nullptr)
        return false;
    if (parameters == nullptr)
        parameters = MakeWindowParameters();
    WindowManager* manager = WindowManager::Instance();
    return manager != nullptr &&
           manager->OpenWindow(*window, openMode, std::move(parameters), true, true);
}

bool WindowDirectory::OpenWindowByEnum(WindowTypes windowType, WindowOpenModes openMode,
                                       WindowParametersPtr parameters) {
    Window* window = nullptr;
    return OpenWindowByEnum(windowType, window, openMode, std::move(parameters));
}

WindowTypes WindowDirectory::GetWindowTypeOpen() {
    return WindowManager::GetWindowTypeOpen();
}

bool WindowDirectory::Open(WindowTypes windowType, WindowOpenModes openMode,
                           WindowParametersPtr parameters, Window*& window) {
    return OpenWindowByEnum(windowType, window, openMode, std::move(parameters));
}

bool WindowDirectory::OpenSurvivorInventoryWindow(WindowOpenModes openMode, Survivor* survivor,
                                                  Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Survivor", survivor);
    return Open(WindowTypes::SurvivalInventory, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenLootWindow(WindowOpenModes openMode, SurvivorPlayer* survivorPlayer,
                                     std::vector<Inventory*> inventories,
                                     std::string_view lootImage, std::string_view windowTitle,
                                     std::string_view analyticOpener, Window*& window,
                                     platform::GameObject* sourceObject) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Survivor", survivorPlayer);
    parameters->Set("LootImage", lootImage);
    parameters->Set("Inventories", std::move(inventories));
    parameters->Set("LOOT_WINDOW_TITLE_KEY", windowTitle);
    parameters->Set("ANALYTIC_OPENER_VALUE", analyticOpener);
    parameters->Set("GAMEOBJECT_SOURCE", sourceObject);
    return Open(WindowTypes::TwoInventories, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenHardCoinConversionWindow(WindowOpenModes openMode,
                                                   std::shared_ptr<Transaction> transaction,
                                                   InventoryPool* inventoryPool,
                                                   TransactionCallback callback, Window*& window,
                                                   bool showShop) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Transaction", std::move(transaction));
    parameters->Set("InventoryPool", inventoryPool);
    parameters->Set("Callback", std::move(callback));
    parameters->Set("ShowShop", showShop);
    return Open(WindowTypes::HardCoinConversionWindow, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenDualOptionWindow(WindowOpenModes openMode, std::string_view title,
                                           std::string_view description,
                                           std::string_view warningText, OptionCallback callback,
                                           Window*& window, int cost, std::string_view shortName,
                                           std::string_view sprite) {
    auto parameters = MakeWindowParameters();
    parameters->Set("TitleText", title);
    parameters->Set("DescriptionText", description);
    parameters->Set("WarningText", warningText);
    parameters->Set("OptionCallbackBool", std::move(callback));
    parameters->Set("Cost", cost);
    parameters->Set("ShortName", shortName);
    parameters->Set("Sprite", sprite);
    return Open(WindowTypes::DualOption, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenGeneralCraftingWindow(
    WindowOpenModes openMode, std::vector<const CraftRecipeSO*> craftRecipesSO,
    const CraftingWindowOpenParam& craftingWindowOpenParam, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("WhoOpenUID", craftingWindowOpenParam.WhoOpenUID());
    parameters->Set("CustomCraftingList", std::move(craftRecipesSO));
    parameters->Set("Title", craftingWindowOpenParam.WindowTitleKey());
    parameters->Set("UnrestrictedMode", craftingWindowOpenParam.UnrestrictedMode());
    parameters->Set("BenchMode", craftingWindowOpenParam.BenchMode());
    parameters->Set("OutSideBench", craftingWindowOpenParam.IsOutSideBench());
    return Open(WindowTypes::Crafting, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenCitySurvivorManagementWindow(
    WindowOpenModes openMode, std::vector<std::unique_ptr<CitySurvivorData>>* survivors,
    std::string_view playerId, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("PlayerPeerId", playerId);
    parameters->Set("CITY_SURVIVORS_LIST", survivors);
    return Open(WindowTypes::CitySurvivorsManagement, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenCitySurvivorConfigWindow(WindowOpenModes openMode,
                                                   SurvivorPlayer* survivorPlayer,
                                                   CitySurvivorData* citySurvivorData,
                                                   Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("CITY_SURVIVOR_DATA", citySurvivorData);
    parameters->Set("SURVIVOR_PLAYER", survivorPlayer);
    return Open(WindowTypes::CitySurvivorConfig, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenEditTextPopUp(WindowOpenModes openMode, std::string_view title,
                                        std::string_view placeHolderText,
                                        std::string_view warningDescription,
                                        EditTextCallback callback, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("TITLE_TEXT", title);
    parameters->Set("WARNING_TEXT", warningDescription);
    parameters->Set("PLACE_HOLDER_TEXT", placeHolderText);
    parameters->Set("CALLBACK", std::move(callback));
    return Open(WindowTypes::EditText, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenCitySurvivorPresentationWindow(WindowOpenModes openMode,
                                                         SurvivorPlayer* survivorPlayer,
                                                         CitySurvivorData* citySurvivorData,
                                                         bool openWithAnim, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("CITY_SURVIVOR_DATA", citySurvivorData);
    parameters->Set("SURVIVOR_PLAYER", survivorPlayer);
    parameters->Set("PRESENTATION_ANIM", openWithAnim);
    return Open(WindowTypes::CitySurvivorPresentation, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenChestNameAndColorPopUp(WindowOpenModes openMode,
                                                 std::string_view chestName, int colorIndex,
                                                 ChestNameAndColorCallback callback,
                                                 Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("TITLE_TEXT", chestName);
    parameters->Set("COLOR_INDEX", colorIndex);
    parameters->Set("OPTION_CALLBACK", std::move(callback));
    return Open(WindowTypes::EditChestNameAndColor, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenInfoWindow(WindowOpenModes openMode, std::string_view titleKey,
                                     std::string_view messageKey, bool useMaxPriority,
                                     Window*& window, std::function<void()> customAcceptBehaviour) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Title", titleKey);
    parameters->Set("Message", messageKey);
    if (!Open(WindowTypes::InfoWindow, openMode, std::move(parameters), window))
        return false;
    if (useMaxPriority) {
        WindowManager* manager = WindowManager::Instance();
        GameUI* gameUI = GameUI::Instance();
        if (manager != nullptr && gameUI != nullptr) {
            if (GameUILayer* layer = gameUI->GetLayerByType(manager->ActiveLayer()))
                layer->SetTemporalOverrideSorting();
        }
    }
    // After the opening, which clears it.
    if (customAcceptBehaviour) {
        if (auto* infoWindow = dynamic_cast<InfoWindow*>(window))
            infoWindow->SetCustomBehaviourForAcceptButton(std::move(customAcceptBehaviour));
    }
    return true;
}

bool WindowDirectory::OpenConfigPlayerWindow(WindowOpenModes openMode, Survivor* survivor,
                                             Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Survivor", survivor);
    return Open(WindowTypes::ConfigPlayer, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenTransactionConfirmationWindow(WindowOpenModes openMode,
                                                        std::shared_ptr<Transaction> transaction,
                                                        InventoryPool* inventoryPool,
                                                        std::string_view titleKey,
                                                        TransactionCallback callback,
                                                        Window*& window, bool /*showShop*/) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Transaction", std::move(transaction));
    parameters->Set("InventoryPool", inventoryPool);
    parameters->Set("Callback", std::move(callback));
    parameters->Set("Title", titleKey);
    return Open(WindowTypes::TransactionConfirmationWindow, openMode, std::move(parameters),
                window);
}

bool WindowDirectory::OpenWaitingWindow(WindowOpenModes openMode, WaitingWindowTypes windowType,
                                        std::string_view titleKey, std::string_view messageKey,
                                        Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Title", titleKey);
    parameters->Set("Message", messageKey);
    const WindowTypes kind = windowType == WaitingWindowTypes::Server
                                 ? WindowTypes::WaitingServerWindow
                                 : WindowTypes::None;
    return Open(kind, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenShop(std::string_view context, ShopTapType tab, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Context", context.empty() ? std::string_view("Unknown") : context);
    parameters->Set("Tab", ToString(tab));
    return Open(WindowTypes::Shop, WindowOpenModes::Single, std::move(parameters), window);
}

bool WindowDirectory::OpenShopContentInfoWindow(std::string_view context,
                                                std::shared_ptr<ShopContent> content,
                                                bool setSpecialBg) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Context", context);
    parameters->Set("Content", std::move(content));
    parameters->Set("SpecialBg", setSpecialBg);
    Window* window = nullptr;
    return Open(WindowTypes::ShopContentInfo, WindowOpenModes::Overlay, std::move(parameters),
                window);
}

bool WindowDirectory::OpenRewardsWindow(std::string_view context,
                                        std::shared_ptr<ShopRewardInfo> rewardsInfo) {
    auto parameters = MakeWindowParameters();
    parameters->Set("Context", context);
    parameters->Set("Rewards", std::move(rewardsInfo));
    Window* window = nullptr;
    return Open(WindowTypes::RewardsWindow, WindowOpenModes::Single, std::move(parameters), window);
}

bool WindowDirectory::OpenPartySystemWindow(Window*& window) {
    return Open(WindowTypes::PartySystemWindow, WindowOpenModes::Single, MakeWindowParameters(),
                window);
}

bool WindowDirectory::OpenDeathWindow(Survivor* survivor, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("SURVIVOR", survivor);
    return Open(WindowTypes::DeathWindow, WindowOpenModes::Overlay, std::move(parameters), window);
}

bool WindowDirectory::OpenMissionInfoWindow(WindowOpenModes openMode,
                                            SurvivorPlayer* survivorPlayer,
                                            const MissionConfig* missionConfig, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("SURVIVOR_PLAYER", survivorPlayer);
    parameters->Set("MISSION_CONFIG", missionConfig);
    return Open(WindowTypes::CampaignInfo, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenEnergyTravelWindow(WindowOpenModes openMode,
                                             SurvivorPlayer* survivorPlayer,
                                             int quantityEnergyToBuy, Window*& window) {
    auto parameters = MakeWindowParameters();
    parameters->Set("SURVIVOR_PLEYR", survivorPlayer);
    parameters->Set("TRAVEL_POINTS_TO_BUY", quantityEnergyToBuy);
    return Open(WindowTypes::RecoverTravelEnergy, openMode, std::move(parameters), window);
}

bool WindowDirectory::OpenQuestSystemWindow(Window*& window) {
    return Open(WindowTypes::QuestSystemWindow, WindowOpenModes::Single, MakeWindowParameters(),
                window);
}

bool WindowDirectory::OpenOptionsWindow(Window*& window) {
    return Open(WindowTypes::OptionsWindow, WindowOpenModes::Single, MakeWindowParameters(),
                window);
}

bool WindowDirectory::OpenRateUsWindow(Window*& window) {
    return Open(WindowTypes::RateUsWindow, WindowOpenModes::Single, MakeWindowParameters(), window);
}

void WindowDirectory::OpenNotificationsPopUpInfo() {
    Window* window = nullptr;
    OpenInfoWindow(WindowOpenModes::Overlay, "NOTIFICATION_ERROR_NAME_KEY",
                   "NOTIFICATION_ERROR_DESC_KEY", false, window);
}

void WindowDirectory::Awake() {
    if (!s_instance)
        s_instance = this;
    m_dynamicWindows.reserve(10);
    for (const std::string& path : m_windowPaths) {
        platform::Transform* t = transform()->Find(path);
        Window* found = t != nullptr ? t->gameObject()->GetComponent<Window>() : nullptr;
        if (found == nullptr) {
            platform::Debug::LogError("[ERROR] Window Directory " + gameObject()->name() +
                                      ": no window at '" + path + "'");
            continue;
        }
        m_windows.emplace_back(found);
    }
    m_windowPaths.clear();
    for (const platform::Ref<Window>& ref : m_windows) {
        if (Window* w = ref.Get())
            w->gameObject()->SetActive(false);
    }
}

void WindowDirectory::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void WindowDirectory::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_windows", m_windowPaths);
}

}  // namespace game
