// The city and the world map of `survivor run --autoplay`: in the city the
// quest log's rewards, the hand crafting a quest asks for (or bandages) and
// the way out through the city's exit; on the world map the marker of the
// mission to play and its window's travel button.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayWatch.h"
#include "app/PlayView.h"
#include "flow/CityInitBootstrap.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/AutoplayAI.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "screens/GeneralCraftingWindow.h"
#include "screens/RecipeItemUITemplate.h"
#include "screens/RecipeTabButton.h"
#include "ui/widgets/VantorButton.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestSO.h"
#include "world_map/QuestSystemWindow.h"
#include "world_map/StorySO.h"
#include "world_map/WorldMapConnection.h"
#include "world_map/WorldMapInitBootstrap.h"
#include "world_map/WorldMapMarker.h"

namespace survivor {

using namespace platform;
using game::AutoplayAI;
namespace play = game::play;
using autoplay::Shown;
using autoplay::TRAVEL_WAIT_SECONDS;
using autoplay::WINDOW_WAIT_SECONDS;
using game::play::FindBelow;

namespace {

// Healing items crafted in one go when the survivor has none, and the
// longest wait for a crafting to finish.
constexpr int HEALING_TO_CRAFT = 3;
constexpr float CRAFT_WAIT_SECONDS = 120.0f;

}  // namespace

// --- The city and the world map -----------------------------------------------------

platform::Routine AutoplayDriver::Watch::WalkOut() {
    const game::SceneConnectionManager* connections = game::SceneConnectionManager::Instance();
    game::WorldMapConnection* exit = nullptr;
    if (connections != nullptr)
        for (const auto& ref : connections->Connections())
            if (ref.Get() != nullptr && !IsGivenUp(ref.Get()->gameObject()->name()))
                exit = exit == nullptr ? ref.Get() : exit;
    if (exit == nullptr) {
        waitingOn = "an exit";
        co_await NextFrame{};
        co_return;
    }
    Ref<GameObject> object = exit->gameObject();
    co_await WalkIntoExit(object);
}

// The quest log, when a discovered quest is done and waits for its reward:
// its claim button until nothing is left to claim.
platform::Routine AutoplayDriver::Watch::ClaimQuests() {
    const game::QuestManager* quests = game::QuestManager::Instance();
    const auto claimable = [quests] {
        if (quests == nullptr)
            return false;
        for (const game::StorySO* story : quests->Stories())
            if (story != nullptr)
                for (const game::QuestSO* quest : story->m_quests)
                    if (quests->IsQuestCompleted(quest) && !quests->IsQuestRewardClaimed(quest))
                        return true;
        return false;
    };
    if (!claimable())
        co_return;
    co_await OpenFromMenu("Menu/Background/Quest", game::WindowTypes::QuestSystemWindow);
    auto* window = play::OpenWindow<game::QuestSystemWindow>(game::WindowTypes::QuestSystemWindow);
    if (!opened || window == nullptr)
        co_return;
    co_await NextFrame{};
    for (int claim = 0; claim < 8 && window->QuestToClaim() != nullptr; ++claim) {
        const game::QuestSO* quest = window->QuestToClaim();
        game::VantorButton* button = window->ClaimButton();
        if (button == nullptr || !Shown(button->gameObject()))
            break;
        Tap(*button, "claim on the quest " + quest->QuestIdName());
        MarkProgress();
        co_await NextFrame{};
        co_await NextFrame{};
    }
    co_await CloseOwnWindow(game::WindowTypes::QuestSystemWindow);
}

const game::CraftRecipeSO* AutoplayDriver::Watch::ChooseCraft(int& units, std::string& why) const {
    units = 0;
    const game::Survivor* body = play::Body();
    const game::Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    const AutoplayAI* ai = autoplay.Get();
    if (bag == nullptr)
        return nullptr;
    // How many units of the recipe the bag pays for.
    const auto payable = [bag](const game::CraftRecipeSO& recipe) {
        int most = 1 << 20;
        for (const game::ItemAndQuantity& cost : recipe.Ingredients())
            if (cost.InventoryItem() != nullptr && cost.Quantity() > 0)
                most =
                    std::min(most, bag->GetItemCount(cost.InventoryItem()->Id()) / cost.Quantity());
        return most == (1 << 20) ? 0 : most;
    };
    const auto byHand = [&](const game::InventoryItemSO* item) -> const game::CraftRecipeSO* {
        for (const game::CraftRecipeSO* recipe :
             AssetDatabase::LoadAll<game::CraftRecipeSO>("recipes"))
            if (recipe != nullptr && recipe->TaskType() == game::TaskTypes::CraftingPlayer &&
                recipe->Result() == item && payable(*recipe) > 0)
                return recipe;
        return nullptr;
    };
    // What a discovered quest still asks to craft.
    if (const game::QuestManager* quests = game::QuestManager::Instance()) {
        for (const game::StorySO* story : quests->Stories()) {
            if (story == nullptr)
                continue;
            for (const game::QuestSO* quest : story->m_quests) {
                if (quest == nullptr || quest->m_questType != game::QuestTypes::Craft ||
                    !quests->IsQuestDiscovered(quest) || quests->IsQuestCompleted(quest))
                    continue;
                const auto* item = dynamic_cast<const game::InventoryItemSO*>(quest->m_item);
                if (const game::CraftRecipeSO* recipe = byHand(item)) {
                    const int missing = static_cast<int>(std::ceil(quest->m_targetQuantity)) -
                                        quests->GetQuestQuantity(quest);
                    units = std::clamp(missing, 1, payable(*recipe));
                    why = "the quest " + quest->QuestIdName() + " asks for it";
                    return recipe;
                }
            }
        }
    }
    // Healing for the fights: what the survivor's own play heals with.
    if (ai == nullptr || HealingStackForAutoplay() >= 0 || SecondarySlotHolds())
        return nullptr;
    for (const game::AutoplayConsumable& consumable : autoplay.Get()->Consumables()) {
        if (!consumable.m_isHealingItem)
            continue;
        const game::InventoryItemSO* item =
            game::ItemDatabase::Instance() != nullptr
                ? game::ItemDatabase::Instance()->GetItem<game::InventoryItemSO>(consumable.m_type)
                : nullptr;
        if (const game::CraftRecipeSO* recipe = byHand(item)) {
            units = std::min(payable(*recipe), HEALING_TO_CRAFT);
            why = "nothing to heal with";
            return recipe;
        }
    }
    return nullptr;
}

// Hand crafting in the city: the HUD menu's crafting entry, the recipe's tab
// and entry, the order button once per unit; then the wait while the timed
// tasks run, and the window closed. What they make reaches the bag.
platform::Routine AutoplayDriver::Watch::CraftInCity() {
    const int v = visit;
    int units = 0;
    std::string why;
    const game::CraftRecipeSO* recipe = ChooseCraft(units, why);
    if (recipe == nullptr || units < 1 || recipe->Result() == nullptr)
        co_return;
    co_await OpenFromMenu("Menu/Background/Craft", game::WindowTypes::Crafting);
    auto* window = play::OpenWindow<game::GeneralCraftingWindow>(game::WindowTypes::Crafting);
    if (!opened || window == nullptr)
        co_return;
    co_await NextFrame{};
    for (game::RecipeTabButton* tab : window->Tabs()) {
        const auto& listed = tab->ItemList();
        if (std::find(listed.begin(), listed.end(), recipe) == listed.end())
            continue;
        TapShown(tab->gameObject(), "the crafting tab");
        co_await NextFrame{};
        if (window->Blueprints() != nullptr)
            for (game::RecipeItemUITemplate* entry : window->Blueprints()->Templates())
                if (entry->Recipe() == recipe)
                    TapShown(
                        entry->gameObject(),
                        "the recipe of " + std::string(game::ItemIdsName(recipe->Result()->Id())));
        co_await NextFrame{};
        break;
    }
    if (window->SelectedRecipe() != recipe) {
        co_await CloseOwnWindow(game::WindowTypes::Crafting);
        co_return;
    }
    int ordered = 0;
    for (int unit = 0; unit < units && SameVisit(v); ++unit) {
        game::ResourcesButton* order = window->CostButton();
        if (order == nullptr || !TapShown(order->gameObject(), "the order button"))
            break;
        ++ordered;
        co_await NextFrame{};
        co_await NextFrame{};
    }
    if (ordered > 0) {
        Debug::Log(Format("Autoplay: crafts {0} x{1} ({2})",
                          game::ItemIdsName(recipe->Result()->Id()), ordered, why));
        MarkProgress();
        waitingOn = "the crafting it ordered";
        waitingOnOwnTask = true;
        const float since = Time::unscaledTime();
        while (SameVisit(v) && window->IsActive() && !window->Tasks().empty() &&
               Time::unscaledTime() - since < CRAFT_WAIT_SECONDS)
            co_await NextFrame{};
        waitingOnOwnTask = false;
    }
    co_await CloseOwnWindow(game::WindowTypes::Crafting);
}

// The city between missions: once its start-up is over and the survivor
// stands at its place, the quests' rewards claimed and the crafting done,
// out through its exit onto the world map.
platform::Routine AutoplayDriver::Watch::PlayCity() {
    const int v = visit;
    waitingOn = "the city's start-up";
    while (SameVisit(v)) {
        const game::CityInitBootstrap* city = game::CityInitBootstrap::Active();
        if (city != nullptr && city->HasFinished() && play::Body() != nullptr &&
            play::Hud() != nullptr)
            break;
        co_await NextFrame{};
    }
    const float arrived = Time::time();
    while (SameVisit(v) && Time::time() - arrived < 1.0f)
        co_await NextFrame{};
    if (stateVisit != v) {
        stateVisit = v;
        givenUp.clear();
        // Between missions: the quests' rewards, what to craft, then out.
        co_await ClaimQuests();
        co_await CraftInCity();
        co_await ClaimQuests();
    }
    while (SameVisit(v))
        co_await WalkOut();
}

// The world map: the chosen mission's marker, then its window's travel
// button; a refused trip is closed and another mission chosen, none left
// takes the city's marker.
platform::Routine AutoplayDriver::Watch::PlayWorldMap() {
    const int v = visit;
    if (stateVisit != v) {
        stateVisit = v;
        givenUp.clear();
    }
    for (;;) {
        if (!SameVisit(v))
            co_return;
        game::SurvivorPlayer* current = player.Get();
        const game::WorldMapInitBootstrap* map = game::WorldMapInitBootstrap::Active();
        if (current == nullptr || !current->IsFtueCompleted()) {
            // The tutorial's world map goes on to the city by itself.
            waitingOn = "the tutorial's world map";
            co_await NextFrame{};
            continue;
        }
        if (map == nullptr || !map->HasFinished()) {
            waitingOn = "the world map's start-up";
            co_await NextFrame{};
            continue;
        }
        break;
    }
    const float arrived = Time::time();
    while (SameVisit(v) && Time::time() - arrived < 0.5f)
        co_await NextFrame{};
    while (SameVisit(v)) {
        std::string why;
        const game::MissionConfig* mission = ChooseMission(why);
        if (mission == nullptr) {
            waitingOn = "the city's marker";
            if (!TapShown(play::FindShown("City Marker/Button"), "the city's marker"))
                co_await NextFrame{};
            const float since = Time::time();
            while (SameVisit(v) && Time::time() - since < TRAVEL_WAIT_SECONDS)
                co_await NextFrame{};
            continue;
        }
        const std::string id = mission->m_missionId;
        GameObject* marker = nullptr;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            for (game::WorldMapMissionMarker* found :
                 root->GetComponentsInChildren<game::WorldMapMissionMarker>())
                if (found->Mission() == mission && found->Button() != nullptr)
                    marker = found->Button()->gameObject();
        Debug::Log(Format("Autoplay: travels to {0} ({1})", id, why));
        waitingOn = "the window of " + id;
        expecting = game::WindowTypes::CampaignInfo;
        if (!TapShown(marker, "the marker of " + id)) {
            expecting = game::WindowTypes::None;
            GiveUp(id, "its marker does not take taps");
            continue;
        }
        float asked = Time::unscaledTime();
        game::MissionInfoWindow* info = nullptr;
        while (SameVisit(v) && Time::unscaledTime() - asked < WINDOW_WAIT_SECONDS &&
               (info = play::OpenWindow<game::MissionInfoWindow>(
                    game::WindowTypes::CampaignInfo)) == nullptr)
            co_await NextFrame{};
        if (info == nullptr) {
            expecting = game::WindowTypes::None;
            GiveUp(id, "its window did not open");
            continue;
        }
        co_await NextFrame{};
        if (info->TravelButton() != nullptr && Shown(info->TravelButton()->gameObject()))
            Tap(*info->TravelButton(), "the travel button");
        asked = Time::unscaledTime();
        while (SameVisit(v) && Time::unscaledTime() - asked < TRAVEL_WAIT_SECONDS)
            co_await NextFrame{};
        if (!SameVisit(v))
            co_return;
        const platform::Text* error = info->ErrorText();
        GiveUp(id, error != nullptr && !error->text().empty()
                       ? "the trip is refused: " + error->text()
                       : std::string("the trip is refused"));
        TapShown(FindBelow(*info, "Close"), "the mission window's close button");
        expecting = game::WindowTypes::None;
        co_await NextFrame{};
    }
}

}  // namespace survivor
