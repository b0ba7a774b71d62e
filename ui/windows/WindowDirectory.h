// Lists the game's windows (each exists once, found by its kind) and offers
// one static opener per kind: an opener packs its arguments into a parameter
// table under the keys the window reads, then hands window, mode and table to
// the window manager.
//
// Every opener returns true when the window opened. Its out `window` is the
// window of that kind whenever one was found, also when the window then
// refused to initialise, and null otherwise. Without a game UI every opener
// returns false with a null window and logs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowParameters.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class GameObject;
}

namespace game {

class CraftRecipeSO;
class CraftingWindowOpenParam;
class Inventory;
class InventoryPool;
class MissionConfig;
class ShopContent;
class ShopRewardInfo;
class Survivor;
class SurvivorPlayer;
class Transaction;
class CitySurvivorData;

class WindowDirectory : public platform::Component {
public:
    // The player's answer on a transaction window: the transaction it was
    // opened with, and whether the player accepted.
    using TransactionCallback = std::function<void(const std::shared_ptr<Transaction>&, bool)>;
    // The confirming option gives true.
    using OptionCallback = std::function<void(bool)>;
    // Accepted, and the text entered.
    using EditTextCallback = std::function<void(bool, const std::string&)>;
    // Accepted, the chest's name and its colour index.
    using ChestNameAndColorCallback = std::function<void(bool, const std::string&, int)>;

    // The registered directory, or null.
    static WindowDirectory* Instance() { return s_instance.Get(); }

    // The windows set up with the directory, when it is built in code.
    void SetWindows(std::vector<Window*> windows);

    // The window of a kind as the window class T; null when there is no
    // directory, no window of that kind (logged) or it is another class.
    template <class T = Window>
    static T* GetWindowByType(WindowTypes windowType) {
        WindowDirectory* directory = Instance();
        return directory != nullptr ? dynamic_cast<T*>(directory->FindWindow(windowType)) : nullptr;
    }
    // The same; null also when no game UI exists.
    static Window* GetWindowByEnum(WindowTypes windowType);

    // An absent table becomes an empty one.
    static bool OpenWindowByEnum(WindowTypes windowType, Window*& window, WindowOpenModes openMode,
                                 WindowParametersPtr parameters);
    static bool OpenWindowByEnum(WindowTypes windowType, WindowOpenModes openMode,
                                 WindowParametersPtr parameters);

    // The window manager's answer.
    static WindowTypes GetWindowTypeOpen();

