// The record of one player for the whole life of the app, kept on the game
// controller's persistent object: who the player is (id, name, local index,
// team) and which record is the device's main local player, the one every
// subsystem saves and reads.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "city/CityData.h"
#include "items/crafting/LearnData.h"
#include "items/inventory/InventoryPool.h"
#include "items/shop/InProgressShopTransactionData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "player/Survivor.h"
#include "save/OptionsData.h"

namespace game {

enum class Teams : int32_t { None = 0, TeamA = 1, TeamB = 2 };

class SurvivorPlayer : public platform::Component {
public:
    // The id a player without one is given: the main local player's.
    static constexpr const char* LOCAL_PLAYER_ID = "LOCAL_PLAYER_ID";

    // The main local player, or null before one is set up.
    static SurvivorPlayer* MainLocalPlayer();

    // Fills the identity and decides the main local player: the record
    // becomes it when no main local player has a lower index.
    void SetupPlayer(bool isLocalPlayer, int playerIndex, std::string_view playerName,
                     std::string_view playerId, int level, float experience, Teams team);
    // Called when the main local player leaves: the first other local player
    // with another id takes over; with none there is no main local player.
    static void ChooseNewMainLocalPlayer(SurvivorPlayer* currentMainLocalPlayer,
                                         const std::vector<SurvivorPlayer*>& otherPlayers);
    // Clears the main local player; the main index stays.
    static void Init();

    int PlayerLocalIndex() const { return m_playerLocalIndex; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    const std::string& PlayerName() const { return m_playerName; }
    const std::string& PlayerId() const { return m_playerId; }
    // An empty id is stored as LOCAL_PLAYER_ID.
    void SetPlayerId(std::string_view playerId);
    int Level() const { return m_level; }
    float Experience() const { return m_experience; }
    Teams Team() const { return m_team; }
    bool IsMainLocalPlayer() const { return m_isMainLocalPlayer; }
    // The player's survivor in the scene; null while it has none.
    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    // Also points the survivor back at this record.
    void SetSurvivor(Survivor* survivor) {
        m_survivor = survivor;
        if (survivor != nullptr)
            survivor->SetPlayer(this);
    }
    // The player's options, saved with the record.
    game::OptionsData& OptionsData() { return m_optionsData; }
    // The inventories the player pays from; the main local player's is the
    // main inventory pool.
    game::InventoryPool& InventoryPool() { return m_inventoryPool; }
    // The player's city record.
    game::CityData& CityData() { return m_cityData; }
    // The player's recipe knowledge.
    game::LearnData& CraftingRecipes() { return m_craftingRecipes; }
    void SetCraftingRecipes(game::LearnData learnData) { m_craftingRecipes = std::move(learnData); }
    // Crafting orders that made a task.
    int CraftedItemsCounter() const { return m_craftedItemsCounter; }
    void SetCraftedItemsCounter(int count) { m_craftedItemsCounter = count; }
    // The equipment inventory; not owned (its survivor keeps it), null
    // while the player has no survivor.
    game::Inventory* Equipment() const { return m_equipment; }
    void SetEquipment(game::Inventory* equipment) { m_equipment = equipment; }
    // The record of the shop purchase being processed; the shop works on this
    // very object, and loading a save copies the saved record into it.
    InProgressShopTransactionData& ShopTransactionData() { return m_shopTransactionData; }
    // Set by every completed shop purchase; saved with the player, never cleared.
    bool IsPaymentUser() const { return m_isPaymentUser; }
    void SetIsPaymentUser(bool isPaymentUser) { m_isPaymentUser = isPaymentUser; }

    // A destroyed record stops being the main local player, so the next one
    // set up can take the role.
    void OnDestroy() override;

private:
    int m_playerLocalIndex = 0;
    bool m_isLocalPlayer = false;
    std::string m_playerName;
    std::string m_playerId;
    int m_level = 1;
    float m_experience = 0.0f;
    bool m_isMainLocalPlayer = false;
    Teams m_team = Teams::None;
    platform::Ref<Survivor> m_survivor;
    game::InventoryPool m_inventoryPool;
    game::OptionsData m_optionsData;
    game::CityData m_cityData;
    game::LearnData m_craftingRecipes;
    int m_craftedItemsCounter = 0;
    game::Inventory* m_equipment = nullptr;
    InProgressShopTransactionData m_shopTransactionData;
    bool m_isPaymentUser = false;

    static inline platform::Ref<SurvivorPlayer> s_mainLocalPlayer;
    // The main local player's index; INT_MAX when there is none.
    static inline int s_mainPlayerIndex = INT_MAX;
};

}  // namespace game
