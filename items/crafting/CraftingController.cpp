#include "items/crafting/CraftingController.h"

#include <algorithm>
#include <cmath>

#include "city/CityData.h"
#include "items/definitions/BuildingSO.h"
#include "items/tasks/TaskManager.h"
#include "items/transactions/TransactionDefinition.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {
namespace {

// The single-precision value of 0.1 / 999: a tenth of one priority step.
constexpr float SORTING_EPSILON = 1.001001e-4f;
constexpr size_t RECIPE_LIST_CAPACITY = 50;

}  // namespace

REGISTER_COMPONENT(CraftingController);

CraftingController::CraftingController() {
    m_tasksInternalCache.reserve(10);
    m_craftingControllerListeners.reserve(5);
}

CraftingController* CraftingController::Instance() {
    return s_instance.Get();
}

void CraftingController::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    if (reader.Optional("m_recipesSO", keys)) {
        m_recipesSO.clear();
        for (const std::string& key : keys) {
            const CraftRecipeSO* recipe =
                platform::AssetDatabase::Load<CraftRecipeSO>(key, &reader.Errors());
            if (recipe == nullptr)
                reader.Error("m_recipesSO", "'" + key + "' couldn't be loaded");
            else
                m_recipesSO.push_back(recipe);
        }
    }
    // Read so that scenes may carry it; Awake clears it whatever it says.
    reader.Optional("m_canBuildMoreThanOneBuildOfKind", m_canBuildMoreThanOneBuildOfKind);
    reader.Optional("m_skipIngredients", m_skipIngredients);
}

void CraftingController::Awake() {
    if (!s_instance)
        s_instance = this;
    m_canBuildMoreThanOneBuildOfKind = false;
}

void CraftingController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
    if (TaskManager* tasks = TaskManager::Instance())
        tasks->RemoveListener(this);
}

void CraftingController::Initialize(SurvivorPlayer* survivorPlayer) {
    m_survivorPlayer = survivorPlayer;
    m_cityData = survivorPlayer != nullptr ? &survivorPlayer->CityData() : nullptr;
    if (TaskManager* tasks = TaskManager::Instance())
        tasks->AddListener(this);
    m_initialized = true;
}

void CraftingController::OverrideCityData(CityData* cityData) {
    m_cityData = cityData;
}

CityData* CraftingController::City() const {
    // The record belongs to the player: once the player is gone, so is it.
    return m_survivorPlayer ? m_cityData : nullptr;
}

void CraftingController::AddListener(ICraftingControllerListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_craftingControllerListeners.begin(), m_craftingControllerListeners.end(),
                  listener) == m_craftingControllerListeners.end())
        m_craftingControllerListeners.push_back(listener);
}

void CraftingController::RemoveListener(ICraftingControllerListener* listener) {
    std::erase(m_craftingControllerListeners, listener);
}

void CraftingController::CallListeners(const TaskDataPtr& task) {
    // A copy: a listener may unregister itself or another while being told.
    const std::vector<ICraftingControllerListener*> listeners = m_craftingControllerListeners;
    for (ICraftingControllerListener* listener : listeners) {
        if (listener != nullptr &&
            std::find(m_craftingControllerListeners.begin(), m_craftingControllerListeners.end(),
                      listener) != m_craftingControllerListeners.end())
            listener->CraftingTaskUpdated(task);
    }
}

bool CraftingController::IsValid(const CraftRecipeSO* recipe) {
    if (recipe == nullptr || recipe->Result() == nullptr)
        return false;
    return std::any_of(recipe->Ingredients().begin(), recipe->Ingredients().end(),
                       [](const ItemAndQuantity& ingredient) {
                           return ingredient.InventoryItem() != nullptr &&
                                  ingredient.InventoryItem()->Id() != ItemIds::None &&
                                  ingredient.Quantity() > 0;
                       });
}

int CraftingController::Compare(const CraftRecipeSO* recipe1, const CraftRecipeSO* recipe2) {
    if (recipe1 == nullptr || recipe2 == nullptr)
        return 0;
    const float a = recipe1->SortingValue();
    const float b = recipe2->SortingValue();
    if (std::fabs(a - b) < SORTING_EPSILON)
        return 0;
    return a < b ? -1 : 1;
}

std::vector<const CraftRecipeSO*> CraftingController::GetRecipesByBench(
    TechnologyTypes technologyType) const {
    std::vector<const CraftRecipeSO*> recipes;
    recipes.reserve(RECIPE_LIST_CAPACITY);
    for (const CraftRecipeSO* recipe : m_recipesSO) {
        if (recipe->TechnologyRequired().TechnologyType() == technologyType &&
            recipe->TaskType() != TaskTypes::Technology)
            recipes.push_back(recipe);
    }
    return recipes;
}

std::vector<const CraftRecipeSO*> CraftingController::GetBuildingRecipes(
    const CityData& cityData) const {
    std::vector<const CraftRecipeSO*> recipes;
    recipes.reserve(RECIPE_LIST_CAPACITY);
    for (const CraftRecipeSO* recipe : m_recipesSO) {
        const InventoryItemSO* result = recipe->Result();
        if (result == nullptr)
            continue;
        const bool building = recipe->RecipeType() == RecipeTypes::BuildingBlueprint ||
                              recipe->RecipeType() == RecipeTypes::TechnologyLevelBlueprint ||
                              result->Id() == ItemIds::AnchorableChestLevel1 ||
                              result->Id() == ItemIds::FireplaceLevel1;
        if (!building)
            continue;
        if (m_canBuildMoreThanOneBuildOfKind || !cityData.HasBuilding(result->Id()))
            recipes.push_back(recipe);
    }
    return recipes;
}

