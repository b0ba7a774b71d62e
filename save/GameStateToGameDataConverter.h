// The mapping between the live game (the player with its inventories, city,
// recipes, skills, tasks and other records) and the save records the file
// format writes. Saving writes into the existing records and lists and reads
// the live game without changing it; loading rebuilds the live objects.
#pragma once

#include <vector>

#include "save/SerializableCityData.h"
#include "save/SerializableGameData.h"
#include "save/SerializableItemData.h"
#include "save/SerializablePlayerData.h"

namespace game {

class CityData;
class Inventory;
class LearnData;
class SurvivorPlayer;
class CitySurvivorData;

class GameStateToGameDataConverter {
public:
    // The most tasks one city item is expected to hold; the working list
    // keeps room for them between saves.
    static constexpr size_t TASKS_PER_CITY_ITEM = 30;

    // live → record

    // The player, its global, bag and safe inventories, the city, recipes,
    // missions, survivors and the other per-player records. Missing global
    // or safe inventories are logged; their record lists keep what they had.
    static void MainLocalPlayerToData(SurvivorPlayer& player, SerializableGameData& record);
    // Identity, progress, look, health, equipment, skills and the player's
    // own tasks (the task manager's task objects themselves).
    static void PlayerToData(SurvivorPlayer& survivorPlayer, SerializablePlayerData& playerData);
    // One cleared record per slot, filled for the slots holding a stack;
    // records beyond the slot count are removed. A null target becomes a
    // new list; nothing happens for a null source.
    static void InventoryToData(const Inventory* sourceInventory, ItemListPtr& targetItemList);
    // Buildings first, then the other city items, one city record each;
    // records beyond them are cleared (type None) and kept. Nothing happens
    // for a null record.
    static void CityToData(const CityData& cityData, SerializableCityData* serializableCity);
    // Learned recipes, then seen ones that are no longer new; new unlearned
    // recipes are not saved.
    static void CraftRecipesToData(const LearnData& sourceLearnData,
                                   SerializablePlayerData& serializablePlayer);
    // A new survivor record list, one record per live survivor.
    static void CitySurvivorsToData(const std::vector<std::unique_ptr<CitySurvivorData>>& survivors,
                                    SerializableGameData& gameData);
    // Skills with a type number of 0 or less are logged and left out.
    static void SkillsToData(SurvivorPlayer& survivorPlayer, SerializablePlayerData& playerData);

    // record → live

    // Rebuilds the player from the record. Changes the record only where
    // CraftRecipesFromData does, and gives the record's saved tasks to the
    // task manager.
    static void MainLocalPlayerFromData(SerializableGameData& record, SurvivorPlayer& player);
    // The saved tasks themselves get new ids and the player's id as their
    // processor and go to the task manager; a task it already runs is left
    // alone, so a record loaded twice never runs a task twice.
    static void PlayerFromData(const SerializablePlayerData& serializablePlayerData,
                               SurvivorPlayer& player);
    // Empties the target and grows it (never shrinks it) to one slot per
    // record. Records of type None leave their slot empty (an empty slot
    // reads back as a default record of quantity 1); an item the database
    // does not know is logged and its slot left empty. Nothing happens for a
    // null source or target.
    static void InventoryFromData(const ItemList* sourceInventoryData, Inventory* targetInventory);
    // Replaces the target's buildings and other city items with those of the
    // record, and its technology levels and destroyed scenery objects.
    // Records whose type is no city item definition are skipped. Building
    // tasks go to the task manager as PlayerFromData's do.
    static void CityFromData(const SerializableCityData& sourceCityData, CityData& targetCityData);
    // Ids listed both as learned and as seen are taken out of the record's
    // seen list, so they come back learned only.
    static void CraftRecipesFromData(SerializablePlayerData& serializablePlayer,
                                     LearnData& targetLearnData);
    // One live survivor per record (null records are skipped), each given
    // its position in the record's list.
    static void CitySurvivorsFromData(const SerializableGameData& gameData,
                                      std::vector<std::unique_ptr<CitySurvivorData>>& survivors);
    // Without a skill database the player's skills stay empty; unknown types
    // are logged and skipped.
    static void SkillsFromData(const SerializablePlayerData& playerData,
                               SurvivorPlayer& survivorPlayer);
};

}  // namespace game