    // Typed openers.
    static bool OpenSurvivorInventoryWindow(WindowOpenModes openMode, Survivor* survivor,
                                            Window*& window);
    static bool OpenLootWindow(WindowOpenModes openMode, SurvivorPlayer* survivorPlayer,
                               std::vector<Inventory*> inventories, std::string_view lootImage,
                               std::string_view windowTitle, std::string_view analyticOpener,
                               Window*& window, platform::GameObject* sourceObject = nullptr);
    static bool OpenHardCoinConversionWindow(WindowOpenModes openMode,
                                             std::shared_ptr<Transaction> transaction,
                                             InventoryPool* inventoryPool,
                                             TransactionCallback callback, Window*& window,
                                             bool showShop = false);
    static bool OpenDualOptionWindow(WindowOpenModes openMode, std::string_view title,
                                     std::string_view description, std::string_view warningText,
                                     OptionCallback callback, Window*& window, int cost = 0,
                                     std::string_view shortName = {}, std::string_view sprite = {});
    static bool OpenGeneralCraftingWindow(WindowOpenModes openMode,
                                          std::vector<const CraftRecipeSO*> craftRecipesSO,
                                          const CraftingWindowOpenParam& craftingWindowOpenParam,
                                          Window*& window);
    // `survivors` is the player's own city list (not owned): the window
    // sorts it in place, so the city keeps the order the player chose, and
    // a survivor expelled meanwhile is gone from it when the window is shown
    // again.
    static bool OpenCitySurvivorManagementWindow(
        WindowOpenModes openMode, std::vector<std::unique_ptr<CitySurvivorData>>* survivors,
        std::string_view playerId, Window*& window);
    static bool OpenCitySurvivorConfigWindow(WindowOpenModes openMode,
                                             SurvivorPlayer* survivorPlayer,
                                             CitySurvivorData* citySurvivorData, Window*& window);
    static bool OpenEditTextPopUp(WindowOpenModes openMode, std::string_view title,
                                  std::string_view placeHolderText,
                                  std::string_view warningDescription, EditTextCallback callback,
                                  Window*& window);
    static bool OpenCitySurvivorPresentationWindow(WindowOpenModes openMode,
                                                   SurvivorPlayer* survivorPlayer,
                                                   CitySurvivorData* citySurvivorData,
                                                   bool openWithAnim, Window*& window);
    static bool OpenChestNameAndColorPopUp(WindowOpenModes openMode, std::string_view chestName,
                                           int colorIndex, ChestNameAndColorCallback callback,
                                           Window*& window);
    // With `useMaxPriority` the active level's canvas draws above everything
    // until it is next switched. A custom accept action runs instead of the
    // close when the player accepts.
    static bool OpenInfoWindow(WindowOpenModes openMode, std::string_view titleKey,
                               std::string_view messageKey, bool useMaxPriority, Window*& window,
                               std::function<void()> customAcceptBehaviour = {});
    static bool OpenConfigPlayerWindow(WindowOpenModes openMode, Survivor* survivor,
                                       Window*& window);
    // `showShop` is not passed on to this window.
    static bool OpenTransactionConfirmationWindow(WindowOpenModes openMode,
                                                  std::shared_ptr<Transaction> transaction,
                                                  InventoryPool* inventoryPool,
                                                  std::string_view titleKey,
                                                  TransactionCallback callback, Window*& window,
                                                  bool showShop = false);
    // Only the Server type has a window; any other asks for kind None, which
    // no window has.
    static bool OpenWaitingWindow(WindowOpenModes openMode, WaitingWindowTypes windowType,
                                  std::string_view titleKey, std::string_view messageKey,
                                  Window*& window);
    // Single mode; an empty context is stored as "Unknown", the tab by name.
    static bool OpenShop(std::string_view context, ShopTapType tab, Window*& window);
    // Overlay mode, with "Context", "Content" and "SpecialBg".
    static bool OpenShopContentInfoWindow(std::string_view context,
                                          std::shared_ptr<ShopContent> content, bool setSpecialBg);
    // Single mode, with "Context" and "Rewards".
    static bool OpenRewardsWindow(std::string_view context,
                                  std::shared_ptr<ShopRewardInfo> rewardsInfo);
    static bool OpenPartySystemWindow(Window*& window);
    static bool OpenDeathWindow(Survivor* survivor, Window*& window);
    static bool OpenMissionInfoWindow(WindowOpenModes openMode, SurvivorPlayer* survivorPlayer,
                                      const MissionConfig* missionConfig, Window*& window);
    static bool OpenEnergyTravelWindow(WindowOpenModes openMode, SurvivorPlayer* survivorPlayer,
                                       int quantityEnergyToBuy, Window*& window);
    static bool OpenQuestSystemWindow(Window*& window);
    static bool OpenOptionsWindow(Window*& window);
    static bool OpenRateUsWindow(Window*& window);
    // The info window as an overlay with the notification error texts.
    static void OpenNotificationsPopUpInfo();

    // Deactivates every listed window.
    void Awake() override;
    void OnDestroy() override;
    // Field "m_windows": paths below the directory, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Steps of the look-up by kind; logs when no window has it.
    Window* FindWindow(WindowTypes windowType);
    static bool Open(WindowTypes windowType, WindowOpenModes openMode,
                     WindowParametersPtr parameters, Window*& window);

    std::vector<platform::Ref<Window>> m_windows;
    std::vector<platform::Ref<Window>> m_dynamicWindows;
    std::vector<std::string> m_windowPaths;

    static inline platform::Ref<WindowDirectory> s_instance;
};

}  // namespace game