std::vector<const CraftRecipeSO*> CraftingController::GetNewRecipesInLevel(int level) const {
    std::vector<const CraftRecipeSO*> recipes;
    for (const CraftRecipeSO* recipe : m_recipesSO) {
        if (recipe->LevelToUnlock() == level)
            recipes.push_back(recipe);
    }
    return recipes;
}

bool CraftingController::ExistTheBuilding(const CraftRecipeSO* recipe) const {
    if (m_canBuildMoreThanOneBuildOfKind || recipe == nullptr)
        return false;
    const auto* building = dynamic_cast<const BuildingSO*>(recipe->Result());
    const CityData* city = City();
    if (building == nullptr || city == nullptr)
        return false;
    if (building->LevelCount() == 0)
        return city->HasBuilding(building->Id());
    for (int level = 1; level <= building->LevelCount(); ++level) {
        const BuildingSO* levelSO = building->GetLevelSO(level);
        if (levelSO != nullptr && city->HasBuilding(levelSO->Id()))
            return true;
    }
    return false;
}

CraftRecipeData* CraftingController::GetCraftRecipeData(ItemIds itemId) {
    if (!m_survivorPlayer)
        return nullptr;
    for (CraftRecipeData& record : m_survivorPlayer->CraftingRecipes().CraftRecipesData()) {
        if (record.ItemRecipe() == itemId)
            return &record;
    }
    return nullptr;
}

void CraftingController::LearnCraftRecipe(const CraftRecipeSO* recipe, bool addIfDontExist,
                                          bool sendAnalytic) {
    if (!m_survivorPlayer) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    if (recipe == nullptr || recipe->Result() == nullptr)
        return;
    if (CraftRecipeData* record = GetCraftRecipeData(recipe->Result()->Id())) {
        record->SetLearned(true);
    } else if (addIfDontExist) {
        const bool isNew = recipe->LevelToUnlock() > 1 || recipe->PointsToLearn() > 0;
        m_survivorPlayer->CraftingRecipes().CraftRecipesData().emplace_back(recipe->Result()->Id(),
                                                                            isNew, true);
        SaveGameManager::MarkChanged();
    }
    if (sendAnalytic)
        MerkaAnalyticsUtils::SendLearnRecipeAnalytics(*recipe);
}

void CraftingController::AddNewRecipesDataIfNeed(std::span<const CraftRecipeSO* const> recipes,
                                                 int playerLevel) {
    if (!m_survivorPlayer) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    for (const CraftRecipeSO* recipe : recipes) {
        if (!IsValid(recipe) || recipe->LevelToUnlock() > playerLevel ||
            GetCraftRecipeData(recipe->Result()->Id()) != nullptr)
            continue;
        m_survivorPlayer->CraftingRecipes().CraftRecipesData().emplace_back(
            recipe->Result()->Id(), true, recipe->PointsToLearn() < 1);
    }
}

void CraftingController::SetCraftRecipeDataAsBeenSeen(ItemIds itemId) {
    CraftRecipeData* record = GetCraftRecipeData(itemId);
    if (record == nullptr) {
        platform::Debug::LogError("[ERROR] Craft recipe data " + ToString(itemId) + " not found.");
        return;
    }
    record->SetIsNew(false);
}

void CraftingController::UnlockAllRecipesDev() {
    for (const CraftRecipeSO* recipe : m_recipesSO)
        LearnCraftRecipe(recipe, true, false);
}

int CraftingController::GetCurrentLevelOfTechnology(TechnologyTypes technologyType) const {
    if (const CityData* city = City()) {
        for (const TechnologyLevelData& record : city->m_technologiesLevelData) {
            if (record.TechnologyType() == technologyType)
                return record.Level();
        }
    }
    return 1;
}

void CraftingController::UpgradeTechnology(const TechnologyLevelData& technologyLevelData) {
    CityData* city = City();
    if (city == nullptr) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    for (TechnologyLevelData& record : city->m_technologiesLevelData) {
        if (record.TechnologyType() == technologyLevelData.TechnologyType()) {
            record.SetLevel(technologyLevelData.Level());
            return;
        }
    }
    city->m_technologiesLevelData.push_back(technologyLevelData);
}

TransactionPtr CraftingController::GenerateCraftTransaction(const CraftRecipeSO* recipe,
                                                            int multiplier) {
    if (!m_initialized) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return nullptr;
    }
    if (recipe == nullptr || recipe->Result() == nullptr)
        return nullptr;
    std::vector<ItemAndQuantity> costs;
    if (!m_skipIngredients) {
        costs.reserve(recipe->Ingredients().size());
        for (const ItemAndQuantity& ingredient : recipe->Ingredients())
            costs.emplace_back(ingredient.InventoryItem(), ingredient.Quantity() * multiplier);
    }
    const TransactionDefinition definition(
        ToString(recipe->Result()->Id()), TransactionReasons::ItemCraft,
        TransactionResultType::Item, "Crafting", true,
        static_cast<float>(multiplier) * static_cast<float>(recipe->TimeToCraft()),
        std::move(costs));
    return TransactionUtils::GenerateTransaction(definition);
}

TransactionPtr CraftingController::GenerateCraftTransaction(ItemIds itemId, float time,
                                                            TransactionReasons reason) {
    const TransactionDefinition definition(ToString(itemId), reason, TransactionResultType::Item,
                                           "Crafting", true, time, {});
    return TransactionUtils::GenerateTransaction(definition);
}

void CraftingController::ProcessCraftTransactionAndOpenShop(
    const TransactionPtr& transaction, std::function<void(bool)> transactionCompleted) {
    if (!m_initialized) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    TransactionUtils::ProcessTransactionAndOpenShop(transaction, false, false,
                                                    std::move(transactionCompleted));
}

}  // namespace game
