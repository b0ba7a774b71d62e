// The save form of the player's survivor: name, level, experience, progress
// flags and counters, the four inventories, recipes, skills, the look, health
// and the player's own timed tasks. The first section of the save body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/progress/SkillTypes.h"
#include "items/definitions/ItemIds.h"
#include "platform/io/BinaryStream.h"
#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace game {

class SerializablePlayerData : public ISerialize {
public:
    static constexpr std::string_view DEFAULT_ID = "LOCAL_PLAYER_ID";
    // Written in place of a player without a name, as its localized text.
    static constexpr std::string_view DEFAULT_NAME_KEY = "SURVIVOR_KEY";

    // Level 1, male, full health, empty lists; no name and no id.
    SerializablePlayerData();
    // The defaults, then the id, name and level; the given records are
    // appended to the equipment.
    SerializablePlayerData(std::optional<std::string> playerId,
                           std::optional<std::string> playerName, int level,
                           const ItemList& equipment);

    // Any look index is not 0: the look is written.
    bool HasSkin() const;
    // Any look index is above 15: the look needs a byte per index.
    bool SkinIsBig() const;

    // Writing does not change the record: a null bag is written as an empty
    // one. A level outside 0..255 is written clamped; counts beyond 255
    // recipes or skills are written as the first 255 (with a warning), so
    // what follows stays aligned. An experience or crafted count that the
    // narrow form cannot hold (negative, not a number) takes the wide form.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Fields not in the bytes, or not in the file's format version, keep
    // their current values; the equipment, bag, global inventory and tasks
    // may come back null.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // The learned, then the seen recipes: a count byte, then UInt16 ids.
    void WriteRecipes(platform::BinaryWriter& writer) const;
    // Empties both recipe lists first.
    void ReadRecipes(platform::BinaryReader& reader);
    // Four bytes (skin colour, hair colour, hair, beard) when big, else two:
    // skin colour and hair colour, then hair and beard, 4 bits each.
    void WriteSkin(platform::BinaryWriter& writer, bool skinIsBig) const;
    void ReadSkin(platform::BinaryReader& reader, bool skinIsBig);

    const std::optional<std::string>& PlayerName() const { return m_playerName; }
    void SetPlayerName(std::optional<std::string> value) { m_playerName = std::move(value); }
    // Not saved.
    const std::optional<std::string>& PlayerId() const { return m_playerId; }
    void SetPlayerId(std::optional<std::string> value) { m_playerId = std::move(value); }
    int Level() const { return m_level; }
    void SetLevel(int value) { m_level = value; }
    float Experience() const { return m_experience; }
    void SetExperience(float value) { m_experience = value; }
    int CraftedItemCount() const { return m_craftedItemCount; }
    void SetCraftedItemCount(int value) { m_craftedItemCount = value; }
    bool BuiltInitialCity() const { return m_builtInitialCity; }
    void SetBuiltInitialCity(bool value) { m_builtInitialCity = value; }
    // The first-time tutorial is done.
    bool FtueCompleted() const { return m_ftueCompleted; }
    void SetFtueCompleted(bool value) { m_ftueCompleted = value; }
    bool IsPaymentUser() const { return m_isPaymentUser; }
    void SetIsPaymentUser(bool value) { m_isPaymentUser = value; }

    const ItemListPtr& Equipment() const { return m_equipment; }
    // Empties the held list and appends the entries; the list object stays.
    void SetEquipment(const ItemList& entries);
    const ItemListPtr& Bag() const { return m_bag; }
    void SetBag(ItemListPtr value) { m_bag = std::move(value); }
    const ItemListPtr& GlobalInventory() const { return m_globalInventory; }
    void SetGlobalInventory(ItemListPtr value) { m_globalInventory = std::move(value); }
    // Written only when it holds an entry with a quantity above 0.
    const ItemListPtr& SafeInventory() const { return m_safeInventory; }
    void SetSafeInventory(ItemListPtr value) { m_safeInventory = std::move(value); }
    // Not saved.
    const ItemListPtr& CraftRecipesData() const { return m_craftRecipesData; }
    void SetCraftRecipesData(ItemListPtr value) { m_craftRecipesData = std::move(value); }

    std::vector<ItemIds>& LearnedRecipes() { return m_learnedRecipes; }
    const std::vector<ItemIds>& LearnedRecipes() const { return m_learnedRecipes; }
    void SetLearnedRecipes(std::vector<ItemIds> value) { m_learnedRecipes = std::move(value); }
    std::vector<ItemIds>& SeenRecipes() { return m_seenRecipes; }
    const std::vector<ItemIds>& SeenRecipes() const { return m_seenRecipes; }
    void SetSeenRecipes(std::vector<ItemIds> value) { m_seenRecipes = std::move(value); }
    // Saved one byte each: the values are below 256.
    std::vector<SkillType>& Skills() { return m_skills; }
    const std::vector<SkillType>& Skills() const { return m_skills; }
    void SetSkills(std::vector<SkillType> value) { m_skills = std::move(value); }

    int SkinColorIndex() const { return m_skinColorIndex; }
    void SetSkinColorIndex(int value) { m_skinColorIndex = value; }
    int HairColorIndex() const { return m_hairColorIndex; }
    void SetHairColorIndex(int value) { m_hairColorIndex = value; }
    int HairIndex() const { return m_hairIndex; }
    void SetHairIndex(int value) { m_hairIndex = value; }
    int BeardIndex() const { return m_beardIndex; }
    void SetBeardIndex(int value) { m_beardIndex = value; }
    bool IsMale() const { return m_isMale; }
    void SetIsMale(bool value) { m_isMale = value; }
    // 0 to 1.
    float HealthNormalized() const { return m_healthNormalized; }
    void SetHealthNormalized(float value) { m_healthNormalized = value; }

    // The player's own timed tasks, as task records (class "TaskData", each
    // stored with its class code); the tasks module registers that class.
    const RecordListPtr<ISerialize>& TasksData() const { return m_tasksData; }
    void SetTasksData(RecordListPtr<ISerialize> value) { m_tasksData = std::move(value); }

private:
    std::optional<std::string> m_playerName;
    std::optional<std::string> m_playerId;
    int m_level = 1;
    float m_experience = 0.0f;
    int m_craftedItemCount = 0;
    bool m_builtInitialCity = false;
    bool m_ftueCompleted = false;
    bool m_isPaymentUser = false;
    ItemListPtr m_equipment;
    ItemListPtr m_bag;
    ItemListPtr m_globalInventory;
    ItemListPtr m_safeInventory;
    ItemListPtr m_craftRecipesData;
    std::vector<ItemIds> m_learnedRecipes;
    std::vector<ItemIds> m_seenRecipes;
    std::vector<SkillType> m_skills;
    int m_skinColorIndex = 0;
    int m_hairColorIndex = 0;
    int m_hairIndex = 0;
    int m_beardIndex = 0;
    bool m_isMale = true;
    float m_healthNormalized = 1.0f;
    RecordListPtr<ISerialize> m_tasksData;
};

}  // namespace game
